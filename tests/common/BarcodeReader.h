#pragma once

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// Symbols read back from pictures of sheets with a real reader (zxing-cpp).
namespace BarcodeReader {

struct Scan
{
    QString text;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

inline ZXing::DecodeHints Hints()
{
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    return hints;
}

// Every symbol in the image. This zxing-cpp asserts when it finds several
// linear symbols at once: give it one part of a sheet at a time for those.
inline QList<Scan> ScanAll(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    QList<Scan> scans;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, Hints()))
        scans.append({QString::fromStdString(result.text()), result.format()});
    return scans;
}

// The one symbol the reader finds first in the image, if any.
inline std::optional<Scan> ScanOne(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, Hints());
    if (!result.isValid())
        return std::nullopt;
    return Scan{QString::fromStdString(result.text()), result.format()};
}

// The pages of a PDF as pdftoppm paints them, in grey at dpi; empty when it cannot.
inline QList<QImage> RasterisePdf(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
                   dir.filePath(QStringLiteral("page"))});
    if (!dir.isValid() || !process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    QList<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)));
    return pages;
}

} // namespace BarcodeReader
