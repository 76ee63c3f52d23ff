#pragma once

#include "labels/SheetPlan.h"
#include "render/SheetPainter.h"

#include <QImage>
#include <QSize>

#include <cstdint>

class CEtikorDoc;
struct LayoutSettings;
struct SheetLayout;

// The page in whole printer dots at dpi, as the printer is fed: each side
// rounded to the nearest dot, width and height swapped for a feed rotation
// of 90 or 270 degrees. Empty when a side comes to no dot.
[[nodiscard]] QSize MonoPageDots(const LayoutSettings& layout, int dpi);

// A job's pages as a one-bit printer prints them: painted by CSheetPainter
// in its one-bit mode at the printer's dots, then every pixel thresholded
// at half luminance (logos too: their edges stay crisp and the same every
// run, which dithering would not give a price tag), then turned by the
// layout's feed rotation (clockwise). One painting image is kept for all
// pages, so memory does not grow with the job.
class CMonoPages
{
public:
    CMonoPages(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan, int dpi);

    // Empty when a side comes to no dot.
    [[nodiscard]] QSize PageDots() const { return m_dots; }
    [[nodiscard]] std::int64_t PageCount() const;

    // Page index (from 0) as Format_Mono, colour 1 black: bits set are dots printed.
    [[nodiscard]] QImage Page(std::int64_t index);

    // The painter's tallies, told after a job as the other outputs tell them.
    [[nodiscard]] const CSheetPainter& Painter() const { return m_painter; }

private:
    const CEtikorDoc& m_doc;
    SheetPlan m_plan;
    int m_dpi;
    int m_rotation;
    QSize m_dots;
    CSheetPainter m_painter;
    QImage m_canvas; // the page unturned, in colour, reused
};

// Page index of a job as a one-bit image at dpi; a null image when the page
// comes to no dot.
[[nodiscard]] QImage MonoPage(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan,
                              std::int64_t index, int dpi);
