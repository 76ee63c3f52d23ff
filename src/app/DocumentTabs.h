#pragma once

#include <QObject>

class QMdiArea;
class QTabBar;
class QToolButton;

// The look of the document tabs: as wide as their names, without icons,
// and at their right end a button that lists the open documents, shown
// while there are any.
class CDocumentTabs : public QObject
{
    Q_OBJECT

public:
    // A child of the area, as its button is.
    explicit CDocumentTabs(QMdiArea* area);

    // Shows the button while a document is open.
    void Update(bool documentOpen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabBar* m_watchedTabs = nullptr;
    void Place();

    QMdiArea* m_area;
    QToolButton* m_button;
};
