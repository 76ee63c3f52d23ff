#include "app/EtikorView.h"

#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "render/SheetGeometry.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

CEtikorView::CEtikorView(CEtikorDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_contextMenu(new QMenu(QStringLiteral("编辑"), this))
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(palette);

    // Nothing handles these yet: they are shown, disabled.
    for (const QString& text :
         {QStringLiteral("剪切(&T)\tCtrl+X"), QStringLiteral("复制(&C)\tCtrl+C"), QStringLiteral("粘贴(&P)\tCtrl+V")}) {
        QAction* action = m_contextMenu->addAction(text);
        action->setEnabled(false);
    }

    if (m_document) {
        connect(m_document, &CEtikorDoc::LabelsChanged, this, [this] {
            OnPrepareDC();
            viewport()->update();
        });
    }
    OnPrepareDC();
}

std::int64_t CEtikorView::ScrollPositionY() const
{
    const QScrollBar* bar = verticalScrollBar();
    if (m_barScale == 1.0)
        return bar->value();
    const std::int64_t range = std::max<std::int64_t>(0, m_extentHeight - viewport()->height());
    if (bar->value() >= bar->maximum())
        return range;
    return std::min(range, std::int64_t(std::llround(bar->value() * m_barScale)));
}

void CEtikorView::OnPrepareDC()
{
    const SheetScale scale = SheetScale::ForDpi(viewport()->logicalDpiX(), viewport()->logicalDpiY());

    const std::uint32_t pages = m_document ? m_document->m_nPages : 0;
    m_extentWidth = ::ScrollExtentWidth(ReadLayoutFloat(LayoutKeys::kPageCx), scale);
    m_extentHeight = ::ScrollExtentHeight(pages, ReadLayoutFloat(LayoutKeys::kPageCy), scale);

    // A page step of a tenth of the extent, a line step of a tenth of that.
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_extentWidth - viewport()->width()));
    horizontal->setPageStep(std::max(1, m_extentWidth / 10));
    horizontal->setSingleStep(std::max(1, m_extentWidth / 100));

    QScrollBar* vertical = verticalScrollBar();
    const std::int64_t range = std::max<std::int64_t>(0, m_extentHeight - viewport()->height());
    m_barScale = range > kMaxScrollBarRange ? double(range) / kMaxScrollBarRange : 1.0;
    vertical->setRange(0, int(range > kMaxScrollBarRange ? kMaxScrollBarRange : range));
    const double pageStep = double(m_extentHeight / 10) / m_barScale;
    vertical->setPageStep(std::max(1, int(std::min(pageStep, double(kMaxScrollBarRange)))));
    vertical->setSingleStep(std::max(1, vertical->pageStep() / 10));
}

void CEtikorView::paintEvent(QPaintEvent*)
{
    OnPrepareDC();
    if (!m_document)
        return;
    QPainter painter(viewport());
    const CSheetPainter sheets(*m_document);
    sheets.PaintScreen(painter, horizontalScrollBar()->value(), ScrollPositionY(), viewport()->height());
    // Told when what is in view changes, not at every repaint.
    const QString notice = sheets.BarcodeFailures().Message();
    if (notice != m_barcodeNotice) {
        if (!m_barcodeNotice.isEmpty())
            Messages::Withdraw(m_barcodeNotice);
        m_barcodeNotice = notice;
        if (!notice.isEmpty())
            Messages::Notice(notice);
    }
}

void CEtikorView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    OnPrepareDC();
}

void CEtikorView::scrollContentsBy(int, int) { viewport()->update(); }

void CEtikorView::contextMenuEvent(QContextMenuEvent* event) { m_contextMenu->popup(event->globalPos()); }
