#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class QAction;

// One QAction per command number, shared by the menus, the tool bar and the
// keys, with the command's prompt, tooltip and accelerators. A command
// without a handler stays disabled.
class CCommandTable : public QObject
{
    Q_OBJECT

public:
    // The actions are children of owner, so their keys work in its windows.
    explicit CCommandTable(QWidget* owner);

    // The action of the command, made on first use. The first text given
    // names it; until then it is named by its tooltip.
    QAction* Action(int command, const QString& text = {});

    // What the command does; the action is enabled from then on.
    void SetHandler(int command, std::function<void()> handler);

    [[nodiscard]] bool Contains(int command) const { return m_actions.contains(command); }

    // The command a menu or tool bar action stands for, 0 for none.
    [[nodiscard]] static int CommandOf(const QAction* action);

private:
    QWidget* m_owner;
    QHash<int, QAction*> m_actions;
    QSet<int> m_named;
};
