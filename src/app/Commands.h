#pragma once

#include "app/ToolbarIcons.h"

#include <QKeySequence>
#include <QList>
#include <QString>

class CMainFrame;

// The menus of the main window. Bar holds the top-level menus.
enum class MenuId { None, Bar, File, Edit, Settings, View, Bars, Looks, Window, Help };

// One command, or one submenu: everything the menus, the tool bar, the keys
// and the status bar show of it, and what it does. The table's order is
// the menus' order.
struct CommandRow
{
    enum Flag : int {
        DocumentOnly = 1,  // in the menus of a document window only
        NeedsDocument = 2, // greyed while no document window is active
        Checkable = 4,
    };

    int id = 0;                   // the command's number (CommandIds.h); 0 for a submenu
    MenuId menu = MenuId::None;   // the menu its item sits in; None for keys only
    int group = 0;                // a separator lies between groups of one menu
    const char* text = nullptr;   // the menu text with its & mnemonic, untranslated
    MenuId opens = MenuId::None;  // a submenu row: the menu it opens
    const char* prompt = nullptr; // on the status bar while the item is under the mouse
    const char* toolTip = nullptr;
    QList<QKeySequence> keys; // the first is shown in the menu
    int toolBar = 0;          // place on the standard tool bar, tens are groups; 0 for none
    ToolbarIcons::Drawing icon = nullptr;
    void (*handler)(CMainFrame&) = nullptr; // none: the command stays greyed
    int flags = 0;
    int count = 1; // the row numbers id .. id + count - 1 (the recent files)

    [[nodiscard]] bool Has(Flag flag) const { return (flags & flag) != 0; }
    // Translated; the menu text carries the first key after a tab.
    [[nodiscard]] QString MenuText() const;
    [[nodiscard]] QString Prompt() const;
    [[nodiscard]] QString ToolTip() const;
};

namespace Commands {

// Translations of the table's texts are found under this context.
inline constexpr char kContext[] = "Commands";

[[nodiscard]] const QList<CommandRow>& Rows();
// The command's row, nullptr for a number no row holds.
[[nodiscard]] const CommandRow* Find(int command);

} // namespace Commands
