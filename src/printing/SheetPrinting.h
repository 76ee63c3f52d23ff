#pragma once

#include "labels/SheetPlan.h"
#include "printing/PrintJob.h"
#include "settings/SheetLayout.h"

#include <QPageRanges>

class CEtikorDoc;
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
// it, with the printer's own printable area.
void UseSheetPaper(QPrinter& printer, const LayoutSettings& layout);

// Paints the pages from..to (counted from 1, clamped to the document's
// pages) on the printer, all from the one layout given, the document's
// title naming the job. With
// ranges given, only the pages they hold are printed. A job that cannot
// start, fails on a page or is refused is reported through the message
// path, naming the printer, and gives false; so does a cancel, quietly.
bool PrintSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout, int from, int to,
                 const QPageRanges& only = {}, const SheetPlan& plan = {}, const PrintProgress& progress = {});
// The pages the printer's range holds, as a print dialog left it; every
// page when it holds none.
bool PrintChosenSheets(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout,
                       const SheetPlan& plan = {}, const PrintProgress& progress = {});
