#include "app/DocumentTabs.h"

#include "app/DocumentWindows.h"
#include "core/Mnemonic.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

CDocumentTabs::CDocumentTabs(QMdiArea* area) : QObject(area), m_area(area), m_button(new QToolButton(area))
{
    m_button->setObjectName(QStringLiteral("documentList"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setAutoRaise(true);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setToolTip(tr("打开的文档"));
    auto* documentList = new QMenu(m_button);
    connect(documentList, &QMenu::aboutToShow, this, [this, documentList] {
        documentList->clear();
        for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder))
            CDocumentWindows::AddWindowItem(documentList, m_area, window, Mnemonic::Escaped(window->windowTitle()));
    });
    m_button->setMenu(documentList);
    // Qt opens it from the button's left edge, past the window's right one.
    documentList->installEventFilter(this);
    m_button->hide();
    m_area->installEventFilter(this);
}

void CDocumentTabs::Update(bool documentOpen)
{
    m_button->setVisible(documentOpen);
    m_button->raise();
    // The tab bar lays itself out after this; place the button then.
    QTimer::singleShot(0, this, &CDocumentTabs::Place);
}

void CDocumentTabs::Place()
{
    auto* tabs = m_area->findChild<QTabBar*>();
    if (!tabs)
        return;
    // Placing runs on every layout request of the area, so it changes only
    // what differs: a tab bar told anything, even what it has, lays itself
    // out again, which would call this again, for ever.
    //
    // Tabs carry no document icons, and are as wide as their names. Closing
    // the current tab goes back to the one used before it, and only the
    // current tab shows its close button, as in the tabbed programs users know.
    if (tabs->selectionBehaviorOnRemove() != QTabBar::SelectPreviousTab)
        tabs->setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    if (tabs->expanding())
        tabs->setExpanding(false);
    if (tabs->elideMode() != Qt::ElideMiddle)
        tabs->setElideMode(Qt::ElideMiddle);
    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->tabIcon(i).isNull())
            tabs->setTabIcon(i, QIcon());
        if (i < windows.size()) {
            const QString text = Mnemonic::Escaped(windows[i]->windowTitle());
            if (tabs->tabText(i) != text)
                tabs->setTabText(i, text);
        }
        for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            QWidget* close = tabs->tabButton(i, side);
            if (close && close->isVisibleTo(tabs) != (i == tabs->currentIndex()))
                close->setVisible(i == tabs->currentIndex());
        }
    }
    if (!m_watchedTabs) {
        m_watchedTabs = tabs;
        connect(tabs, &QTabBar::currentChanged, this, &CDocumentTabs::Place);
    }
    if (!m_button->isVisibleTo(m_area->window()))
        return;
    const int side = std::max(tabs->height(), 16);
    const QRect place(m_area->width() - side, tabs->y(), side, side);
    if (m_button->geometry() != place) {
        m_button->setGeometry(place);
        m_button->raise();
    }
    const int tabsWidth = std::max(0, m_area->width() - side);
    if (tabs->maximumWidth() != tabsWidth)
        tabs->setMaximumWidth(tabsWidth);
}

bool CDocumentTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button->menu() && event->type() == QEvent::Show) {
        // Right-aligned under the button, and within the screen.
        QMenu* menu = m_button->menu();
        QPoint at = m_button->mapToGlobal(QPoint(m_button->width() - menu->width(), m_button->height()));
        if (const QScreen* screen = m_button->screen()) {
            const QRect available = screen->availableGeometry();
            at.setX(std::clamp(at.x(), available.left(),
                               std::max(available.left(), available.right() + 1 - menu->width())));
            if (at.y() + menu->height() > available.bottom() + 1)
                at.setY(std::max(available.top(), m_button->mapToGlobal(QPoint(0, 0)).y() - menu->height()));
        }
        menu->move(at);
    }
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        Place();
    return QObject::eventFilter(watched, event);
}
