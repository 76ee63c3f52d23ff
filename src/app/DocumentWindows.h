#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class CChildFrame;
class CDocManager;
class CEtikorDoc;
class CEtikorView;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The document windows in the main window's tabs, by document: a window for
// every document the document manager adds, the titles numbered while a
// document has several windows, and the document closed with its last one.
class CDocumentWindows : public QObject
{
    Q_OBJECT

public:
    CDocumentWindows(CDocManager* documents, QMdiArea* area, QObject* parent = nullptr);

    // The window the commands act on, even while the main window itself is
    // not the active window; nullptr when none is open.
    [[nodiscard]] CChildFrame* ActiveChild() const;
    [[nodiscard]] CEtikorView* ActiveView() const;
    [[nodiscard]] CEtikorDoc* ActiveDocument() const;
    // In the order they were opened.
    [[nodiscard]] QList<CChildFrame*> ChildFrames() const;

    // Another window on the document, made the active one.
    CChildFrame* AddChildFrame(CEtikorDoc* document);
    // Closes every window of the document, and so the document.
    void CloseDocument(CEtikorDoc* document);

    // An item for a window of the area, ticked while it is the current one;
    // choosing it activates the window, if it is still there by then.
    // The area's current window; before the main window is first shown,
    // the last one activated, whose tab is current.
    [[nodiscard]] static QMdiSubWindow* CurrentWindow(const QMdiArea* area);
    static QAction* AddWindowItem(QMenu* menu, QMdiArea* area, QMdiSubWindow* window, const QString& text);

    // The main window is going: windows that go from now on update no
    // titles and no menus.
    void SetClosing() { m_closing = true; }

Q_SIGNALS:
    // Another window became the active one, or a window's title changed.
    void ActiveChildChanged();

private:
    void OnDocumentAdded(CEtikorDoc* document);
    void OnDocumentReopened(CEtikorDoc* document);
    void OnChildClosed(QObject* frame);
    void OnChildDestroyed(QObject* frame);
    void ForgetChild(QObject* frame, bool stillAlive);
    void UpdateFrameTitles(CEtikorDoc* document);

    CDocManager* m_documents;
    QPointer<QMdiArea> m_area;
    // Document windows by document, in the order they were opened. The
    // QObject side is kept apart: a window being destroyed is only compared
    // by it, never cast.
    struct FrameEntry
    {
        QObject* object;
        CChildFrame* frame;
    };
    QHash<CEtikorDoc*, QList<FrameEntry>> m_frames;
    QHash<QObject*, CEtikorDoc*> m_documentOfFrame;
    bool m_closing = false;
};
