#pragma once

#include "labels/SheetPlan.h"
#include "printing/PrintJob.h"
#include "settings/SheetLayout.h"

#include <QPageRanges>
#include <QSizeF>

#include <memory>

class CEtikorDoc;
class QPainter;
class QPrinter;

// A document's sheets on a printer: one sheet on each page, painted by the
// sheet painter from one layout at the printer's resolution, through the
// job loop of PrintJob. The print commands, the preview's 打印 and -p/-pt
// all come here.

// The pages a document prints with a plan: one per sheet, and one blank
// page when it has no labels. Larger than an int can count is cut to the
// int's range.
[[nodiscard]] int PrintPageCount(const CEtikorDoc& document, const SheetPlan& plan = {});

// Makes the printer's paper the layout's sheet size, so the job carries
// it, with the printer's own printable area. A roll's page is the label (or
// row) itself, as the roll feeds (turned a quarter, its sides swap), with
// no margins: a label printer prints to its edges and is never asked to
// fit a larger paper.
void UseSheetPaper(QPrinter& printer, const LayoutSettings& layout);

// The page a roll layout sends, in millimetres, as the roll feeds.
[[nodiscard]] QSizeF FedPageSize(const LayoutSettings& layout);

// Whether a job on printer is painted one bit a dot, as the head prints it:
// a roll on a head of 300 dpi or less, or any layout on a printer marked so.
[[nodiscard]] bool PaintsOneBit(const QPrinter& printer, const LayoutSettings& layout);

// Paints each page as mono painted it, dot for dot on the page and
// losslessly, so the driver rasterises exactly those dots again.
class CMonoPages;
[[nodiscard]] PaintPage PaintOneBitPage(std::shared_ptr<CMonoPages> mono);

// Paints sheet (counted from 0) as the printer takes it: a roll's page
// turned by its feed rotation, on a painter whose origin is the fed page's
// corner.
class CSheetPainter;
void PaintFedSheet(QPainter& painter, const CSheetPainter& sheets, int sheet, const LayoutSettings& layout);

// Paints the pages from..to (counted from 1, clamped to the document's
// pages) on the printer, all from the one layout given, the document's
// title naming the job. With
// ranges given, only the pages they hold are printed. A job that cannot
// start, fails on a page or is refused is reported through the message
// path, naming the printer, and gives false; so does a cancel, quietly.
// A print queue marked ZPL or TSPL is sent the whole job in its language
// instead (PrintThermalLabels); asked for only some pages, it refuses.
bool PrintSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout, int from, int to,
                 const QPageRanges& only = {}, const SheetPlan& plan = {}, const PrintProgress& progress = {});
// The pages the printer's range holds, as a print dialog left it; every
// page when it holds none.
bool PrintChosenSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout,
                       const SheetPlan& plan = {}, const PrintProgress& progress = {});
