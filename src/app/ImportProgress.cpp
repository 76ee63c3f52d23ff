/*
 * Feeds one import's progress into the status bar and carries the user's cancellation back to the
 * import. Scope marks the run: it calls Begin() and End(), and between them the function from
 * Callback() leads each report to OnProgress(). That method stays quiet until s_showAfterMs has
 * passed, then calls Show() once and later redraws at intervals. Its return value is the answer to
 * the import: true to go on, false to stop. End() undoes what Show() did to the window.
 */
#include "app/ImportProgress.h"

#include "app/MainStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

int CImportProgress::s_showAfterMs = 400;

CImportProgress::CImportProgress(QMainWindow* frame, CMainStatusBar* statusBar)
    : QObject(frame), m_frame(frame), m_statusBar(statusBar), m_bar(new QProgressBar(statusBar)),
      m_cancel(new QPushButton(tr("取消导入"), statusBar))
{
    m_bar->setObjectName(QStringLiteral("importProgress"));
    m_bar->setRange(0, 1000);
    m_bar->setMaximumWidth(240);
    m_bar->setTextVisible(true);
    m_bar->setFormat(tr("正在导入 %p%"));
    m_cancel->setObjectName(QStringLiteral("cancelImport"));
    statusBar->addPermanentWidget(m_bar);
    statusBar->addPermanentWidget(m_cancel);
    m_bar->hide();
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

CImportProgress::~CImportProgress() = default;

// The guard lets the returned function outlive this object: once the object is gone, reports are
// answered with true and the import goes on.
CEtikorDoc::ImportProgress CImportProgress::Callback()
{
    return [guard = QPointer<CImportProgress>(this)](std::uint64_t done, std::uint64_t total) {
        return guard ? guard->OnProgress(done, total) : true;
    };
}

void CImportProgress::Begin()
{
    m_running = true;
    m_cancelled = false;
    m_started.start();
}

// A short import never called Show(), so there is nothing to undo. Past that check the cursor
// override is popped exactly once for the one pushed in Show().
void CImportProgress::End()
{
    m_running = false;
    if (!m_showing)
        return;
    m_showing = false;
    m_bar->hide();
    m_cancel->hide();
    for (QWidget* part : m_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part != m_statusBar)
            part->setEnabled(true);
    }
    for (const QPointer<QAction>& action : std::as_const(m_disabledActions)) {
        if (action)
            action->setEnabled(true);
    }
    m_disabledActions.clear();
    QApplication::restoreOverrideCursor();
}

bool CImportProgress::OnProgress(std::uint64_t done, std::uint64_t total)
{
    // Imports outside a scope (scripts, tests) run on without a word.
    if (!m_running || !m_statusBar)
        return true;
    if (!m_showing) {
        if (m_started.elapsed() < s_showAfterMs)
            return true;
        Show();
    } else if (m_lastUpdate.elapsed() < kUpdateEveryMs) {
        // Between redraws only the flag is read, so frequent reports cost little.
        return !m_cancelled;
    }
    // The bar counts in thousandths: 250 done of 2000 gives 125, shown as 12%. A total of 0 leaves
    // it at 0, and a done beyond total is held at 1000.
    m_bar->setValue(total > 0 ? int(std::min<std::uint64_t>(1000, done * 1000 / total)) : 0);
    m_lastUpdate.start();
    // Delivers the click on the cancel button, so the flag must be read after this call, not
    // before.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void CImportProgress::Show()
{
    m_showing = true;
    // Everything but the status bar waits for the import.
    for (QWidget* part : m_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part != m_statusBar)
            part->setEnabled(false);
    }
    // The keys too: they belong to the window itself.
    for (QAction* action : m_frame->actions()) {
        // Only actions that were enabled are remembered, so End() does not switch on a command
        // that was already off.
        if (action->isEnabled()) {
            action->setEnabled(false);
            m_disabledActions.append(action);
        }
    }
    m_bar->setValue(0);
    m_bar->show();
    m_cancel->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_lastUpdate.start();
    Q_EMIT Shown();
}
