/*
 * Shows warnings in a dialog and notices in the status bar, where the same text passed again
 * withdraws a notice.
 */
#include "app/MessageBoxSink.h"

#include "app/MainStatusBar.h"
#include "dialogs/UserDialogs.h"

CMessageBoxSink::CMessageBoxSink(QWidget* window, CMainStatusBar* statusBar) : m_window(window), m_statusBar(statusBar)
{
}

void CMessageBoxSink::Warning(const QString& text) { UserDialogs::ShowMessage(m_window, QMessageBox::Warning, text); }

void CMessageBoxSink::Notice(const QString& text)
{
    // The QPointer reads null once the bar is destroyed, so this test also covers notices during
    // shutdown.
    if (m_statusBar)
        m_statusBar->ShowNotice(text);
    else
        CStderrMessageSink().Notice(text);
}

void CMessageBoxSink::Withdraw(const QString& text)
{
    // Only an exact match is cleared, so withdrawing an old notice leaves a different, newer one
    // standing.
    if (m_statusBar && m_statusBar->IdleText() == text)
        m_statusBar->ClearNotice();
}
