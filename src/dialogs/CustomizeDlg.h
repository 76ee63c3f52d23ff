#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QMainWindow;

// The "customise" dialog: which tool bars and whether the status bar show,
// and a reset to the frame's first arrangement. Modeless; deletes itself on
// close.
class CCustomizeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CCustomizeDlg(QMainWindow* frame, QWidget* parent = nullptr);

    // Every tool bar shown with all its actions, docked at the top in its
    // creation order, and the status bar shown.
    void ResetAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bar
    {
        QPointer<QWidget> widget;
        QCheckBox* box = nullptr;
    };

    void AddBar(QWidget* bar, const QString& text);
    void SyncBox(const QWidget* bar);

    QPointer<QMainWindow> m_frame;
    // The frame's tool bars in creation order, then the status bar.
    QList<Bar> m_bars;
};
