#pragma once

#include <QColor>
#include <QSize>

#include <cstdint>

class CEtikorDoc;
class QPainter;
struct LayoutSettings;

// What the window draws under the labels to show where sheets and cells
// are: never printed, previewed or exported, so it lives apart from the
// sheet painter.
namespace ScreenAids {

// Off the sheets; also the band drawn over the boundary between two sheets.
inline const QColor kDeskColor{0xc8, 0xc8, 0xc8};
inline const QColor kSheetEdgeColor{0x90, 0x90, 0x90};
inline const QColor kCellOutlineColor{0xd8, 0xd8, 0xd8};
// The boundary band's height; sheets keep their places, so it lies over
// their edges, half on each.
constexpr int kSheetGapPixels = 4;

// The desk beside and below the sheets, the band between sheets, and with
// outlines each cell's edge, as the view at (scrollX, scrollY) shows them
// through a client area of the size given, at the device's resolution
// times zoom (the same pixels the sheet painter uses). A layout that is a
// stock sheet's (LayoutSettings::m_sheet) has its cells outlined at the
// sheet's real label size, with its rounded corners.
void Paint(QPainter& painter, const CEtikorDoc& doc, const LayoutSettings& layout, int scrollX, std::int64_t scrollY,
           const QSize& client, double zoom, bool outlines);

} // namespace ScreenAids
