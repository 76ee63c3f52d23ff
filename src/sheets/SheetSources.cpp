/*
 * Works out which folders and files sheets are to be read from, without opening them. Default
 * gathers the existing gLabels folders, the shipped file and the folders named in the environment.
 */
#include "sheets/SheetSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kShippedName = QStringLiteral("etikor.sheets");

} // namespace

QString SheetSources::ShippedFile()
{
    // applicationDirPath needs an application object, so without one the installed place is
    // skipped.
    if (QCoreApplication::instance()) {
        const QString installed =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/etikor/sheets/") + kShippedName;
        if (QFileInfo(installed).isFile())
            return QDir::cleanPath(installed);
    }
#ifdef ETIKOR_SOURCE_SHEETS_DIR
    // The macro must be a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(ETIKOR_SOURCE_SHEETS_DIR "/") + kShippedName;
#else
    return {};
#endif
}

SheetSources SheetSources::Default()
{
    SheetSources sources;
    // Both generations of gLabels: libglabels 3's data, and glabels-qt's.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const QString& folder :
             {data + QStringLiteral("/libglabels-3.0/templates"), data + QStringLiteral("/glabels-qt/templates")}) {
            // Cleaned before the duplicate test, so two spellings of one path count as one folder.
            const QString clean = QDir::cleanPath(folder);
            if (QFileInfo(clean).isDir() && !sources.glabelsFolders.contains(clean))
                sources.glabelsFolders.append(clean);
        }
    }
    if (const QString shipped = ShippedFile(); !shipped.isEmpty())
        sources.etikorFiles.append(shipped);
    // An unset or empty variable gives no folders.
    sources.extraFolders = qEnvironmentVariable("ETIKOR_SHEETS_PATH").split(u':', Qt::SkipEmptyParts);
    return sources;
}
