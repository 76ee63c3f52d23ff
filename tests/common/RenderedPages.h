#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Every page of a PDF or PostScript file as Ghostscript paints it: grey, no
// antialiasing, by default one pixel a point (72 dpi), so pixel positions
// are points from the page's top-left corner. Empty when it cannot be
// painted.
inline QList<QImage> RenderPages(const QString& file, int dpi = 72)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
              QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r%1").arg(dpi),
              QStringLiteral("-sOutputFile=") + dir.filePath(QStringLiteral("%04d.png")), file});
    if (!gs.waitForFinished(60000) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) {
        qWarning("gs cannot paint %s: %s", qPrintable(file), gs.readAllStandardError().constData());
        return {};
    }
    QList<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)));
    return pages;
}
