#include "printing/SheetPrinting.h"

#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>

namespace {

PaintPage SheetPages(const CSheetPainter& sheets)
{
    return [&sheets](QPainter& painter, int page) { sheets.PaintSheet(painter, page - 1); };
}

} // namespace

int PrintPageCount(const CEtikorDoc& document, const SheetPlan& plan)
{
    return int(std::min<std::int64_t>(SheetCount(document, plan), INT_MAX));
}

void UseSheetPaper(QPrinter& printer, const LayoutSettings& sheet)
{
    const float width = sheet.m_pageCx;
    const float height = sheet.m_pageCy;
    // A size no page can have leaves the printer its own paper.
    if (!FitsPdfPage(width) || !FitsPdfPage(height))
        return;
    // ExactMatch: a fuzzy match would snap a custom sheet to a nearby standard size.
    printer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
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
    const CSheetPainter sheets(document, layout, plan);
    if (!RunPrintJob(printer, pages, SheetPages(sheets), CalibrationFor(printer), progress))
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
