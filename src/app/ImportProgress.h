#pragma once

#include "labels/EtikorDoc.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class CMainStatusBar;
class QAction;
class QMainWindow;
class QProgressBar;
class QPushButton;

// Shows a long import's progress in the status bar with a button to cancel
// it, and keeps the window responsive meanwhile. Short imports show nothing.
// While the bar shows, the rest of the window takes no input, so nothing
// can close the document being filled.
class CImportProgress : public QObject
{
    Q_OBJECT

public:
    // How long an import runs before its progress shows.
    static int s_showAfterMs;
    // How often the window is brought up to date while it shows.
    static constexpr int kUpdateEveryMs = 50;

    CImportProgress(QMainWindow* frame, CMainStatusBar* statusBar);
    ~CImportProgress() override;

    // What the documents call while they import.
    [[nodiscard]] CEtikorDoc::ImportProgress Callback();

    // One import, from construction to destruction.
    class Scope
    {
    public:
        explicit Scope(CImportProgress& progress) : m_progress(progress) { m_progress.Begin(); }
        ~Scope() { m_progress.End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CImportProgress& m_progress;
    };

    [[nodiscard]] QPushButton* CancelButton() const { return m_cancel; }
    // An import is under way: nothing else may start one or close a document.
    [[nodiscard]] bool IsRunning() const { return m_running; }
    void Cancel() { m_cancelled = true; }
    [[nodiscard]] bool IsShowing() const { return m_showing; }

Q_SIGNALS:
    // The bar has just appeared.
    void Shown();

private:
    void Begin();
    void End();
    bool OnProgress(std::uint64_t done, std::uint64_t total);
    void Show();

    QMainWindow* m_frame;
    QPointer<CMainStatusBar> m_statusBar;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QElapsedTimer m_started;
    QElapsedTimer m_lastUpdate;
    QList<QPointer<QAction>> m_disabledActions;
    bool m_running = false;
    bool m_showing = false;
    bool m_cancelled = false;
};
