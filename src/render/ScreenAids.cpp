#include "render/ScreenAids.h"

#include "labels/EtikorDoc.h"
#include "render/SheetGeometry.h"
#include "settings/LayoutSettings.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace ScreenAids {

namespace {

// Fills the part of [left, right) × [top, bottom) inside the client area;
// lengths from absurd settings reach far beyond any int.
void Fill(QPainter& painter, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
          const QSize& client, const QColor& colour)
{
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, client.width());
    bottom = std::min<std::int64_t>(bottom, client.height());
    if (right > left && bottom > top)
        painter.fillRect(QRect(int(left), int(top), int(right - left), int(bottom - top)), colour);
}

// One cell's outline as the screen shows it: the label's size in pixels and
// its corners' radius (0: square).
struct Outline
{
    int width = 0;
    int height = 0;
    double radius = 0;
};

// The outline of the chosen stock sheet's real label, when there is one:
// the fit may store a label longer than the one sold (its cells still begin
// where the sheet's labels do). Otherwise the stored label, square.
Outline CellOutline(const LayoutSettings& layout, const SheetMetrics& metrics, const SheetScale& scale)
{
    Outline outline{metrics.labelWidth, metrics.labelHeight, 0};
    const ChosenSheet& sheet = layout.m_sheet;
    // A hand-edited profile may hold anything: only a label on the paper counts.
    if (!sheet.IsSet() || !(sheet.labelWidth > 0 && sheet.labelWidth <= layout.m_pageCx)
        || !(sheet.labelHeight > 0 && sheet.labelHeight <= layout.m_pageCy))
        return outline;
    outline.width = MmToPixels(sheet.labelWidth, scale.mmPerPixelX);
    outline.height = MmToPixels(sheet.labelHeight, scale.mmPerPixelY);
    if (sheet.cornerRadius > 0 && scale.mmPerPixelX > 0)
        outline.radius =
            std::min(double(sheet.cornerRadius) / scale.mmPerPixelX, std::min(outline.width, outline.height) / 2.0);
    return outline;
}

// Draws the outlines of the cells of one sheet whose top lies at sheetTop,
// only the rows that reach into the client area.
void PaintCells(QPainter& painter, const CEtikorDoc& doc, const SheetMetrics& metrics, const Outline& outline,
                std::int64_t originX, std::int64_t sheetTop, const QSize& client)
{
    const std::int64_t rowPitch = metrics.RowPitch();
    const std::int64_t columnPitch = metrics.ColumnPitch();
    if (rowPitch <= 0 || columnPitch <= 0 || outline.width <= 0 || outline.height <= 0)
        return;
    const std::int64_t gridTop = sheetTop + metrics.yOffset;
    const std::int64_t gridLeft = originX + metrics.xOffset;
    const std::int64_t firstRow = std::max<std::int64_t>(0, (0 - gridTop - outline.height) / rowPitch);
    const std::int64_t firstColumn = std::max<std::int64_t>(0, (0 - gridLeft - outline.width) / columnPitch);
    // Rounded corners are drawn whole, so only where the coordinates stay
    // small; absurd lengths get the cut square outline.
    constexpr std::int64_t kRoundedReach = 1 << 20;
    for (std::int64_t j = firstRow; j < doc.m_nRows; ++j) {
        const std::int64_t y = gridTop + j * rowPitch;
        if (y >= client.height())
            break;
        for (std::int64_t k = firstColumn; k < doc.m_nCols; ++k) {
            const std::int64_t x = gridLeft + k * columnPitch;
            if (x >= client.width())
                break;
            if (outline.radius > 0 && x > -kRoundedReach && y > -kRoundedReach && x + outline.width < kRoundedReach
                && y + outline.height < kRoundedReach) {
                painter.drawRoundedRect(QRectF(double(x), double(y), outline.width - 1, outline.height - 1),
                                        outline.radius, outline.radius);
                continue;
            }
            // Cut a pixel beyond the client area, so no cut edge shows.
            const std::int64_t left = std::max<std::int64_t>(x, -1);
            const std::int64_t top = std::max<std::int64_t>(y, -1);
            const std::int64_t right = std::min<std::int64_t>(x + outline.width - 1, client.width() + 1);
            const std::int64_t bottom = std::min<std::int64_t>(y + outline.height - 1, client.height() + 1);
            // A stroked rectangle reaches a pixel past its right and bottom
            // edges: this one ends on the cell's last pixels, under its label.
            if (right >= left && bottom >= top)
                painter.drawRect(QRect(int(left), int(top), int(right - left), int(bottom - top)));
        }
    }
}

} // namespace

void Paint(QPainter& painter, const CEtikorDoc& doc, const LayoutSettings& layout, int scrollX, std::int64_t scrollY,
           const QSize& client, double zoom, bool outlines)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0 || !(zoom > 0))
        return;
    const SheetScale scale = SheetScale::ForDpi(device->logicalDpiX() * zoom, device->logicalDpiY() * zoom);
    const std::int64_t sheetWidth = ScrollExtentWidth(layout.m_pageCx, scale);
    const SheetMetrics metrics = SheetMetrics::FromLayout(layout, scale);
    // A document without labels still shows the one blank sheet it prints.
    const std::int64_t sheets = std::max<std::int64_t>(1, doc.m_nPages);
    const std::int64_t sheetHeight = std::max(0, metrics.sheetHeight);
    const std::int64_t right = sheetWidth - scrollX; // the first pixel right of the sheets
    const std::int64_t farRight = std::int64_t(client.width()) + 1;
    const std::int64_t farBottom = std::int64_t(client.height()) + 1;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Beside the sheets, and below the last.
    Fill(painter, right, 0, farRight, farBottom, client, kDeskColor);
    Fill(painter, 0, sheets * sheetHeight - scrollY, farRight, farBottom, client, kDeskColor);
    if (sheetHeight <= 0) {
        painter.restore();
        return;
    }

    if (outlines) {
        // The sheets whose labels the painter draws: those in view and the one below.
        painter.setPen(QPen(kCellOutlineColor, 0));
        painter.setBrush(Qt::NoBrush);
        const Outline outline = CellOutline(layout, metrics, scale);
        const SheetRange range = ChooseScreenSheets(scrollY, client.height(), int(sheetHeight));
        for (std::int64_t s = range.first; s < range.first + range.count && s < sheets; ++s)
            PaintCells(painter, doc, metrics, outline, -std::int64_t(scrollX), s * sheetHeight - scrollY, client);
    }
    // The edges over the cells' outlines, from the sheet above the first in
    // view: its band reaches into the view.
    for (std::int64_t s = std::max<std::int64_t>(0, scrollY / sheetHeight - 1); s < sheets; ++s) {
        const std::int64_t top = s * sheetHeight - scrollY;
        if (top >= client.height())
            break;
        // The sheet's right edge, and the band over its boundary with the next.
        Fill(painter, right - 1, top, right, top + sheetHeight, client, kSheetEdgeColor);
        if (s + 1 < sheets) {
            const std::int64_t boundary = top + sheetHeight;
            Fill(painter, 0, boundary - kSheetGapPixels / 2, std::min(right, farRight),
                 boundary - kSheetGapPixels / 2 + kSheetGapPixels, client, kDeskColor);
        }
    }
    painter.restore();
}

} // namespace ScreenAids
