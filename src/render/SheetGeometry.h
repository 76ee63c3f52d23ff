#pragma once

#include "settings/LabelRect.h"

struct LayoutSettings;

#include <QRect>

#include <cstdint>
#include <optional>

// Millimetres per device pixel along each axis, as 32-bit floats: 25.4 over
// the device's logical resolution.
struct SheetScale
{
    float mmPerPixelX = 0;
    float mmPerPixelY = 0;

    [[nodiscard]] static SheetScale ForDpi(int dpiX, int dpiY);
    // A resolution that need not be whole: a screen's seen through a zoom.
    [[nodiscard]] static SheetScale ForDpi(double dpiX, double dpiY);
};

// A stored length in millimetres as whole device pixels: the 32-bit float
// quotient truncated toward zero. Each length is converted on its own, so
// pitches step by whole pixels. What cannot be a pixel count (NaN, beyond
// the 32-bit range) gives 0 or the nearest limit.
[[nodiscard]] int MmToPixels(float mm, float mmPerPixel);

// The sheet's lengths in device pixels, from the layout being painted.
struct SheetMetrics
{
    int xOffset = 0;
    int yOffset = 0;
    int gapX = 0;
    int gapY = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    int sheetHeight = 0;

    [[nodiscard]] std::int64_t ColumnPitch() const { return std::int64_t(gapX) + labelWidth; }
    [[nodiscard]] std::int64_t RowPitch() const { return std::int64_t(gapY) + labelHeight; }

    // Reads, in this order: x offset, y offset, gaps, label size, sheet height.
    [[nodiscard]] static SheetMetrics FromLayout(const LayoutSettings& layout, const SheetScale& scale);
};

// The sheets a screen paint visits: those reaching into the window and the
// one below the last of them. sheetHeight must be positive.
struct SheetRange
{
    std::int64_t first = 0;
    std::int64_t count = 0;
};
[[nodiscard]] SheetRange ChooseScreenSheets(std::int64_t scrollY, int clientHeight, int sheetHeight);

// The scroll extent of a document: the sheet width, and the float product
// of the sheet count and the sheet height over the vertical scale, each
// truncated; never negative, and in 64 bits so that millions of sheets do
// not wrap.
[[nodiscard]] int ScrollExtentWidth(float pageCx, const SheetScale& scale);
[[nodiscard]] std::int64_t ScrollExtentHeight(std::uint32_t pages, float pageCy, const SheetScale& scale);

// Where an element of the label goes, for the slot whose top-left corner is
// (x, y): millimetres over the scale in 64-bit float, each result truncated.
// Nothing when the rectangle's width is not greater than 0 or a coordinate
// is not a sensible pixel position.
[[nodiscard]] std::optional<QRect> LabelImageRect(int x, int y, const LabelRect& rect, const SheetScale& scale);
// The text rectangle: right and bottom are computed from the truncated left
// and top, as the text routine's rectangle edges (right and bottom exclusive).
[[nodiscard]] std::optional<QRect> LabelTextRect(int x, int y, const LabelRect& rect, const SheetScale& scale);
