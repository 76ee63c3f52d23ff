#include "render/ScreenAids.h"

#include "labels/EtikorDoc.h"
#include "render/SheetGeometry.h"
#include "settings/LayoutSettings.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace ScreenAids {

namespace {

// Draws the outlines of the cells of one sheet whose top lies at sheetTop,
// only the rows that reach into the client area.
void PaintCells(QPainter& painter, const CEtikorDoc& doc, const SheetMetrics& metrics, int originX,
                std::int64_t sheetTop, const QSize& client)
{
    const std::int64_t rowPitch = metrics.RowPitch();
    const std::int64_t columnPitch = metrics.ColumnPitch();
    if (rowPitch <= 0 || columnPitch <= 0 || metrics.labelWidth <= 0 || metrics.labelHeight <= 0)
        return;
    const std::int64_t gridTop = sheetTop + metrics.yOffset;
    const std::int64_t gridLeft = std::int64_t(originX) + metrics.xOffset;
    const std::int64_t firstRow = std::max<std::int64_t>(0, (0 - gridTop - metrics.labelHeight) / rowPitch);
    const std::int64_t firstColumn = std::max<std::int64_t>(0, (0 - gridLeft - metrics.labelWidth) / columnPitch);
    for (std::int64_t j = firstRow; j < doc.m_nRows; ++j) {
        const std::int64_t y = gridTop + j * rowPitch;
        if (y >= client.height())
            break;
        for (std::int64_t k = firstColumn; k < doc.m_nCols; ++k) {
            const std::int64_t x = gridLeft + k * columnPitch;
            if (x >= client.width())
                break;
            painter.drawRect(QRect(int(x), int(y), metrics.labelWidth, metrics.labelHeight).adjusted(0, 0, -1, -1));
        }
    }
}

} // namespace

void Paint(QPainter& painter, const CEtikorDoc& doc, int scrollX, std::int64_t scrollY, const QSize& client,
           double zoom, bool outlines)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0 || !(zoom > 0))
        return;
    const SheetScale scale = SheetScale::ForDpi(device->logicalDpiX() * zoom, device->logicalDpiY() * zoom);
    const int sheetWidth = ScrollExtentWidth(ReadLayoutFloat(LayoutKeys::kPageCx), scale);
    const SheetMetrics metrics = SheetMetrics::FromProfile(scale);
    // A document without labels still shows the one blank sheet it prints.
    const std::int64_t sheets = std::max<std::int64_t>(1, doc.m_nPages);
    const std::int64_t sheetHeight = metrics.sheetHeight;
    const int right = sheetWidth - scrollX; // the first pixel right of the sheets

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Beside the sheets, and below the last.
    if (right < client.width())
        painter.fillRect(QRect(std::max(0, right), 0, client.width() - std::max(0, right), client.height()),
                         kDeskColor);
    const std::int64_t bottom = sheets * sheetHeight - scrollY;
    if (bottom < client.height())
        painter.fillRect(QRect(0, int(std::max<std::int64_t>(0, bottom)), client.width(),
                               client.height() - int(std::max<std::int64_t>(0, bottom))),
                         kDeskColor);
    if (sheets <= 0 || sheetHeight <= 0) {
        painter.restore();
        return;
    }

    // From the sheet above the first in view: its band reaches into the view.
    const std::int64_t first = std::max<std::int64_t>(0, scrollY / sheetHeight - 1);
    if (outlines) {
        // The sheets whose labels the painter draws: those in view and the one below.
        painter.setPen(QPen(kCellOutlineColor, 0));
        painter.setBrush(Qt::NoBrush);
        const SheetRange range = ChooseScreenSheets(scrollY, client.height(), int(sheetHeight));
        for (std::int64_t s = range.first; s < range.first + range.count && s < sheets; ++s)
            PaintCells(painter, doc, metrics, -scrollX, s * sheetHeight - scrollY, client);
    }
    // The edges over the cells' outlines.
    for (std::int64_t s = first; s < sheets; ++s) {
        const std::int64_t top = s * sheetHeight - scrollY;
        if (top >= client.height())
            break;
        const int visibleRight = std::min(right, client.width());
        if (visibleRight > 0) {
            // The sheet's right edge, and the band over its boundary with the next.
            const std::int64_t edgeTop = std::max<std::int64_t>(0, top);
            const std::int64_t edgeBottom = std::min<std::int64_t>(top + sheetHeight, client.height());
            if (right <= client.width() && edgeBottom > edgeTop)
                painter.fillRect(QRect(right - 1, int(edgeTop), 1, int(edgeBottom - edgeTop)), kSheetEdgeColor);
            if (s + 1 < sheets)
                painter.fillRect(QRect(0, int(top + sheetHeight - kSheetGapPixels / 2), visibleRight, kSheetGapPixels),
                                 kDeskColor);
        }
    }
    painter.restore();
}

} // namespace ScreenAids
