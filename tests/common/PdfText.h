#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What a PDF holds, read back with poppler's tools.

struct PdfWord
{
    QString text;
    double x = 0; // left and top, in points from the page's top-left corner
    double y = 0;
};

struct PdfPage
{
    QSizeF size; // points
    QList<PdfWord> words;
};

// Every page with its words and their places (pdftotext -bbox); empty when
// the file cannot be read.
inline QList<PdfPage> ReadPdfWords(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("pdftotext failed on %s: %s", qPrintable(pdf), process.readAllStandardError().constData());
        return {};
    }
    QList<PdfPage> pages;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    for (const QRegularExpressionMatch& m : tag.globalMatch(QString::fromUtf8(process.readAllStandardOutput()))) {
        if (!m.captured(1).isEmpty())
            pages.append(PdfPage{QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        else if (!pages.isEmpty())
            pages.last().words.append(PdfWord{m.captured(5), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

// The number of pages pdfinfo counts; -1 when it cannot read the file.
inline int PdfPageCount(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
