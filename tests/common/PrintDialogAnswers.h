#pragma once

#include "dialogs/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

// Fills in Qt's print dialog as a user would and presses OK, so the dialog
// hands its choices to the printer itself: pages from..to when from is
// positive, the number of copies when copies is positive. False, and the
// dialog cancelled, when one of those fields is not there.
inline bool AnswerPrintDialog(QPrintDialog& dialog, int from = 0, int to = 0, int copies = 0)
{
    if (from > 0) {
        auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* first = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* last = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
        if (!range || !first || !last) {
            dialog.reject();
            return false;
        }
        range->setChecked(true);
        first->setValue(from);
        last->setValue(to);
    }
    if (copies > 0) {
        auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        if (!count) {
            dialog.reject();
            return false;
        }
        count->setValue(copies);
    }
    dialog.accept();
    return true;
}

// Presses the preview's 打印 and answers the print dialog it opens
// (AnswerPrintDialog). False when the button, the dialog or one of its
// fields was not there.
inline bool PrintFromPreview(QDialog& preview, int from = 0, int to = 0, int copies = 0)
{
    QAction* print = nullptr;
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("打印"))
            print = action;
    }
    if (!print)
        return false;
    bool answered = false;
    const UserDialogs::PrintDialogHook before = UserDialogs::s_runPrintDialog;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        // Shown, as the user sees it: Qt's dialog takes the printer's
        // settings (a file it prints to) into its fields only then.
        dialog.show();
        answered = AnswerPrintDialog(dialog, from, to, copies);
        return dialog.result();
    };
    print->trigger();
    UserDialogs::s_runPrintDialog = before;
    return answered;
}

// Presses the cancel button of the first progress window that shows while
// it lives, as a user would; says what the window said then.
class CProgressCanceller
{
public:
    CProgressCanceller()
    {
        m_watch.setInterval(20);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (!progress || !progress->isVisible())
                    continue;
                m_label = progress->labelText();
                m_hadButton = progress->findChild<QPushButton*>() != nullptr;
                progress->cancel();
                m_watch.stop();
            }
        });
        m_watch.start();
    }

    // The window's text when it was cancelled; empty when none showed.
    [[nodiscard]] QString Label() const { return m_label; }
    [[nodiscard]] bool HadCancelButton() const { return m_hadButton; }

private:
    QTimer m_watch;
    QString m_label;
    bool m_hadButton = false;
};
