#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The application's look: a Qt style and a palette, chosen by the appearance
// commands of the View menu and kept in the profile as "ApplicationLook" of
// the section "Workspace". It works on the store CSettingsAccessor gives at
// the time of each call.
//
// Commands 211..214 and any number outside 205..219 are not looks of their
// own: they show the Office 2007 look in its current tint, and the number
// itself is kept and stored unchanged, so a profile written by another
// version survives a start.
class CAppearance : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSection = QStringLiteral("Workspace");
    static inline const QString kKey = QStringLiteral("ApplicationLook");

    enum Command : int {
        Windows2000 = 205,
        OfficeXP = 206,
        WindowsXP = 207,
        Office2003 = 208,
        VisualStudio2005 = 209,
        VisualStudio2008 = 210,
        Office2007Blue = 215,
        Office2007Black = 216,
        Office2007Silver = 217,
        Office2007Aqua = 218,
        Windows7 = 219,
    };
    static constexpr int kDefault = VisualStudio2008;

    static inline const QString kOffice2007Menu = QStringLiteral("Office 2007(&7)");

    // One menu item. submenu is the text of the submenu that holds it, empty
    // for an item of the menu itself; items of one submenu follow each other.
    struct MenuEntry
    {
        int command;
        QString text;
        QString submenu;
        bool operator==(const MenuEntry&) const = default;
    };
    // In menu order. Windows 7 (219) has no item.
    [[nodiscard]] static const QList<MenuEntry>& MenuEntries();

    explicit CAppearance(QObject* parent = nullptr);

    // The stored command, kDefault when there is none.
    [[nodiscard]] static int ReadStored();

    // Shows the look of the command in every window and stores the command.
    // Needs a QApplication. Emits Changed(id) before the wait cursor goes.
    void Apply(int id);

    // The command last given to Apply(), kDefault before the first one.
    [[nodiscard]] int Current() const { return m_current; }
    // The radio mark of a menu item.
    [[nodiscard]] bool IsChecked(int command) const { return command == m_current; }

Q_SIGNALS:
    void Changed(int id);

private:
    int m_current = kDefault;
    // The Office 2007 tint the numbers without a look of their own show.
    int m_office2007Tint = Office2007Blue;
};
