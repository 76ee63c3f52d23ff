#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The menus as data: what the main window builds its menu bar from. Two
// layouts: one while no document window is open, one while a document
// window is active.
struct MenuItem
{
    enum class Kind { Command, Separator, Popup };

    Kind kind = Kind::Command;
    int command = 0;
    QString text;
    QList<MenuItem> items; // of a popup

    static MenuItem Command(int command, const QString& text) { return {Kind::Command, command, text, {}}; }
    static MenuItem Separator() { return {Kind::Separator, 0, {}, {}}; }
    static MenuItem Popup(const QString& text, QList<MenuItem> items)
    {
        return {Kind::Popup, 0, text, std::move(items)};
    }
};

namespace MenuLayout {

// The menu bar while no document window is open.
[[nodiscard]] const QList<MenuItem>& NoDocument();
// The menu bar while a document window is active.
[[nodiscard]] const QList<MenuItem>& Document();

// The greyed item the recent-file list replaces, and the item the list of
// bars replaces.
static inline const QString kBarsPlaceholder = QStringLiteral("<占位符>");

struct Accelerator
{
    QKeySequence keys;
    int command;
};
// The keys that work in every window, whatever menu is shown.
[[nodiscard]] const QList<Accelerator>& Accelerators();

} // namespace MenuLayout
