#include "printing/SheetPrinting.h"

#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "output/PrintQueue.h"
#include "printing/ThermalPrinting.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/ThermalPrinterSettings.h"
#include "thermal/MonoPages.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

PaintPage SheetPages(const CSheetPainter& sheets, const LayoutSettings& layout)
{
    return [&sheets, &layout](QPainter& painter, int page) { PaintFedSheet(painter, sheets, page - 1, layout); };
}

// Heads this coarse show every grey edge as ragged dots, so a roll for them
// is painted in one bit as the head prints it.
constexpr int kOneBitMaxDpi = 300;

// The job's pages as the head prints them: each painted one bit a dot at the
// printer's resolution, turned as the roll feeds, and put on the page dot for
// dot. Lossless, so the driver gets back exactly those dots.
bool PrintOneBitSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout, const SheetPlan& plan,
                       const PageChoice& pages, const PrintProgress& progress)
{
    auto mono = std::make_shared<CMonoPages>(document, layout, plan, printer.resolution());
    if (mono->PageDots().isEmpty()) {
        Messages::Warning(
            QCoreApplication::translate("SheetPrinting", "标签页在打印机“%1”的分辨率下不足一个点，没有打印。")
                .arg(printer.printerName()));
        return false;
    }
    if (!RunPrintJob(printer, pages, PaintOneBitPage(mono), CalibrationFor(printer), progress))
        return false;
    if (const QString message = mono->Painter().FailureMessage(); !message.isEmpty())
        Messages::Notice(message);
    return true;
}

QString Millimetres(double hundredths) { return QString::number(std::round(hundredths) / 100); }

// How a roll page goes to a queue: its size in millimetres and the
// resolution its driver rasterises at (0: unknown).
struct RollPage
{
    QSizeF size;
    int dpi = 0;
};

// A roll page the queue cannot take whole is refused before anything is
// painted: narrower paper would cut it, and a driver would shrink it or
// print it on a size of its own. On a queue without sizes of its own the
// page goes out as the listed size it is (within half a millimetre, as
// labels are sold in rounded sizes), named exactly so the driver takes
// that one. A queue that cannot say is left to try. Nothing when refused.
std::optional<RollPage> RollPageFor(const QString& printer, const LayoutSettings& layout)
{
    const PrintQueueMedia media = AskPrintQueueMedia(printer);
    const QSizeF page = FedPageSize(layout);
    const double width = page.width() * 100;
    const double length = page.height() * 100;
    // A hundredth of a millimetre either way: a driver's sizes are in points.
    constexpr double kSlack = 1;
    if (media.widest > 0 && width > media.widest + kSlack) {
        Messages::Warning(QCoreApplication::translate("SheetPrinting",
                                                      "标签页宽 %1 毫米，超过打印机“%2”能打印的最大宽度 %3 毫米，"
                                                      "没有打印。")
                              .arg(Millimetres(width), printer, Millimetres(media.widest)));
        return std::nullopt;
    }
    if ((media.narrowest > 0 && width + kSlack < media.narrowest)
        || (media.shortest > 0 && length + kSlack < media.shortest)) {
        Messages::Warning(QCoreApplication::translate("SheetPrinting",
                                                      "标签页 %1 × %2 毫米，小于打印机“%3”能打印的最小纸张 "
                                                      "%4 × %5 毫米，没有打印。")
                              .arg(Millimetres(width), Millimetres(length), printer, Millimetres(media.narrowest),
                                   Millimetres(media.shortest)));
        return std::nullopt;
    }
    if (media.custom || media.listed.empty())
        return RollPage{page, media.dpi};
    constexpr double kSoldSize = 50;
    for (const auto& [listedWidth, listedLength] : media.listed) {
        if (std::abs(listedWidth - width) <= kSoldSize && std::abs(listedLength - length) <= kSoldSize)
            return RollPage{QSizeF(listedWidth / 100.0, listedLength / 100.0), media.dpi};
    }
    Messages::Warning(QCoreApplication::translate("SheetPrinting",
                                                  "打印机“%1”没有 %2 × %3 毫米的纸张，也不接受自定义尺寸，没有打印。")
                          .arg(printer, Millimetres(width), Millimetres(length)));
    return std::nullopt;
}

} // namespace

bool PaintsOneBit(const QPrinter& printer, const LayoutSettings& layout)
{
    if (TargetOf(printer) != PrinterTarget::Queue)
        return false;
    return (layout.IsRoll() && printer.resolution() <= kOneBitMaxDpi)
        || ReadThermalPrinterSettings(printer.printerName()).oneBit;
}

PaintPage PaintOneBitPage(std::shared_ptr<CMonoPages> mono)
{
    return [mono = std::move(mono)](QPainter& painter, int page) {
        const QImage dots = mono->Page(page - 1).convertToFormat(QImage::Format_Grayscale8);
        painter.save();
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(dots.size())), dots);
        painter.restore();
    };
}

QSizeF FedPageSize(const LayoutSettings& sheet)
{
    const QSizeF page(sheet.m_pageCx, sheet.m_pageCy);
    return sheet.IsRoll() && (sheet.m_feedRotation == 90 || sheet.m_feedRotation == 270) ? page.transposed() : page;
}

void PaintFedSheet(QPainter& painter, const CSheetPainter& sheets, int sheet, const LayoutSettings& layout)
{
    const QPaintDevice* device = painter.device();
    if (!layout.IsRoll() || layout.m_feedRotation == 0 || !device) {
        sheets.PaintSheet(painter, sheet);
        return;
    }
    // The fed page's size in device pixels; the layout's page is turned
    // about its corner and put back within it.
    const QSizeF fed = FedPageSize(layout);
    const double width = fed.width() * device->logicalDpiX() / 25.4;
    const double height = fed.height() * device->logicalDpiY() / 25.4;
    painter.save();
    switch (layout.m_feedRotation) {
    case 90:
        painter.translate(width, 0);
        break;
    case 180:
        painter.translate(width, height);
        break;
    default:
        painter.translate(0, height);
        break;
    }
    painter.rotate(layout.m_feedRotation);
    sheets.PaintSheet(painter, sheet);
    painter.restore();
}

int PrintPageCount(const CEtikorDoc& document, const SheetPlan& plan)
{
    return int(std::min<std::int64_t>(SheetCount(document, plan), INT_MAX));
}

void UseSheetPaper(QPrinter& printer, const LayoutSettings& sheet)
{
    const QSizeF page = FedPageSize(sheet);
    // A size no page can have leaves the printer its own paper.
    if (!FitsPdfPage(float(page.width())) || !FitsPdfPage(float(page.height())))
        return;
    // ExactMatch: a fuzzy match would snap a custom sheet to a nearby standard size.
    printer.setPageSize(QPageSize(page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(sheet.IsRoll());
    if (sheet.IsRoll()) {
        printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
        return;
    }
    // The margins only cut what is painted, so they are the least this
    // printer needs. Qt keeps larger margins from an earlier printer or
    // paper, which would cut labels this printer can print.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

bool PrintSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout, int from, int to,
                 const QPageRanges& only, const SheetPlan& plan, const PrintProgress& progress)
{
    const int last = PrintPageCount(document, plan);
    PageChoice pages;
    pages.from = std::clamp(from, 1, last);
    pages.to = std::clamp(to, pages.from, last);
    pages.only = only;
    printer.setDocName(document.GetTitle());
    // A label printer marked for its own language gets the whole job as its
    // commands; it has no pages to choose from.
    if (TargetOf(printer) == PrinterTarget::Queue) {
        if (const std::optional<ThermalFormat> format = ThermalFormatFor(printer.printerName())) {
            if (pages.Count() != last) {
                Messages::Warning(
                    QCoreApplication::translate("SheetPrinting",
                                                "打印机“%1”以 %2 打印整个作业，不能只打印其中几页。"
                                                "请选择打印全部页面，或用“从第 N 个标签开始”和“每个标签份数”选择标签。")
                        .arg(printer.printerName(),
                             format->language == ThermalLanguage::Zpl ? QStringLiteral("ZPL")
                                                                      : QStringLiteral("TSPL")));
                return false;
            }
            return PrintThermalLabels(document, layout, plan, printer.printerName(), *format, document.GetTitle(),
                                      printer.copyCount(), progress);
        }
    }
    if (layout.sheet.IsRoll() && TargetOf(printer) == PrinterTarget::Queue) {
        const std::optional<RollPage> page = RollPageFor(printer.printerName(), layout.sheet);
        if (!page)
            return false;
        printer.setPageSize(QPageSize(page->size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
        // Painted on the printhead's own dots, so bars and strokes land
        // whole on them rather than being rounded a second time.
        if (page->dpi > 0)
            printer.setResolution(page->dpi);
    }
    if (PaintsOneBit(printer, layout.sheet))
        return PrintOneBitSheets(printer, document, layout, plan, pages, progress);
    const CSheetPainter sheets(document, layout, plan);
    if (!RunPrintJob(printer, pages, SheetPages(sheets, layout.sheet), CalibrationFor(printer), progress))
        return false;
    // Once the job is out: which labels went without a barcode or had text blocks cut.
    if (const QString message = sheets.FailureMessage(); !message.isEmpty())
        Messages::Notice(message);
    return true;
}

bool PrintChosenSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout, const SheetPlan& plan,
                       const PrintProgress& progress)
{
    const int pages = PrintPageCount(document, plan);
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return PrintSheets(printer, document, layout, 1, pages, {}, plan, progress);
    // "1,3" is pages 1 and 3, not 1 to 3.
    return PrintSheets(printer, document, layout, printer.fromPage(), std::max(printer.fromPage(), printer.toPage()),
                       printer.pageRanges(), plan, progress);
}
