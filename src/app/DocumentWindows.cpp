/*
 * Keeps two tables in step, windows by document and document by window, and ends a document when
 * its last window goes. The document manager's signals bring documents in, and AddChildFrame
 * enters a window in both tables. A window's Closed or destroyed signal takes it out again through
 * ForgetChild. Changes of window or title are announced through ActiveChildChanged, which carries
 * no argument, so receivers ask ActiveChild and its companions for the present state.
 */
#include "app/DocumentWindows.h"

#include "app/ChildFrame.h"
#include "labels/EtikorDoc.h"
#include "session/DocManager.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>

CDocumentWindows::CDocumentWindows(CDocManager* documents, QMdiArea* area, QObject* parent)
    : QObject(parent), m_documents(documents), m_area(area)
{
    connect(m_area, &QMdiArea::subWindowActivated, this, &CDocumentWindows::ActiveChildChanged);
    connect(m_documents, &CDocManager::DocumentAdded, this, &CDocumentWindows::OnDocumentAdded);
    connect(m_documents, &CDocManager::DocumentReopened, this, &CDocumentWindows::OnDocumentReopened);
}

CChildFrame* CDocumentWindows::ActiveChild() const
{
    // The area pointer turns null when the area is destroyed, and CurrentWindow dereferences what
    // it gets, so the test must come first.
    return m_area ? qobject_cast<CChildFrame*>(CurrentWindow(m_area)) : nullptr;
}

QMdiSubWindow* CDocumentWindows::CurrentWindow(const QMdiArea* area)
{
    QMdiSubWindow* current = area->currentSubWindow();
    if (!current) {
        // A window added before the main window was first shown is not
        // current afterwards, though its tab is: the last one activated is.
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!history.isEmpty())
            current = history.constLast();
    }
    return current;
}

CEtikorView* CDocumentWindows::ActiveView() const
{
    const CChildFrame* child = ActiveChild();
    return child ? child->GetView() : nullptr;
}

CEtikorDoc* CDocumentWindows::ActiveDocument() const
{
    const CChildFrame* child = ActiveChild();
    return child ? child->GetDocument() : nullptr;
}

QList<CChildFrame*> CDocumentWindows::ChildFrames() const
{
    QList<CChildFrame*> frames;
    if (!m_area)
        return frames;
    for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = qobject_cast<CChildFrame*>(window))
            frames.append(child);
    }
    return frames;
}

QAction* CDocumentWindows::AddWindowItem(QMenu* menu, QMdiArea* area, QMdiSubWindow* window, const QString& text)
{
    QAction* item = menu->addAction(text);
    item->setCheckable(true);
    // The tick is taken once, when the item is made; it does not follow later activations.
    item->setChecked(window == CurrentWindow(area));
    connect(item, &QAction::triggered, area, [area, target = QPointer<QMdiSubWindow>(window)] {
        if (target)
            area->setActiveSubWindow(target);
    });
    return item;
}

void CDocumentWindows::CloseDocument(CEtikorDoc* document)
{
    // The loop runs over a copy of the list, because ForgetChild shrinks or removes the stored one
    // as windows close.
    for (const FrameEntry& entry : m_frames.value(document))
        entry.frame->close();
}

void CDocumentWindows::OnDocumentAdded(CEtikorDoc* document)
{
    connect(document, &CEtikorDoc::TitleChanged, this, [this, document] { UpdateFrameTitles(document); });
    AddChildFrame(document);
}

void CDocumentWindows::OnDocumentReopened(CEtikorDoc* document)
{
    // Of several windows on the document, the one opened first comes forward.
    const QList<FrameEntry> frames = m_frames.value(document);
    if (!frames.isEmpty())
        m_area->setActiveSubWindow(frames.constFirst().frame);
}

CChildFrame* CDocumentWindows::AddChildFrame(CEtikorDoc* document)
{
    auto* frame = new CChildFrame(document);
    // Both tables are filled before the titles are set below, since UpdateFrameTitles finds the
    // windows through m_frames.
    m_frames[document].append(FrameEntry{frame, frame});
    m_documentOfFrame.insert(frame, document);
    connect(frame, &QObject::destroyed, this, &CDocumentWindows::OnChildDestroyed);
    // A closed window is gone for the document at once, not only when Qt
    // deletes it later: a file opened again right away gets a new window.
    connect(frame, &CChildFrame::Closed, this, &CDocumentWindows::OnChildClosed);
    m_area->addSubWindow(frame);
    UpdateFrameTitles(document);
    frame->showMaximized();
    m_area->setActiveSubWindow(frame);
    return frame;
}

void CDocumentWindows::OnChildClosed(QObject* frame) { ForgetChild(frame, true); }

void CDocumentWindows::OnChildDestroyed(QObject* frame) { ForgetChild(frame, false); }

void CDocumentWindows::ForgetChild(QObject* frame, bool stillAlive)
{
    // Taking the entry out makes a second call harmless: a window that was closed and is later
    // destroyed finds no document and stops here.
    CEtikorDoc* document = m_documentOfFrame.take(frame);
    if (!document || !m_frames.contains(document))
        return;
    // This refers into the table, so it must not be used once the document's entry is removed
    // below.
    QList<FrameEntry>& frames = m_frames[document];
    frames.removeIf([frame](const FrameEntry& entry) { return entry.object == frame; });
    if (frames.isEmpty()) {
        // The last window of a document closes it, without asking: it is never saved.
        m_frames.remove(document);
        // The view lives until its window is deleted; the document must outlive it.
        m_documents->ReleaseDocument(document);
        if (stillAlive)
            connect(frame, &QObject::destroyed, document, &QObject::deleteLater);
        else
            document->deleteLater();
    } else if (!m_closing) {
        // Those left are renumbered: of windows 1, 2 and 3, closing 2 turns 3 into 2.
        UpdateFrameTitles(document);
    }
    if (!m_closing)
        Q_EMIT ActiveChildChanged();
}

void CDocumentWindows::UpdateFrameTitles(CEtikorDoc* document)
{
    const QList<FrameEntry> frames = m_frames.value(document);
    int number = 0;
    for (const FrameEntry& entry : frames) {
        ++number;
        // The number is the place in the opening order, not kept with the window: a lone window
        // shows "A", and a second one makes them "A:1" and "A:2".
        entry.frame->setWindowTitle(frames.size() == 1 ? document->GetTitle()
                                                       : QStringLiteral("%1:%2").arg(document->GetTitle()).arg(number));
    }
    Q_EMIT ActiveChildChanged();
}
