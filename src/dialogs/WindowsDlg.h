#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

// The main window's "windows" dialog: lists the documents' windows, activates
// one or closes several.
class CWindowsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CWindowsDlg(QMdiArea* area, QWidget* parent = nullptr);

    // The title shown for a window: Qt's "[*]" placeholder resolved as its
    // own title bar does.
    [[nodiscard]] static QString DisplayTitle(const QWidget* window);

private:
    void FillList();
    void UpdateButtons();
    void ActivateItem(QListWidgetItem* item);
    void CloseSelected();
    [[nodiscard]] QMdiSubWindow* WindowAt(int row) const;

    QPointer<QMdiArea> m_area;
    // Row i of the list shows m_windows[i]; QPointer because windows may close
    // behind the dialog's back.
    QList<QPointer<QMdiSubWindow>> m_windows;
    QListWidget* m_list = nullptr;
    QPushButton* m_activate = nullptr;
    QPushButton* m_closeWindows = nullptr;
};
