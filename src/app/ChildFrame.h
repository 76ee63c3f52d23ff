#pragma once

#include <QMdiSubWindow>

class CEtikorDoc;
class CEtikorView;

// A document window: one view of a document inside the main window's tabs.
// A document may have several; the last one to close closes the document.
class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit CChildFrame(CEtikorDoc* document, QWidget* parent = nullptr);

    [[nodiscard]] CEtikorDoc* GetDocument() const { return m_document; }
    [[nodiscard]] CEtikorView* GetView() const { return m_view; }

Q_SIGNALS:
    // The window has accepted its close; it is deleted later.
    void Closed(QObject* frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CEtikorDoc* m_document;
    CEtikorView* m_view;
};
