#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Pages first to last (from 1; 0 for every page) of a PDF or PostScript
// file as Ghostscript paints them: grey, no antialiasing, at dpi. Empty
// when they cannot be painted.
inline QList<QImage> RenderPageRange(const QString& file, int dpi, int first, int last)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dSAFER"),
                          QStringLiteral("-sDEVICE=pnggray"),
                          QStringLiteral("-r%1").arg(dpi),
                          QStringLiteral("-sOutputFile=") + dir.filePath(QStringLiteral("%04d.png"))};
    if (first > 0)
        arguments << QStringLiteral("-dFirstPage=%1").arg(first) << QStringLiteral("-dLastPage=%1").arg(last);
    arguments << file;
    QProcess gs;
    gs.start(QStringLiteral("gs"), arguments);
    if (!gs.waitForFinished(60000) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) {
        qWarning("gs cannot paint %s: %s", qPrintable(file), gs.readAllStandardError().constData());
        return {};
    }
    QList<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)));
    return pages;
}

// Every page, by default one pixel a point (72 dpi), so pixel positions are
// points from the page's top-left corner.
inline QList<QImage> RenderPages(const QString& file, int dpi = 72) { return RenderPageRange(file, dpi, 0, 0); }
