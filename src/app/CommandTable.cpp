/*
 * Creates one QAction per command on first request and keeps it for later ones, so menus and tool
 * bars share its state. An action starts disabled and becomes usable once SetHandler connects it.
 */
#include "app/CommandTable.h"

#include "app/Commands.h"
#include "app/ToolbarIcons.h"

#include <QAction>
#include <QWidget>

CCommandTable::CCommandTable(QWidget* owner) : QObject(owner), m_owner(owner) { }

QAction* CCommandTable::Action(int command, const QString& text)
{
    // The text argument counts only on the call that creates the action.
    if (QAction* existing = m_actions.value(command))
        return existing;

    const CommandRow* row = Commands::Find(command);
    const QString menuText = row ? row->MenuText() : QString();
    const QString toolTip = row ? row->ToolTip() : QString();
    // The caller's text comes first, then the row's menu text, then its tooltip.
    auto* action = new QAction(!text.isEmpty() ? text : !menuText.isEmpty() ? menuText : toolTip, m_owner);
    action->setData(command);
    if (row) {
        action->setStatusTip(row->Prompt());
        if (!toolTip.isEmpty())
            action->setToolTip(toolTip);
        action->setIcon(ToolbarIcons::Render(row->icon));
        action->setShortcuts(row->keys);
        action->setCheckable(row->Has(CommandRow::Checkable));
    }
    // Keys act anywhere in the main window, also while a document window has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    // A shortcut works only once its action belongs to a widget, even if no menu shows it.
    m_owner->addAction(action);
    m_actions.insert(command, action);
    return action;
}

void CCommandTable::SetHandler(int command, std::function<void()> handler)
{
    QAction* action = Action(command);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    action->setEnabled(true);
}

// Gives 0 for a null action or one without a number.
int CCommandTable::CommandOf(const QAction* action) { return action ? action->data().toInt() : 0; }
