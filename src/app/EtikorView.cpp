#include "app/EtikorView.h"

#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "render/ScreenAids.h"
#include "render/SheetGeometry.h"
#include "render/SheetPainter.h"
#include "settings/SheetLayout.h"
#include "settings/TextBlocks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Eighths of a degree in one notch of a common mouse wheel.
constexpr int kWheelNotch = 120;

bool s_cellOutlines = true;

SheetScale ZoomedScale(const QWidget* viewport, double zoom)
{
    return SheetScale::ForDpi(viewport->logicalDpiX() * zoom, viewport->logicalDpiY() * zoom);
}

} // namespace

CEtikorView::CEtikorView(CEtikorDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_contextMenu(new QMenu(tr("编辑"), this))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(palette);

    // Nothing handles these yet: they are shown, disabled.
    for (const QString& text : {tr("剪切(&T)\tCtrl+X"), tr("复制(&C)\tCtrl+C"), tr("粘贴(&P)\tCtrl+V")}) {
        QAction* action = m_contextMenu->addAction(text);
        action->setEnabled(false);
    }

    // A wheel over a scroll bar steps as over the sheets.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_positionY = FromBar(value);
        NotifyState();
    });
    if (m_document) {
        connect(m_document, &CEtikorDoc::LabelsChanged, this, [this] {
            OnPrepareDC();
            viewport()->update();
        });
    }
    OnPrepareDC();
}

std::int64_t CEtikorView::ScrollRange() const
{
    const std::int64_t pages = m_document ? m_document->m_nPages : 0;
    // The last sheet's top may come to the top even when the sheets are
    // shorter than the window, so paging ends on it.
    const std::int64_t lastTop = std::max<std::int64_t>(0, pages - 1) * SheetHeight();
    return std::max({std::int64_t(0), m_extentHeight - viewport()->height(), lastTop});
}

std::int64_t CEtikorView::SheetHeight() const
{
    return SheetMetrics::FromLayout(LoadLayoutSettings(), ZoomedScale(viewport(), m_zoom)).sheetHeight;
}

int CEtikorView::ToBar(std::int64_t y) const
{
    if (m_barScale == 1.0)
        return int(y);
    if (y >= ScrollRange())
        return verticalScrollBar()->maximum();
    return int(std::min<std::int64_t>(kMaxScrollBarRange, std::llround(double(y) / m_barScale)));
}

std::int64_t CEtikorView::FromBar(int value) const
{
    if (m_barScale == 1.0)
        return value;
    const std::int64_t range = ScrollRange();
    if (value >= verticalScrollBar()->maximum())
        return range;
    return std::min(range, std::int64_t(std::llround(value * m_barScale)));
}

std::int64_t CEtikorView::ScrollPositionY() const { return std::clamp<std::int64_t>(m_positionY, 0, ScrollRange()); }

void CEtikorView::SyncBar()
{
    m_syncing = true;
    verticalScrollBar()->setValue(ToBar(m_positionY));
    m_syncing = false;
}

void CEtikorView::ScrollToY(std::int64_t y)
{
    m_positionY = std::clamp<std::int64_t>(y, 0, ScrollRange());
    SyncBar();
    viewport()->update();
    NotifyState();
}

void CEtikorView::OnPrepareDC()
{
    const SheetScale scale = ZoomedScale(viewport(), m_zoom);

    // A document without labels still shows, and scrolls through, the blank sheet it prints.
    const auto pages = std::uint32_t(SheetTotal());
    m_extentWidth = ::ScrollExtentWidth(ReadLayoutFloat(LayoutKeys::kPageCx), scale);
    m_extentHeight = ::ScrollExtentHeight(pages, ReadLayoutFloat(LayoutKeys::kPageCy), scale);

    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_extentWidth - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width() - viewport()->width() / 10));
    horizontal->setSingleStep(HorizontalStep());

    QScrollBar* vertical = verticalScrollBar();
    const std::int64_t range = ScrollRange();
    m_barScale = range > kMaxScrollBarRange ? double(range) / kMaxScrollBarRange : 1.0;
    m_positionY = std::clamp<std::int64_t>(m_positionY, 0, range);
    m_syncing = true;
    vertical->setRange(0, int(range > kMaxScrollBarRange ? kMaxScrollBarRange : range));
    // Clicks on the bar move as the keys do.
    vertical->setPageStep(std::max(1, int(std::min(double(PageStep()) / m_barScale, double(kMaxScrollBarRange)))));
    vertical->setSingleStep(std::max(1, int(std::min(double(LineStep()) / m_barScale, double(kMaxScrollBarRange)))));
    vertical->setValue(ToBar(m_positionY));
    m_syncing = false;
    NotifyState();
}

int CEtikorView::ScreenStep(int client) const
{
    // As far as a text program scrolls for a notch, whatever the zoom: the
    // desktop's lines a notch in the view's font. Logical pixels already
    // follow the screen's scale. At most half the window, so a step always
    // keeps something of what was in view, and a page moves further.
    const int lines = std::max(1, QApplication::wheelScrollLines());
    return std::clamp(lines * fontMetrics().lineSpacing(), 1, std::max(1, client / 2));
}

std::int64_t CEtikorView::LineStep() const { return ScreenStep(viewport()->height()); }

int CEtikorView::HorizontalStep() const { return ScreenStep(viewport()->width()); }

std::int64_t CEtikorView::PageStep() const
{
    const int client = std::max(1, viewport()->height());
    return std::max<std::int64_t>(1, client - LineStep());
}

void CEtikorView::SetZoom(double zoom, const QPoint& anchor)
{
    zoom = std::clamp(std::isfinite(zoom) ? zoom : 1.0, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    // The point under the anchor: its sheet, and where in that sheet. Each
    // zoom truncates the sheet height on its own, so the sheet is counted,
    // not scaled, or a point thousands of sheets down would drift by sheets.
    const double ratio = zoom / m_zoom;
    const double x = (horizontalScrollBar()->value() + anchor.x()) * ratio;
    const std::int64_t y = ScrollPositionY() + anchor.y();
    const std::int64_t oldHeight = SheetHeight();
    m_zoom = zoom;
    const std::int64_t newHeight = SheetHeight();
    std::int64_t target = std::llround(double(y) * ratio);
    if (oldHeight > 0 && newHeight > 0) {
        const std::int64_t sheet = y / oldHeight;
        target = sheet * newHeight + std::llround(double(y - sheet * oldHeight) * ratio);
    }
    OnPrepareDC();
    horizontalScrollBar()->setValue(int(std::clamp<double>(std::round(x) - anchor.x(), 0, INT_MAX)));
    ScrollToY(target - anchor.y());
}

void CEtikorView::ZoomIn(const QPoint& anchor) { SetZoom(ZoomSteps::Next(m_zoom, 1), anchor); }

void CEtikorView::ZoomOut(const QPoint& anchor) { SetZoom(ZoomSteps::Next(m_zoom, -1), anchor); }

double CEtikorView::ZoomToFit(float mm, int dpi, int pixels, const std::function<int(double zoom)>& length) const
{
    const double full = double(mm) * dpi / 25.4;
    if (!(full > 0) || !std::isfinite(full) || pixels <= 0)
        return m_zoom;
    // A hair under, so the truncated length is never a pixel too long.
    double zoom = std::clamp(pixels / full * (1 - 1e-6), kMinZoom, kMaxZoom);
    while (zoom > kMinZoom && length(zoom) > pixels)
        zoom = std::max(kMinZoom, zoom * (1 - 1e-4));
    return zoom;
}

double CEtikorView::ZoomForWidth(int pixels) const
{
    const float mm = ReadLayoutFloat(LayoutKeys::kPageCx);
    return ZoomToFit(mm, viewport()->logicalDpiX(), pixels,
                     [&](double zoom) { return ::ScrollExtentWidth(mm, ZoomedScale(viewport(), zoom)); });
}

double CEtikorView::ZoomForHeight(int pixels) const
{
    const LayoutSettings layout = LoadLayoutSettings();
    return ZoomToFit(layout.m_pageCy, viewport()->logicalDpiY(), pixels, [&](double zoom) {
        return SheetMetrics::FromLayout(layout, ZoomedScale(viewport(), zoom)).sheetHeight;
    });
}

void CEtikorView::FitWidth()
{
    int width = viewport()->width();
    // A sheet made taller than the window brings the vertical scroll bar,
    // which takes its width from the window: fit what will be left.
    if (!verticalScrollBar()->isVisibleTo(this)) {
        const double zoom = ZoomForWidth(width);
        const std::int64_t height = ::ScrollExtentHeight(
            std::uint32_t(SheetTotal()), ReadLayoutFloat(LayoutKeys::kPageCy), ZoomedScale(viewport(), zoom));
        if (height > viewport()->height() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    }
    SetZoom(ZoomForWidth(width));
    horizontalScrollBar()->setValue(0);
}

void CEtikorView::FitPage()
{
    const std::int64_t sheet = CurrentSheet();
    SetZoom(std::min(ZoomForWidth(viewport()->width()), ZoomForHeight(viewport()->height())));
    horizontalScrollBar()->setValue(0);
    GoToSheet(sheet);
}

std::int64_t CEtikorView::SheetTotal() const
{
    return std::max<std::int64_t>(1, m_document ? m_document->m_nPages : 0);
}

std::int64_t CEtikorView::CurrentSheet() const
{
    const std::int64_t height = SheetHeight();
    if (height <= 0)
        return 0;
    return std::clamp<std::int64_t>(ScrollPositionY() / height, 0, SheetTotal() - 1);
}

void CEtikorView::GoToSheet(std::int64_t sheet)
{
    sheet = std::clamp<std::int64_t>(sheet, 0, SheetTotal() - 1);
    ScrollToY(sheet * SheetHeight());
}

QString CEtikorView::PageText() const { return tr("第 %1 / %2 页").arg(CurrentSheet() + 1).arg(SheetTotal()); }

QString CEtikorView::ZoomText() const { return QStringLiteral("%1%").arg(std::lround(m_zoom * 100)); }

QString CEtikorView::HintText()
{
    const LabelRect rect = ReadLabelRect(LayoutKeys::kContextRect);
    if (rect.width > 0 && rect.height > 0)
        return {};
    // Text blocks carry the words instead: nothing is missing then.
    for (const TextBlock& block : LoadTextBlocks()) {
        if (block.rect.width > 0 && block.rect.height > 0)
            return {};
    }
    return tr("标签内容位置的宽或高为 0，标签内容不会显示。请在“设置 > 纸张与标签设置”的“标签内容位置”中设置。");
}

void CEtikorView::SetCellOutlinesShown(bool shown) { s_cellOutlines = shown; }

bool CEtikorView::CellOutlinesShown() { return s_cellOutlines; }

void CEtikorView::NotifyState()
{
    const QString state = PageText() + QLatin1Char('|') + ZoomText();
    if (state == m_lastState)
        return;
    m_lastState = state;
    Q_EMIT ViewStateChanged();
}

void CEtikorView::paintEvent(QPaintEvent*)
{
    OnPrepareDC();
    if (!m_document)
        return;
    QPainter painter(viewport());
    const int scrollX = horizontalScrollBar()->value();
    const std::int64_t scrollY = ScrollPositionY();
    // Read once per paint: the settings dialog's Apply shows at the next one.
    const SheetLayout layout = SheetLayout::FromProfile();
    ScreenAids::Paint(painter, *m_document, layout.sheet, scrollX, scrollY, viewport()->size(), m_zoom, s_cellOutlines);
    const CSheetPainter sheets(*m_document, layout);
    sheets.PaintScreen(painter, scrollX, scrollY, viewport()->height(), m_zoom);
    if (const QString hint = HintText(); !hint.isEmpty())
        PaintHint(painter, hint);
    // Told when what is in view changes, not at every repaint.
    const QString notice = sheets.FailureMessage();
    if (notice != m_barcodeNotice) {
        if (!m_barcodeNotice.isEmpty())
            Messages::Withdraw(m_barcodeNotice);
        m_barcodeNotice = notice;
        if (!notice.isEmpty())
            Messages::Notice(notice);
    }
}

void CEtikorView::PaintHint(QPainter& painter, const QString& hint) const
{
    // A note at the foot of the window, over whatever is there.
    constexpr int kMargin = 12;
    constexpr int kPadding = 8;
    const QRect client = viewport()->rect();
    const int width = std::max(1, std::min(client.width() - 2 * kMargin, 560));
    painter.save();
    painter.setFont(font());
    const QRect textRect =
        painter.fontMetrics().boundingRect(QRect(0, 0, width - 2 * kPadding, client.height()), Qt::TextWordWrap, hint);
    QRect box(0, 0, width, textRect.height() + 2 * kPadding);
    box.moveBottom(client.bottom() - kMargin);
    box.moveLeft(client.left() + (client.width() - width) / 2);
    painter.setPen(QColor(0xc8, 0xa8, 0x40));
    painter.setBrush(QColor(0xff, 0xf6, 0xcc));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(0x40, 0x30, 0x00));
    painter.drawText(box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::TextWordWrap | Qt::AlignCenter, hint);
    painter.restore();
}

void CEtikorView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    OnPrepareDC();
}

void CEtikorView::scrollContentsBy(int, int) { viewport()->update(); }

void CEtikorView::contextMenuEvent(QContextMenuEvent* event) { m_contextMenu->popup(event->globalPos()); }

void CEtikorView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const std::int64_t position = ScrollPositionY();
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (control)
            GoToSheet(CurrentSheet() + 1);
        else if (plain)
            ScrollToY(position + PageStep());
        else
            break;
        event->accept();
        return;
    case Qt::Key_PageUp:
        if (control) {
            // To the top of this sheet first, as a word processor does.
            const std::int64_t sheet = CurrentSheet();
            GoToSheet(position > sheet * SheetHeight() ? sheet : sheet - 1);
        } else if (plain) {
            ScrollToY(position - PageStep());
        } else {
            break;
        }
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!control)
            break;
        GoToSheet(event->key() == Qt::Key_Home ? 0 : SheetTotal() - 1);
        event->accept();
        return;
    // Left and Right are the scroll area's: the horizontal bar's single step, the same distance.
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!plain)
            break;
        ScrollToY(position + (event->key() == Qt::Key_Down ? LineStep() : -LineStep()));
        event->accept();
        return;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CEtikorView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        TurnWheel(angle);
        event->accept();
        return;
    }
    if (angle.y() == 0 || angle.x() != 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int notches = WholeNotches(m_wheelRemainder, angle.y());
    const QPoint anchor = event->position().toPoint();
    for (int i = 0; i < std::abs(notches); ++i)
        notches > 0 ? ZoomIn(anchor) : ZoomOut(anchor);
    event->accept();
}

int CEtikorView::WholeNotches(int& remainder, int eighths)
{
    // Fine-grained wheels and touch pads send parts of a notch.
    remainder += eighths;
    const int notches = remainder / kWheelNotch;
    remainder -= notches * kWheelNotch;
    return notches;
}

void CEtikorView::TurnWheel(const QPoint& angle)
{
    if (const int notches = WholeNotches(m_wheelRemainder, angle.y()))
        ScrollToY(ScrollPositionY() - notches * LineStep());
    if (const int notches = WholeNotches(m_wheelRemainderX, angle.x())) {
        QScrollBar* horizontal = horizontalScrollBar();
        horizontal->setValue(int(std::clamp<std::int64_t>(
            std::int64_t(horizontal->value()) - std::int64_t(notches) * HorizontalStep(), 0, horizontal->maximum())));
    }
}

bool CEtikorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Ctrl on a bar keeps the bar's own page steps.
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            TurnWheel(wheel->angleDelta());
            wheel->accept();
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
