#pragma once

#include "core/MessageSink.h"

#include <QPointer>

class CMainStatusBar;
class QWidget;

// Messages in the window: warnings as message boxes over the main window,
// notices in the status bar (on standard error while there is none).
class CMessageBoxSink final : public CMessageSink
{
public:
    CMessageBoxSink(QWidget* window, CMainStatusBar* statusBar);

    void Warning(const QString& text) override;
    void Notice(const QString& text) override;
    void Withdraw(const QString& text) override;

private:
    QPointer<QWidget> m_window;
    QPointer<CMainStatusBar> m_statusBar;
};
