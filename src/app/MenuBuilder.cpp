/*
 * Turns the command rows into a tool bar and two complete sets of menus, with and without a
 * document, and swaps the sets on the menu bar. The bars share the actions of one command table,
 * so a text, mark or enabled state set on an action shows wherever it appears. The recent-file
 * items, appearance items and tool bar have to be made before BuildMenus(), because filling the
 * menus inserts them as they are at that moment. Once built, only the window menu gets new items,
 * each time it opens.
 */
#include "app/MenuBuilder.h"

#include "app/Appearance.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/DocumentWindows.h"
#include "core/Mnemonic.h"
#include "labels/QuoteStyle.h"
#include "session/RecentFileList.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

CMenuBuilder::CMenuBuilder(CCommandTable& commands, CRecentFileList& recentFiles, CAppearance& appearance,
                           QMainWindow* window)
    : QObject(window), m_commands(commands), m_recentFiles(recentFiles), m_appearance(appearance), m_window(window)
{
}

void CMenuBuilder::CreateRecentFileItems()
{
    for (int i = 0; i < CRecentFileList::kMaxEntries; ++i) {
        QAction* item = m_commands.Action(CommandId::FileMruFirst + i, CRecentFileList::Placeholder());
        // The index is captured by value: the action with id FileMruFirst + 2 reports 2, the entry
        // whose text UpdateRecentFileItems() gave it.
        connect(item, &QAction::triggered, this, [this, i] { Q_EMIT RecentFileChosen(i); });
        m_recentFileActions.append(item);
    }
    UpdateRecentFileItems();
}

void CMenuBuilder::CreateAppearanceItems()
{
    auto* looks = new QActionGroup(this);
    looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries()) {
        QAction* item = m_commands.Action(entry.command, entry.text);
        item->setCheckable(true);
        looks->addAction(item);
        // Kept in the order of MenuEntries(), because FillLooksMenu() uses one index for both
        // lists.
        m_appearanceActions.append(item);
    }
    connect(&m_appearance, &CAppearance::Changed, this, &CMenuBuilder::UpdateAppearanceMarks);
}

QToolBar* CMenuBuilder::CreateToolBar()
{
    m_toolBar = new QToolBar(tr("标准"), m_window);
    m_toolBar->setObjectName(QString::number(CommandId::ViewToolbar));
    m_toolBar->setIconSize(QSize(16, 16));
    QList<const CommandRow*> buttons;
    for (const CommandRow& row : Commands::Rows()) {
        if (row.toolBar > 0)
            buttons.append(&row);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](const CommandRow* a, const CommandRow* b) { return a->toolBar < b->toolBar; });
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The toolBar number divided by ten is the button's group: 11 and 14 both give 1 and stand
        // together, while 21 gives 2 and gets a separator before it.
        if (i > 0 && buttons[i]->toolBar / 10 != buttons[i - 1]->toolBar / 10)
            m_toolBar->addSeparator();
        m_toolBar->addAction(m_commands.Action(buttons[i]->id));
    }

    // The customise button at the end of the bar.
    QAction* customizeCommand = m_commands.Action(CommandId::Customize);
    auto* customize = new QToolButton(m_toolBar);
    customize->setObjectName(QString::number(CommandId::Customize));
    customize->setArrowType(Qt::DownArrow);
    customize->setAutoRaise(true);
    customize->setPopupMode(QToolButton::InstantPopup);
    customize->setToolTip(customizeCommand->text());
    auto* menu = new QMenu(customize);
    menu->addAction(customizeCommand);
    customize->setMenu(menu);
    m_toolBar->addWidget(customize);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    return m_toolBar;
}

void CMenuBuilder::BuildMenus(QMdiArea* area)
{
    m_area = area;
    m_noDocumentMenus = MenusFor(false);
    m_documentMenus = MenusFor(true);
}

// A row that opens a menu shows only if some row of that menu does, which is found by recursion,
// so the rows must not nest in a circle. The bars and looks menus count as filled without a
// search, because FillMenu() also draws on the tool bar's toggle action and the appearance
// entries.
bool CMenuBuilder::Shows(const CommandRow& row, bool document)
{
    if (row.Has(CommandRow::DocumentOnly) && !document)
        return false;
    if (row.opens == MenuId::None || row.opens == MenuId::Bars || row.opens == MenuId::Looks)
        return true;
    // A submenu without an item in this bar is left out.
    const QList<CommandRow>& rows = Commands::Rows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const CommandRow& item) { return item.menu == row.opens && Shows(item, document); });
}

QList<QMenu*> CMenuBuilder::MenusFor(bool document)
{
    QList<QMenu*> menus;
    for (const CommandRow& row : Commands::Rows()) {
        if (row.menu != MenuId::Bar || !Shows(row, document))
            continue;
        auto* menu = new QMenu(row.MenuText(), m_window);
        const int itemsBefore = FillMenu(menu, row.opens, document);
        if (row.opens == MenuId::Window) {
            // The list of document windows and the later groups follow the first group.
            connect(menu, &QMenu::aboutToShow, this, [this, menu, itemsBefore] { FillWindowMenu(menu, itemsBefore); });
        }
        menus.append(menu);
    }
    return menus;
}

// Adds the rows of one menu in list order and calls itself for submenus. Rows of a group need to
// stand next to each other, and a group number must not be 0, which here means that no row has
// been added yet. The result counts rows, not separators; MenusFor() uses it as an action index
// only for the window menu, which stops after its first group and so has no separators.
int CMenuBuilder::FillMenu(QMenu* menu, MenuId id, bool document)
{
    if (id == MenuId::Looks) {
        FillLooksMenu(menu);
        return 0;
    }
    if (id == MenuId::Bars) {
        menu->addAction(m_toolBar->toggleViewAction());
        menu->addSeparator();
    }
    int group = 0;
    int itemsBefore = 0; // the window menu's first group
    for (const CommandRow& row : Commands::Rows()) {
        if (row.menu != id || !Shows(row, document))
            continue;
        if (id == MenuId::Window && group != 0 && row.group != group)
            break;
        if (group != 0 && row.group != group)
            menu->addSeparator();
        group = row.group;
        if (row.opens != MenuId::None) {
            FillMenu(menu->addMenu(row.MenuText()), row.opens, document);
        } else if (row.count > 1) {
            menu->addActions(m_recentFileActions);
        } else {
            menu->addAction(m_commands.Action(row.id));
            // Another running Etikor may have changed the stored style.
            if (row.id == CommandId::StandardQuotes)
                connect(menu, &QMenu::aboutToShow, this, &CMenuBuilder::UpdateQuoteStyleMark);
        }
        ++itemsBefore;
    }
    return itemsBefore;
}

void CMenuBuilder::FillLooksMenu(QMenu* menu)
{
    // The items of a submenu follow each other.
    const QList<CAppearance::MenuEntry>& entries = CAppearance::MenuEntries();
    QMenu* submenu = nullptr;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].submenu.isEmpty()) {
            menu->addAction(m_appearanceActions[i]);
            continue;
        }
        // Two neighbouring entries with the same submenu text share one submenu; a different text
        // starts a new one.
        if (!submenu || submenu->title() != entries[i].submenu)
            submenu = menu->addMenu(entries[i].submenu);
        submenu->addAction(m_appearanceActions[i]);
    }
}

void CMenuBuilder::FillBarsMenu(QMenu* menu) { FillMenu(menu, MenuId::Bars, false); }

void CMenuBuilder::FillWindowMenu(QMenu* menu, int itemsBefore)
{
    // Everything after the first group is rebuilt each time the menu opens.
    const QList<QAction*> actions = menu->actions();
    // The list is a copy, so removing items does not shift the indexes. Actions with a command
    // number are kept, since they are added again below; separators and window items were made for
    // one opening only and are deleted.
    for (qsizetype i = itemsBefore; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        if (CCommandTable::CommandOf(actions[i]) == 0)
            actions[i]->deleteLater();
    }

    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty())
        menu->addSeparator();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Escaping keeps an ampersand in a title from becoming a mnemonic. The title goes in with
        // the last arg(), so a percent sign in it is not taken for a place marker. The first
        // window reads "&1 title", the tenth "10 title" with no mnemonic.
        const QString title = Mnemonic::Escaped(windows[i]->windowTitle());
        CDocumentWindows::AddWindowItem(menu, m_area, windows[i],
                                        i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                              : QStringLiteral("%1 %2").arg(i + 1).arg(title));
    }
    // FillMenu() has already added the first group, so it is skipped here. With groups 1, 2, 2, 3,
    // both rows of group 2 follow the window list directly and a separator comes before group 3.
    int first = 0;
    int group = 0;
    for (const CommandRow& row : Commands::Rows()) {
        if (row.menu != MenuId::Window || !Shows(row, true))
            continue;
        if (first == 0)
            first = row.group;
        if (row.group == first)
            continue;
        if (group != 0 && row.group != group)
            menu->addSeparator();
        group = row.group;
        menu->addAction(m_commands.Action(row.id));
    }
}

void CMenuBuilder::ShowMenus(QMenuBar* bar, bool document)
{
    // The flag starts as false, so without the test for an empty bar a first call with document
    // false would leave the bar blank. The flag is set before CurrentMenus(), which reads it.
    // clear() takes the menus off the bar without deleting them; they belong to the window.
    if (document != m_showingDocumentMenus || bar->actions().isEmpty()) {
        m_showingDocumentMenus = document;
        bar->clear();
        for (QMenu* menu : CurrentMenus())
            bar->addMenu(menu);
    }
}

const QList<QMenu*>& CMenuBuilder::CurrentMenus() const
{
    return m_showingDocumentMenus ? m_documentMenus : m_noDocumentMenus;
}

void CMenuBuilder::UpdateRecentFileItems()
{
    const QStringList& entries = m_recentFiles.Entries();
    // The actions stay in the menus and are only renamed, shown or hidden, so a changed list needs
    // no menu rebuilt. With two entries, items 0 and 1 show and the others are hidden.
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* item = m_recentFileActions[i];
        if (i < entries.size()) {
            item->setText(m_recentFiles.MenuText(i));
            item->setVisible(true);
            item->setEnabled(true);
        } else {
            // The first item stands in, greyed, for an empty list.
            item->setText(CRecentFileList::Placeholder());
            item->setVisible(i == 0);
            item->setEnabled(false);
        }
    }
}

void CMenuBuilder::UpdateAppearanceMarks()
{
    // setChecked() emits toggled() but not triggered(), so setting the marks does not count as
    // choosing a look.
    for (QAction* item : std::as_const(m_appearanceActions))
        item->setChecked(m_appearance.IsChecked(CCommandTable::CommandOf(item)));
}

void CMenuBuilder::UpdateQuoteStyleMark()
{
    m_commands.Action(CommandId::StandardQuotes)->setChecked(CQuoteStyle::Stored() == QuoteStyle::Standard);
}
