#include "app/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

// The resources live in a static library: their registration must be called for.
static void InitResources() { Q_INIT_RESOURCE(etikor); }

namespace {

const QString kDesktopEntry = QStringLiteral("applications/etikor.desktop");
const QString kMimePackage = QStringLiteral("mime/packages/etikor.xml");
const QString kIcon = QStringLiteral("icons/hicolor/scalable/apps/etikor.svg");

// Characters that make a desktop entry's Exec argument need quotes.
const QString kExecReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// The executable as one Exec argument. Quoting is applied first, then "%" is
// doubled (field codes are expanded before unquoting), and last the escapes
// every string value gets, since a reader undoes those first of all.
QString QuoteExecArgument(const QString& path)
{
    QString arg = path;
    bool quote = arg.isEmpty();
    for (const QChar c : path)
        quote = quote || kExecReserved.contains(c);
    if (quote) {
        QString quoted;
        for (const QChar c : arg) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        arg = u'"' + quoted + u'"';
    }
    arg.replace(u'%', QStringLiteral("%%"));

    QString escaped;
    for (const QChar c : arg) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

[[nodiscard]] bool ReadResource(const QString& name, QByteArray& bytes)
{
    QFile file(QStringLiteral(":/etikor/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

// The installed desktop entry names "etikor" on the PATH; a per-user
// registration must start exactly this binary instead.
QByteArray WithExec(const QByteArray& entry, const QString& executablePath)
{
    const QByteArray exec = QByteArrayLiteral("Exec=")
        + QuoteExecArgument(QFileInfo(executablePath).absoluteFilePath()).toUtf8() + QByteArrayLiteral(" %F");
    QList<QByteArray> lines = entry.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("Exec="))
            line = exec;
    }
    return lines.join('\n');
}

[[nodiscard]] bool WriteFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Only ever a file (or a symbolic link): a folder standing in the way is
// reported, never removed.
[[nodiscard]] bool RemoveFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    return QFile::remove(path);
}

} // namespace

QString CDesktopRegistration::DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool CDesktopRegistration::Register(const QString& executablePath)
{
    InitResources();
    QByteArray entry;
    QByteArray mime;
    QByteArray icon;
    if (!ReadResource(QStringLiteral("etikor.desktop"), entry) || !ReadResource(QStringLiteral("etikor-mime.xml"), mime)
        || !ReadResource(QStringLiteral("etikor.svg"), icon)) {
        return false;
    }

    const QDir home(DataHome());
    // Every file is attempted, so one failure leaves as much registered as possible.
    bool ok = WriteFile(home.filePath(kDesktopEntry), WithExec(entry, executablePath));
    ok = WriteFile(home.filePath(kMimePackage), mime) && ok;
    ok = WriteFile(home.filePath(kIcon), icon) && ok;
    return ok;
}

bool CDesktopRegistration::Unregister(const QString& profilePath)
{
    const QDir home(DataHome());
    bool ok = RemoveFile(home.filePath(kDesktopEntry));
    ok = RemoveFile(home.filePath(kMimePackage)) && ok;
    ok = RemoveFile(home.filePath(kIcon)) && ok;
    ok = RemoveFile(profilePath) && ok;
    return ok;
}
