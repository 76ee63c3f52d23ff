#include "app/CommandTable.h"

#include "app/CommandStrings.h"
#include "app/MenuLayout.h"
#include "app/ToolbarIcons.h"

#include <QAction>
#include <QWidget>

CCommandTable::CCommandTable(QWidget* owner) : QObject(owner), m_owner(owner) { }

QAction* CCommandTable::Action(int command, const QString& text)
{
    if (QAction* existing = m_actions.value(command)) {
        if (!text.isEmpty() && !m_named.contains(command)) {
            existing->setText(text);
            m_named.insert(command);
        }
        return existing;
    }
    if (!text.isEmpty())
        m_named.insert(command);

    const CommandStrings strings = CommandStrings::For(command);
    auto* action = new QAction(text.isEmpty() ? strings.toolTip : text, m_owner);
    action->setData(command);
    action->setStatusTip(strings.prompt);
    if (!strings.toolTip.isEmpty())
        action->setToolTip(strings.toolTip);
    action->setIcon(ToolbarIcons::ForCommand(command));

    QList<QKeySequence> keys;
    for (const MenuLayout::Accelerator& accelerator : MenuLayout::Accelerators()) {
        if (accelerator.command == command)
            keys.append(accelerator.keys);
    }
    action->setShortcuts(keys);
    // Keys act anywhere in the main window, also while a document window has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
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

int CCommandTable::CommandOf(const QAction* action) { return action ? action->data().toInt() : 0; }
