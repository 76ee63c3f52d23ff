/*
 * Gives the window its view and announces an accepted close, while Qt deletes the window later
 * because of WA_DeleteOnClose.
 */
#include "app/ChildFrame.h"

#include "app/EtikorView.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CEtikorDoc* document, QWidget* parent)
    : QMdiSubWindow(parent), m_document(document), m_view(new CEtikorView(document, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_view);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The base class goes first, since it settles whether the event is accepted.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT Closed(this);
}
