#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QAction;

// One QAction per command number, shared by the menus, the tool bar and the
// keys, made from the command's row (Commands.h): text, prompt, tooltip,
// keys, image. A command without a handler stays disabled.
class CCommandTable : public QObject
{
    Q_OBJECT

public:
    // The actions are children of owner, so their keys work in its windows.
    explicit CCommandTable(QWidget* owner);

    // The action of the command, made on first use. A command without a
    // row, or a row without a text, is named by the text given.
    QAction* Action(int command, const QString& text = {});

    // What the command does; the action is enabled from then on.
    void SetHandler(int command, std::function<void()> handler);

    [[nodiscard]] bool Contains(int command) const { return m_actions.contains(command); }

    // The command a menu or tool bar action stands for, 0 for none.
    [[nodiscard]] static int CommandOf(const QAction* action);

private:
    QWidget* m_owner;
    QHash<int, QAction*> m_actions;
};
