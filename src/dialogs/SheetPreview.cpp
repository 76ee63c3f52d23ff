/*
 * Draws one stock sheet to scale. SetSheet stores the sheet and asks for a repaint; paintEvent
 * then has PaperRect fit the paper into the widget and draws the label cells over it. The fit is
 * worked out anew at each paint, so a resize needs no step of its own.
 */
#include "dialogs/SheetPreview.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMarginPixels = 6;
// Beyond this many labels a drawing shows only grey: no cell would be a pixel.
constexpr int kMostCellsDrawn = 2000;

// The paper's height as drawn: a roll, being endless, shows one row.
double DrawnHeight(const StockSheet& sheet)
{
    // The top margin is counted twice to leave the same space below the row: y0 = 2 and
    // labelHeight = 30 give 34. A negative y0 counts as 0.
    return sheet.roll ? 2 * std::max(0.0, sheet.y0) + sheet.labelHeight : sheet.paperHeight;
}

} // namespace

CSheetPreview::CSheetPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 200);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void CSheetPreview::SetSheet(const std::optional<StockSheet>& sheet)
{
    m_sheet = sheet;
    update();
}

QRectF CSheetPreview::PaperRect() const
{
    // Written as !(x > 0) so that NaN is turned away as well as zero, before the divisions below.
    if (!m_sheet || !(m_sheet->paperWidth > 0) || !(DrawnHeight(*m_sheet) > 0))
        return {};
    const QRectF room = QRectF(rect()).adjusted(kMarginPixels, kMarginPixels, -kMarginPixels, -kMarginPixels);
    const double height = DrawnHeight(*m_sheet);
    // The smaller ratio wins, so the whole paper fits: a 160×200 widget leaves 148×188, and paper
    // of 210×297 gets min(0.705, 0.633) = 0.633, about 133×188.
    const double scale = std::min(room.width() / m_sheet->paperWidth, room.height() / height);
    const QSizeF size(m_sheet->paperWidth * scale, height * scale);
    return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void CSheetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRectF paper = PaperRect();
    if (paper.isEmpty())
        return;
    const StockSheet& sheet = *m_sheet;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(paper);

    const double scale = paper.width() / sheet.paperWidth;
    // min keeps a row count of 0 as it is, so the next test still stops there, with the bare paper
    // drawn.
    const int rows = sheet.roll ? std::min(sheet.rows, 1) : sheet.rows;
    if (sheet.columns * rows > kMostCellsDrawn || sheet.columns <= 0 || rows <= 0)
        return;
    painter.setPen(QPen(QColor(0x40, 0x70, 0xb0), 1));
    painter.setBrush(QColor(0xe4, 0xee, 0xfa));
    const double radius = sheet.cornerRadius * scale;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            const QRectF cell(paper.left() + (sheet.x0 + column * sheet.dx) * scale,
                              paper.top() + (sheet.y0 + row * sheet.dy) * scale, sheet.labelWidth * scale,
                              sheet.labelHeight * scale);
            painter.drawRoundedRect(cell, radius, radius);
        }
    }
}
