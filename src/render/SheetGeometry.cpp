/*
 * Turns stored millimetres into device pixels, so that screen, printer and export place things by
 * the same arithmetic. Lengths of the sheet are converted one by one in 32-bit float by
 * MmToPixels, while the rectangles inside a label are computed in 64-bit float from the slot's
 * corner and cut by TruncatePixel. The functions keep no state. Values that cannot be pixels end
 * as 0, a limit or an empty optional, so callers need not check for NaN in the results.
 */
#include "render/SheetGeometry.h"

#include "settings/LayoutSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixel positions beyond this are off any device; keeping coordinates well
// inside the int range leaves room for the sums below.
constexpr double kMaxCoordinate = 1 << 29;

std::optional<int> TruncatePixel(double value)
{
    // Written as a negated comparison because every comparison with NaN is false.
    if (!(std::fabs(value) <= kMaxCoordinate))
        return std::nullopt; // NaN, infinite or absurdly far
    return int(value);
}

} // namespace

SheetScale SheetScale::ForDpi(int dpiX, int dpiY) { return SheetScale{25.4f / float(dpiX), 25.4f / float(dpiY)}; }

SheetScale SheetScale::ForDpi(double dpiX, double dpiY) { return SheetScale{25.4f / float(dpiX), 25.4f / float(dpiY)}; }

int MmToPixels(float mm, float mmPerPixel)
{
    const float pixels = mm / mmPerPixel;
    if (std::isnan(pixels))
        return 0;
    // The largest 32-bit float below 2^31; converting anything larger to int would be undefined.
    if (pixels >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (pixels <= -2147483520.0f)
        return std::numeric_limits<int>::min();
    // At 96 dpi, 70 mm is 264.57 pixels and gives 264.
    return int(pixels);
}

SheetMetrics SheetMetrics::FromLayout(const LayoutSettings& layout, const SheetScale& scale)
{
    SheetMetrics m;
    m.xOffset = MmToPixels(layout.m_nOffx, scale.mmPerPixelX);
    m.yOffset = MmToPixels(layout.m_nOffy, scale.mmPerPixelY);
    m.gapX = MmToPixels(layout.m_idOffCx, scale.mmPerPixelX);
    m.gapY = MmToPixels(layout.m_idOffCy, scale.mmPerPixelY);
    // Label and gap are truncated apart and added afterwards: at 96 dpi 70 mm and 2.5 mm give 264
    // + 9 = 273 pixels of pitch, where 72.5 mm at once would give 274.
    m.labelWidth = MmToPixels(layout.m_idCx, scale.mmPerPixelX);
    m.labelHeight = MmToPixels(layout.m_idCy, scale.mmPerPixelY);
    m.sheetHeight = MmToPixels(layout.m_pageCy, scale.mmPerPixelY);
    return m;
}

SheetRange ChooseScreenSheets(std::int64_t scrollY, int clientHeight, int sheetHeight)
{
    // With sheets 1000 high, a window of 600 and scrollY 1500, first is 1 and last is 3099 / 1000
    // = 3: sheets 1 and 2 are in view, and 3 is the one below.
    const std::int64_t first = scrollY / sheetHeight;
    const std::int64_t last = (std::int64_t(clientHeight) - 1 + scrollY + sheetHeight) / sheetHeight;
    return SheetRange{first, last - first + 1};
}

int ScrollExtentWidth(float pageCx, const SheetScale& scale)
{
    return std::max(0, MmToPixels(pageCx, scale.mmPerPixelX));
}

std::int64_t ScrollExtentHeight(std::uint32_t pages, float pageCy, const SheetScale& scale)
{
    // Not a multiple of the truncated sheet height: three A4 sheets at 96 dpi give 3367, while
    // three times 1122 is 3366.
    const float height = float(pages) * pageCy / scale.mmPerPixelY;
    if (!(height > 0.0f))
        return 0;
    // Beyond 2^62 there is nothing left to scroll to anyway.
    if (height >= 4.6e18f)
        return std::int64_t(1) << 62;
    return std::int64_t(height);
}

namespace {

// The element's top-left corner in pixels, when it is shown at all.
std::optional<QPoint> ElementOrigin(int x, int y, const LabelRect& rect, const SheetScale& scale)
{
    if (!(rect.width > 0))
        return std::nullopt;
    // The slot's corner is added before truncating toward zero, so the cut goes the other way left
    // of zero: 10 + 2.6 gives 12, but -10 + 2.6 gives -7.
    const auto left = TruncatePixel(x + rect.x / double(scale.mmPerPixelX));
    const auto top = TruncatePixel(y + rect.y / double(scale.mmPerPixelY));
    if (!left || !top)
        return std::nullopt;
    return QPoint(*left, *top);
}

} // namespace

std::optional<QRect> LabelImageRect(int x, int y, const LabelRect& rect, const SheetScale& scale)
{
    const std::optional<QPoint> origin = ElementOrigin(x, y, rect, scale);
    const auto width = TruncatePixel(rect.width / double(scale.mmPerPixelX));
    const auto height = TruncatePixel(rect.height / double(scale.mmPerPixelY));
    if (!origin || !width || !height)
        return std::nullopt;
    return QRect(*origin, QSize(*width, *height));
}

std::optional<QRect> LabelTextRect(int x, int y, const LabelRect& rect, const SheetScale& scale)
{
    const std::optional<QPoint> origin = ElementOrigin(x, y, rect, scale);
    if (!origin)
        return std::nullopt;
    // Right and bottom from the already truncated left and top.
    const auto right = TruncatePixel(origin->x() + rect.width / double(scale.mmPerPixelX));
    const auto bottom = TruncatePixel(origin->y() + rect.height / double(scale.mmPerPixelY));
    if (!right || !bottom)
        return std::nullopt;
    // Left of zero the width can gain a pixel: from -30, a width of 20.7 ends at -9.3, cut to -9,
    // which makes 21.
    return QRect(origin->x(), origin->y(), *right - origin->x(), *bottom - origin->y());
}
