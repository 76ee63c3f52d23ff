#pragma once

#include "labels/SheetPlan.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class CEtikorDoc;
struct LayoutSettings;
struct SheetLayout;

// Sheets as files, painted from one layout: a PDF with one sheet per page, or one PNG per sheet,
// with the labels placed by the plan (start cell, copies of each label).
// Every sheet is painted by CSheetPainter::PaintSheet, the same path as the
// screen and the printer. Failures are reported through the message path,
// naming the file and the reason. An existing output is replaced only when
// the whole export succeeded; a failed export leaves no file of its own
// behind. Memory does not grow with the number of sheets.

// Told after each sheet: how many are done, of how many.
using ExportProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// The resolution the PDF is painted at. Every length on the sheet is
// truncated to whole device pixels and fonts get whole pixel sizes; at 1200
// dpi that is at most 1/1200 inch (0.02 mm), below what any printer places,
// and a font size is off by under 0.1 %. Text and rectangles stay vectors,
// so the resolution hardly changes the file size.
inline constexpr int kPdfResolution = 1200;

// The most pixels a sheet image may have: about 2.2 GiB in memory, enough
// for A4 at 2400 dpi. A larger image is refused before it is allocated.
inline constexpr std::int64_t kMaxSheetPixels = 600'000'000;

// The page sizes a PDF can hold, in points: PDF readers take pages from 3
// to 14,400 units of 1/72 inch (about 1.06 to 5080 mm) a side.
inline constexpr double kMinPdfPagePoints = 3;
inline constexpr double kMaxPdfPagePoints = 14400;

// Whether a side of so many millimetres fits a PDF page (and so a printed one).
[[nodiscard]] bool FitsPdfPage(float mm);

// The sheet in whole pixels at dpi dots per inch: each side of the stored
// paper size truncated the way the painter truncates every length. Empty
// when a side comes to no pixel.
[[nodiscard]] QSize SheetPixelSize(const LayoutSettings& layout, int dpi);

// The document's sheets as a PDF at path, one sheet per page. The page is
// the stored paper size (whole points, as PDF writers store it), without
// margins, so the sheet's own offsets place the labels. A paper size no
// PDF page can have is refused with a message. Text stays text (font
// subsets are embedded); the logo is stored once however many labels show it.
bool ExportPdf(const CEtikorDoc& doc, const SheetLayout& layout, const QString& path, const SheetPlan& plan = {},
               const ExportProgress& progress = {});

// The file name for the sheet numbered from 1.
using SheetFileName = std::function<QString(std::int64_t sheetNumber)>;

// The document's sheets as PNG files on white at dpi dots per inch, sheet n
// (from 1) under fileName(n). All are written to temporary files
// beside their targets first and renamed into place only when every sheet
// was written.
bool ExportPngs(const CEtikorDoc& doc, const SheetLayout& layout, const SheetFileName& fileName, int dpi,
                const SheetPlan& plan = {}, const ExportProgress& progress = {});
