#include "printing/PrintPreviewView.h"

#include <QColor>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Around and between pages, in the view's pixels.
constexpr int kGap = 12;
constexpr int kShadow = 3;
// The shadow darkens the desk rather than hiding it.
constexpr QColor kShadowColor(0, 0, 0, 90);
// A page of up to this many pixels is painted whole, so scrolling over it
// paints nothing; a larger one only where it is in view, in whole tiles.
constexpr std::int64_t kWholePagePixels = 4 << 20;
constexpr int kTile = 512;
// The most columns "all pages" tries when fitting every page in view.
constexpr int kMaxFitColumns = 200;
// Cells the printable area cuts: outlined, and the part that will not
// print tinted.
constexpr QColor kCutOutline(220, 0, 0);
constexpr QColor kCutTint(255, 0, 0, 60);
// Scroll bar values stay well inside an int.
constexpr std::int64_t kMaxScrollValue = std::int64_t(1) << 30;

// The whole tiles a part of a page (never left of or above it) lies in.
QRect TileAligned(const QRect& r)
{
    const QPoint first(r.left() / kTile * kTile, r.top() / kTile * kTile);
    const QPoint last((r.right() / kTile + 1) * kTile - 1, (r.bottom() / kTile + 1) * kTile - 1);
    return QRect(first, last);
}

} // namespace

int CPrintPreviewView::Grid::ColumnStep() const { return page.width() + kGap; }
int CPrintPreviewView::Grid::RowStep() const { return page.height() + kGap; }
int CPrintPreviewView::Grid::Width() const { return kGap + columns * ColumnStep(); }
std::int64_t CPrintPreviewView::Grid::Height() const { return kGap + rows * RowStep(); }

CPrintPreviewView::CPrintPreviewView(const QPrinter& printer, QWidget* parent)
    : QAbstractScrollArea(parent), m_printer(printer)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

CPrintPreviewView::~CPrintPreviewView() = default;

void CPrintPreviewView::SetPages(int count, PaintPage paint, std::optional<PrinterCalibration> calibration)
{
    m_count = std::max(0, count);
    m_paint = std::move(paint);
    m_calibration = calibration;
    m_parts.clear();
    const int current = std::clamp(m_current, 1, std::max(1, m_count));
    if (current != m_current) {
        m_current = current;
        Q_EMIT CurrentPageChanged(m_current);
    }
    // Two pages side by side, or every page, fit differently with another count.
    if (m_zoomMode != ZoomMode::Custom)
        ApplyZoom(FitZoom(m_zoomMode), m_zoomMode);
    UpdateScrollBars();
    viewport()->update();
}

void CPrintPreviewView::SetCellsOutside(PageCellsOutside cells)
{
    m_cellsOutside = std::move(cells);
    m_parts.clear();
    viewport()->update();
}

std::vector<QRectF> CPrintPreviewView::CutCells(int page, int dpi, std::size_t limit) const
{
    std::vector<QRectF> cut;
    if (!m_cellsOutside || page < 1 || page > m_count)
        return cut;
    const QRect printable = m_printer.pageLayout().paintRectPixels(dpi);
    const QTransform calibration = CalibrationTransform(Calibration(), dpi, dpi);
    // The printable area as the page sees it before calibration moves it.
    const QRectF area = calibration.inverted().mapRect(QRectF(printable));
    for (const QRect& cell : m_cellsOutside(page, dpi, area)) {
        if (cut.size() >= limit)
            break;
        cut.push_back(calibration.mapRect(QRectF(cell)));
    }
    return cut;
}

bool CPrintPreviewView::AnyCellOutside() const
{
    // Every sheet between the first and the last is full, so these three
    // hold every cell a label is placed in.
    const int dpi = m_printer.resolution() > 0 ? m_printer.resolution() : 300;
    for (const int page : {1, 2, m_count}) {
        if (!CutCells(page, dpi, 1).empty())
            return true;
    }
    return false;
}

void CPrintPreviewView::MarkCutCells(QPainter& painter, int page, int printerDpi) const
{
    const std::vector<QRectF> cut = CutCells(page, printerDpi, 4096);
    if (cut.empty())
        return;
    const QRectF printable = m_printer.pageLayout().paintRectPixels(printerDpi);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen outline(kCutOutline, 2);
    outline.setCosmetic(true);
    for (const QRectF& cell : cut) {
        QPainterPath outside;
        outside.addRect(cell);
        QPainterPath inside;
        inside.addRect(printable);
        painter.fillPath(outside.subtracted(inside), kCutTint);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell);
    }
    painter.restore();
}

void CPrintPreviewView::Refresh()
{
    m_parts.clear();
    if (m_zoomMode != ZoomMode::Custom)
        ApplyZoom(FitZoom(m_zoomMode), m_zoomMode);
    Relayout();
}

void CPrintPreviewView::SetCurrentPage(int page)
{
    page = std::clamp(page, 1, std::max(1, m_count));
    const Grid grid = Arrange();
    m_top = (page - 1) / grid.columns * std::int64_t(grid.RowStep());
    UpdateScrollBars();
    viewport()->update();
    if (page != m_current) {
        m_current = page;
        Q_EMIT CurrentPageChanged(page);
    }
}

void CPrintPreviewView::SetZoom(double zoom) { ApplyZoom(std::clamp(zoom, kMinZoom, kMaxZoom), ZoomMode::Custom); }

void CPrintPreviewView::SetZoomMode(ZoomMode mode)
{
    ApplyZoom(mode == ZoomMode::Custom ? m_zoom : FitZoom(mode), mode);
}

void CPrintPreviewView::SetViewMode(PreviewMode mode)
{
    m_mode = mode;
    if (m_zoomMode != ZoomMode::Custom)
        ApplyZoom(FitZoom(m_zoomMode), m_zoomMode);
    Relayout();
}

void CPrintPreviewView::ApplyZoom(double zoom, ZoomMode mode)
{
    if (zoom == m_zoom && mode == m_zoomMode)
        return;
    const bool resized = zoom != m_zoom;
    const Place place = TopOfView();
    m_zoom = zoom;
    m_zoomMode = mode;
    // Fitting the width with the scroll bar coming and going would refit
    // for ever; the bar stays while the width is fitted.
    setVerticalScrollBarPolicy(mode == ZoomMode::FitWidth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // What was in the middle stays there, rather than the page's top.
    if (resized)
        MoveTo(place);
    Q_EMIT ZoomChanged(m_zoom);
}

int CPrintPreviewView::DpiAt(double zoom) const
{
    return std::max(1, qRound(logicalDpiX() * devicePixelRatioF() * zoom));
}

QImage CPrintPreviewView::RenderPage(int page, double zoom) const
{
    const int dpi = DpiAt(zoom);
    return RenderPart(page, dpi, QRect(QPoint(0, 0), m_printer.pageLayout().fullRectPixels(dpi).size()));
}

PrinterCalibration CPrintPreviewView::Calibration() const
{
    return m_calibration ? *m_calibration : CalibrationFor(m_printer);
}

QImage CPrintPreviewView::RenderPart(int page, int dpi, const QRect& part) const
{
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // Painted as on the printer, at its resolution, and scaled to this one:
    // the sheet's lengths are whole printer pixels, as they print, while
    // text and lines are drawn at the pixels shown. The sheet painter takes
    // its scale from the device's resolution.
    const int printerDpi = m_printer.resolution() > 0 ? m_printer.resolution() : dpi;
    const int dotsPerMeter = qRound(printerDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    if (!m_paint)
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(-part.topLeft());
    painter.scale(double(dpi) / printerDpi, double(dpi) / printerDpi);
    // A printer's device origin is its printable area's corner.
    painter.save();
    painter.translate(m_printer.pageLayout().paintRectPixels(printerDpi).topLeft());
    PaintPrintPage(painter, page, m_paint, Calibration(), m_printer.pageLayout());
    painter.restore();
    MarkCutCells(painter, page, printerDpi);
    return image;
}

CPrintPreviewView::Grid CPrintPreviewView::Arrange() const
{
    Grid grid;
    const double ratio = devicePixelRatioF();
    const QSize pixels = m_printer.pageLayout().fullRectPixels(DpiAt(m_zoom)).size();
    grid.page = QSize(std::max(1, qRound(pixels.width() / ratio)), std::max(1, qRound(pixels.height() / ratio)));
    switch (m_mode) {
    case PreviewMode::OnePage:
        grid.columns = 1;
        break;
    case PreviewMode::TwoPages:
        grid.columns = 2;
        break;
    case PreviewMode::AllPages:
        grid.columns = std::max(1, (viewport()->width() - kGap) / grid.ColumnStep());
        break;
    }
    grid.columns = std::clamp(grid.columns, 1, std::max(1, m_count));
    grid.rows = (std::int64_t(m_count) + grid.columns - 1) / grid.columns;
    return grid;
}

double CPrintPreviewView::FitZoom(ZoomMode mode) const
{
    // The paper at zoom 1, and the room for it less a pixel for rounding.
    const QSizeF paper = m_printer.pageLayout().fullRect(QPageLayout::Inch).size() * logicalDpiX();
    const double width = viewport()->width() - 1;
    const double height = viewport()->height() - 1;
    if (paper.isEmpty() || width <= 0 || height <= 0)
        return m_zoom;
    const auto fits = [&](int columns, std::int64_t rows) {
        const double across = (width - (columns + 1) * kGap) / (columns * paper.width());
        if (mode == ZoomMode::FitWidth)
            return across;
        return std::min(across, (height - double(rows + 1) * kGap) / (double(rows) * paper.height()));
    };
    double zoom = kMinZoom;
    if (m_mode == PreviewMode::AllPages && mode == ZoomMode::FitPage) {
        // As large as still shows every page, when they can all be shown.
        const std::int64_t count = std::max(1, m_count);
        for (int columns = 1; columns <= std::min<std::int64_t>(count, kMaxFitColumns); ++columns)
            zoom = std::max(zoom, fits(columns, (count + columns - 1) / columns));
    } else {
        const int columns = m_mode == PreviewMode::TwoPages && m_count > 1 ? 2 : 1;
        zoom = fits(columns, 1);
    }
    // Whole dots per inch, so the page is painted at exactly this zoom.
    const double dotsAtOne = logicalDpiX() * devicePixelRatioF();
    zoom = std::floor(zoom * dotsAtOne) / dotsAtOne;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

void CPrintPreviewView::Relayout()
{
    m_parts.clear();
    // The current page stays in view as the pages move.
    const Grid grid = Arrange();
    m_top = (m_current - 1) / grid.columns * std::int64_t(grid.RowStep());
    UpdateScrollBars();
    viewport()->update();
}

void CPrintPreviewView::UpdateScrollBars()
{
    const Grid grid = Arrange();
    const QSize view = viewport()->size();
    m_shownColumns = grid.columns;
    m_shownRowStep = std::max(1, grid.RowStep());
    m_shownWidth = std::max(1, grid.Width());
    const std::int64_t maxTop = std::max<std::int64_t>(0, grid.Height() - view.height());
    m_unit = int(std::max<std::int64_t>(1, (maxTop + kMaxScrollValue - 1) / kMaxScrollValue));
    m_top = std::clamp<std::int64_t>(m_top, 0, maxTop);
    m_scrolling = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, int(maxTop / m_unit));
    vertical->setPageStep(std::max(1, view.height() / m_unit));
    vertical->setSingleStep(std::max(1, grid.page.height() / 20 / m_unit));
    vertical->setValue(int(m_top / m_unit));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, grid.Width() - view.width()));
    horizontal->setPageStep(view.width());
    horizontal->setSingleStep(std::max(1, grid.page.width() / 20));
    m_scrolling = false;
}

CPrintPreviewView::Place CPrintPreviewView::TopOfView() const
{
    if (m_shownRowStep <= 0)
        return {}; // the top of the first page
    // Rows counted with the gap above each, so the very top stays the top.
    const double top = double(m_top);
    const std::int64_t row = std::max<std::int64_t>(0, m_top / m_shownRowStep);
    Place place;
    place.page = row * m_shownColumns;
    place.down = (top - double(row * m_shownRowStep)) / m_shownRowStep;
    place.across = double(horizontalScrollBar()->value()) / m_shownWidth;
    return place;
}

void CPrintPreviewView::MoveTo(const Place& place)
{
    m_parts.clear();
    const Grid grid = Arrange();
    const std::int64_t row = place.page / grid.columns;
    m_top = std::llround(double(row * grid.RowStep()) + place.down * grid.RowStep());
    UpdateScrollBars();
    m_scrolling = true;
    horizontalScrollBar()->setValue(int(std::lround(place.across * grid.Width())));
    m_scrolling = false;
    UpdateCurrentPage();
    viewport()->update();
}

void CPrintPreviewView::resizeEvent(QResizeEvent* event)
{
    // Taken from the layout on screen: the viewport has its new size already.
    const Place place = TopOfView();
    QAbstractScrollArea::resizeEvent(event);
    if (m_zoomMode != ZoomMode::Custom) {
        if (const double zoom = FitZoom(m_zoomMode); zoom != m_zoom) {
            m_zoom = zoom;
            Q_EMIT ZoomChanged(m_zoom);
        }
    }
    MoveTo(place);
}

void CPrintPreviewView::scrollContentsBy(int, int dy)
{
    viewport()->update();
    if (m_scrolling || dy == 0)
        return;
    // Moved by the user: the bar's end is the content's end.
    QScrollBar* vertical = verticalScrollBar();
    const Grid grid = Arrange();
    m_top = vertical->value() == vertical->maximum() ? std::max<std::int64_t>(0, grid.Height() - viewport()->height())
                                                     : std::int64_t(vertical->value()) * m_unit;
    UpdateCurrentPage();
}

void CPrintPreviewView::UpdateCurrentPage()
{
    // The first page of the row most of whose top half is in view.
    const Grid grid = Arrange();
    const std::int64_t row = std::clamp<std::int64_t>((m_top + grid.RowStep() / 2) / grid.RowStep(), 0,
                                                      std::max<std::int64_t>(0, grid.rows - 1));
    const int page = int(std::clamp<std::int64_t>(row * grid.columns + 1, 1, std::max(1, m_count)));
    if (page != m_current) {
        m_current = page;
        Q_EMIT CurrentPageChanged(page);
    }
}

void CPrintPreviewView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Whole notches, on the steps the buttons use; fine wheels send parts.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    for (int i = 0; i < std::abs(notches); ++i)
        SetZoom(ZoomSteps::Next(m_zoom, notches > 0 ? 1 : -1));
    event->accept();
}

void CPrintPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect view = viewport()->rect();
    painter.fillRect(view, palette().color(QPalette::Dark));
    m_shown.clear();
    if (m_count <= 0)
        return;

    const Grid grid = Arrange();
    const double ratio = devicePixelRatioF();
    const int dpi = DpiAt(m_zoom);
    const QSize pagePixels = m_printer.pageLayout().fullRectPixels(dpi).size();
    const bool whole = std::int64_t(pagePixels.width()) * pagePixels.height() <= kWholePagePixels;
    // Pages narrower or shorter than the view stand in its middle.
    const int left = grid.Width() < view.width() ? (view.width() - grid.Width()) / 2 : -horizontalScrollBar()->value();
    const std::int64_t top = grid.Height() < view.height() ? -(view.height() - grid.Height()) / 2 : m_top;

    std::vector<Part> kept;
    const std::int64_t firstRow = std::max<std::int64_t>(0, (top - kGap) / grid.RowStep());
    for (std::int64_t row = firstRow; row < grid.rows; ++row) {
        const std::int64_t y = kGap + row * grid.RowStep() - top;
        if (y >= view.height())
            break;
        for (int column = 0; column < grid.columns; ++column) {
            const std::int64_t index = row * grid.columns + column;
            if (index >= m_count)
                break;
            const int page = int(index + 1);
            const QRect paper(left + kGap + column * grid.ColumnStep(), int(y), grid.page.width(), grid.page.height());
            if (!paper.intersects(view))
                continue;
            m_shown << page;
            painter.fillRect(paper.translated(kShadow, kShadow), kShadowColor);

            // The part of the page in view, in the page's own pixels.
            QRect part(QPoint(0, 0), pagePixels);
            if (!whole) {
                const QRectF seen((paper & view).translated(-paper.topLeft()));
                part &= TileAligned(QRectF(seen.topLeft() * ratio, seen.size() * ratio).toAlignedRect());
            }
            const auto found = std::find_if(m_parts.begin(), m_parts.end(), [&](const Part& p) {
                return p.page == page && p.dpi == dpi && p.rect == part;
            });
            if (found != m_parts.end()) {
                kept.push_back(std::move(*found));
            } else {
                kept.push_back(Part{page, dpi, part, RenderPart(page, dpi, part)});
                ++m_painted;
            }
            QImage& image = kept.back().image;
            image.setDevicePixelRatio(ratio);
            painter.drawImage(QPointF(paper.topLeft()) + QPointF(part.topLeft()) / ratio, image);
        }
    }
    // Only what is in view is kept.
    m_parts = std::move(kept);
}
