/*
 * Writes a document's sheets to disk, as one PDF with a page per sheet or as one PNG per sheet.
 * Both exports check the paper size first, build one CSheetPainter for the whole run, paint sheet
 * after sheet through it, and put the result in place only with COutputFile's Commit at the end. A
 * failure is reported through CannotWrite with the file concerned and returned as false. Labels
 * that went without a barcode or had text blocks cut do not fail an export; they are told once,
 * after the last Commit.
 */
#include "render/SheetExport.h"

#include "core/HeapTuning.h"
#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "output/OutputFile.h"
#include "render/SheetGeometry.h"
#include "render/SheetPainter.h"
#include "settings/SheetLayout.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The stored paper size, or a report when it cannot be a page.
bool ReadPaperSize(const LayoutSettings& layout, float& width, float& height, const QString& output)
{
    // Filled in before the check, so that the message can show the refused numbers.
    width = layout.m_pageCx;
    height = layout.m_pageCy;
    if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)
        return true;
    CannotWrite(output,
                QCoreApplication::translate("SheetExport", "纸张尺寸无效（%1 × %2 毫米）。").arg(width).arg(height));
    return false;
}

// Said once the whole export is written: which labels went without a
// barcode, and which had text blocks cut.
void TellBarcodeFailures(const CSheetPainter& sheets)
{
    if (const QString message = sheets.FailureMessage(); !message.isEmpty())
        Messages::Notice(message);
}

// An image of this size may be made; a report otherwise.
bool SheetImageAllowed(const QSize& size, int dpi, const QString& output)
{
    // Multiplied in 64 bits, because 70,000 × 70,000 pixels is 4.9 billion and would overflow an
    // int.
    if (std::int64_t(size.width()) * size.height() <= kMaxSheetPixels)
        return true;
    CannotWrite(output,
                QCoreApplication::translate(
                    "SheetExport", "图像太大（%1 × %2 像素）：一页最多 %3 百万像素，请降低分辨率（现在是 %4 dpi）。")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(kMaxSheetPixels / 1000000)
                    .arg(dpi));
    return false;
}

// Must run before painting: CSheetPainter takes its scale from the image's logical resolution, and
// it has to match the dpi the image size was computed for. For 300 dpi, 300 / 0.0254 rounds to
// 11811 dots per metre, and 11811 × 0.0254 = 299.9994 rounds back to 300.
void SetResolution(QImage& image, int dpi)
{
    // logicalDpi is the rounded product with 0.0254, so this gives back dpi exactly.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
}

void PaintOnWhite(const CSheetPainter& sheets, std::int64_t sheetIndex, QImage& image)
{
    // The same image serves sheet after sheet, so this also wipes the sheet painted before.
    image.fill(Qt::white);
    QPainter painter(&image);
    sheets.PaintSheet(painter, sheetIndex);
}

} // namespace

bool FitsPdfPage(float mm)
{
    // For example 210 mm is about 595.3 points, and 5080 mm is exactly the upper limit of 14,400.
    const double points = double(mm) / 25.4 * 72;
    return std::isfinite(points) && points >= kMinPdfPagePoints && points <= kMaxPdfPagePoints;
}

QSize SheetPixelSize(const LayoutSettings& layout, int dpi)
{
    if (dpi <= 0)
        return QSize();
    // A4 at 300 dpi comes to 2480 × 3507: 297 mm is 3507.87 pixels, and the fraction is dropped,
    // not rounded.
    const SheetScale scale = SheetScale::ForDpi(dpi, dpi);
    const int width = MmToPixels(layout.m_pageCx, scale.mmPerPixelX);
    const int height = MmToPixels(layout.m_pageCy, scale.mmPerPixelY);
    if (width <= 0 || height <= 0)
        return QSize();
    return QSize(width, height);
}

bool ExportPdf(const CEtikorDoc& doc, const SheetLayout& layout, const QString& path, const SheetPlan& plan,
               const ExportProgress& progress)
{
    float width = 0;
    float height = 0;
    if (!ReadPaperSize(layout.sheet, width, height, path))
        return false;
    if (!FitsPdfPage(width) || !FitsPdfPage(height)) {
        CannotWrite(path,
                    QCoreApplication::translate(
                        "SheetExport", "纸张尺寸（%1 × %2 毫米）超出 PDF 页面的范围：每边须在 1.06 到 5080 毫米之间。")
                        .arg(width)
                        .arg(height));
        return false;
    }
    if (const std::optional<QString> problem = OutputProblem(path)) {
        CannotWrite(path, *problem);
        return false;
    }

    KeepPageBuffersInHeap();
    const CSheetPainter sheets(doc, layout, plan);
    COutputFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        CannotWrite(path, file.ErrorReason());
        return false;
    }
    {
        // The writer and its painter live only in this block, so both have finished with the file
        // before Commit below; the file is declared outside because it must outlive them.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Etikor " ETIKOR_VERSION));
        // ExactMatch: a fuzzy match would snap a custom sheet to a nearby standard size.
        const QPageSize pageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        // Set before the painter begins, so that the first page already has this size.
        if (!writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter))) {
            CannotWrite(
                path,
                QCoreApplication::translate("SheetExport", "纸张尺寸无效（%1 × %2 毫米）。").arg(width).arg(height));
            return false;
        }

        QPainter painter;
        if (!painter.begin(&writer)) {
            CannotWrite(path,
                        file.Failed() ? file.ErrorReason()
                                      : QCoreApplication::translate("SheetExport", "无法开始绘制 PDF。"));
            return false;
        }
        // Beginning to paint already opens the first page, so newPage is called only from the
        // second sheet on: three sheets take two calls.
        const std::int64_t total = SheetCount(doc, plan);
        for (std::int64_t s = 0; s < total; ++s) {
            // A full disk ends the run at once rather than after every sheet is painted.
            if (file.Failed() || (s > 0 && !writer.newPage())) {
                painter.end();
                CannotWrite(path,
                            file.Failed() ? file.ErrorReason()
                                          : QCoreApplication::translate("SheetExport", "无法开始新的一页。"));
                return false;
            }
            sheets.PaintSheet(painter, s);
            if (progress)
                progress(s + 1, total);
        }
        // When the file itself failed, this message is skipped, so that the Commit branch below
        // can give the file's own reason.
        if (!painter.end() && !file.Failed()) {
            CannotWrite(path, QCoreApplication::translate("SheetExport", "无法完成 PDF。"));
            return false;
        }
    }
    if (!file.Commit()) {
        CannotWrite(path, file.ErrorReason());
        return false;
    }
    TellBarcodeFailures(sheets);
    return true;
}

bool ExportPngs(const CEtikorDoc& doc, const SheetLayout& layout, const SheetFileName& fileName, int dpi,
                const SheetPlan& plan, const ExportProgress& progress)
{
    // Problems with the paper, the image size or memory concern all sheets alike; they are
    // reported under the first sheet's name.
    const QString first = fileName(1);
    float width = 0;
    float height = 0;
    if (!ReadPaperSize(layout.sheet, width, height, first))
        return false;
    const QSize size = SheetPixelSize(layout.sheet, dpi);
    // A side of 1 mm at 20 dpi is 0.79 pixel, which truncates to 0 and ends here.
    if (size.isEmpty()) {
        CannotWrite(first,
                    QCoreApplication::translate("SheetExport", "纸张（%1 × %2 毫米）在 %3 dpi 下不足一个像素。")
                        .arg(width)
                        .arg(height)
                        .arg(dpi));
        return false;
    }
    if (!SheetImageAllowed(size, dpi, first))
        return false;
    // One image for all sheets.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        CannotWrite(first,
                    QCoreApplication::translate("SheetExport", "内存不足，无法容纳 %1 × %2 像素的图像。")
                        .arg(size.width())
                        .arg(size.height()));
        return false;
    }
    SetResolution(image, dpi);

    // Every sheet is written and finished before any replaces its target,
    // so a failure at sheet n leaves every earlier target as it was.
    std::vector<std::unique_ptr<COutputFile>> files;
    const CSheetPainter sheets(doc, layout, plan);
    const std::int64_t total = SheetCount(doc, plan);
    for (std::int64_t s = 0; s < total; ++s) {
        const QString target = fileName(s + 1);
        if (const std::optional<QString> problem = OutputProblem(target)) {
            CannotWrite(target, *problem);
            return false;
        }
        auto file = std::make_unique<COutputFile>(target);
        if (!file->open(QIODevice::WriteOnly)) {
            CannotWrite(target, file->ErrorReason());
            return false;
        }
        PaintOnWhite(sheets, s, image);
        QImageWriter writer(file.get(), "png");
        if (!writer.write(image) || !file->Finish()) {
            // The file's own error comes first; the image writer's text is used only when the file
            // did not fail.
            CannotWrite(target, file->Failed() ? file->ErrorReason() : writer.errorString());
            return false;
        }
        // Kept uncommitted until the loop has ended; a return from the loop drops the whole list
        // without any Commit.
        files.push_back(std::move(file));
        if (progress)
            progress(s + 1, total);
    }
    for (const std::unique_ptr<COutputFile>& file : files) {
        if (!file->Commit()) {
            // The loop variable refers to the vector's own element, so its distance from data() is
            // the sheet index: the third file is at distance 2 and gets fileName(3).
            CannotWrite(fileName(std::int64_t(&file - files.data()) + 1), file->ErrorReason());
            return false;
        }
    }
    TellBarcodeFailures(sheets);
    return true;
}
