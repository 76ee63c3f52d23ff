#include "app/MenuBuilder.h"

#include "app/Appearance.h"
#include "app/CommandIds.h"
#include "app/CommandStrings.h"
#include "app/CommandTable.h"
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

CMenuBuilder::CMenuBuilder(CCommandTable& commands, CRecentFileList& recentFiles, CAppearance& appearance,
                           QMainWindow* window)
    : QObject(window), m_commands(commands), m_recentFiles(recentFiles), m_appearance(appearance), m_window(window)
{
}

void CMenuBuilder::CreateRecentFileItems()
{
    for (int i = 0; i < CRecentFileList::kMaxEntries; ++i) {
        QAction* item = m_commands.Action(CommandId::FileMruFirst + i, CRecentFileList::kPlaceholder);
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
        m_appearanceActions.append(item);
    }
    connect(&m_appearance, &CAppearance::Changed, this, &CMenuBuilder::UpdateAppearanceMarks);
}

QToolBar* CMenuBuilder::CreateToolBar()
{
    using namespace CommandId;
    m_toolBar = new QToolBar(CommandStrings::kToolBarName, m_window);
    m_toolBar->setObjectName(QStringLiteral("59392"));
    m_toolBar->setIconSize(QSize(16, 16));
    for (int command : {FileNew, FileOpen, FileSave, 0, EditCut, EditCopy, EditPaste, 0, FilePrint, AppAbout, 0,
                        ViewFitWidth, ViewFitPage}) {
        if (command == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_commands.Action(command));
    }

    // The customise button at the end of the bar.
    auto* customize = new QToolButton(m_toolBar);
    customize->setObjectName(QStringLiteral("126"));
    customize->setArrowType(Qt::DownArrow);
    customize->setAutoRaise(true);
    customize->setPopupMode(QToolButton::InstantPopup);
    customize->setToolTip(CommandStrings::kCustomize);
    auto* menu = new QMenu(customize);
    menu->addAction(m_commands.Action(Customize));
    customize->setMenu(menu);
    m_toolBar->addWidget(customize);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    return m_toolBar;
}

void CMenuBuilder::BuildMenus(QMdiArea* area)
{
    m_area = area;
    m_noDocumentMenus = MenusFor(MenuLayout::NoDocument());
    m_documentMenus = MenusFor(MenuLayout::Document());
}

QList<QMenu*> CMenuBuilder::MenusFor(const QList<MenuItem>& layout)
{
    QList<QMenu*> menus;
    for (const MenuItem& popup : layout) {
        auto* menu = new QMenu(popup.text, m_window);
        FillMenu(menu, popup.items);
        if (popup.items.size() == 1 && popup.items.constFirst().command == CommandId::WindowNew) {
            // The list of document windows and the windows dialog follow "new window".
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowMenu(menu); });
        }
        menus.append(menu);
    }
    return menus;
}

void CMenuBuilder::FillMenu(QMenu* menu, const QList<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            FillMenu(menu->addMenu(item.text), item.items);
            break;
        case MenuItem::Kind::Command:
            if (item.command == CommandId::ViewToolbar) {
                // The placeholder stands for the list of bars.
                FillBarsMenu(menu);
            } else if (item.command == CommandId::FileMruFirst) {
                menu->addActions(m_recentFileActions);
            } else {
                menu->addAction(m_commands.Action(item.command, item.text));
                // Another running Etikor may have changed the stored style.
                if (item.command == CommandId::StandardQuotes)
                    connect(menu, &QMenu::aboutToShow, this, &CMenuBuilder::UpdateQuoteStyleMark);
            }
            break;
        }
    }
}

void CMenuBuilder::FillBarsMenu(QMenu* menu)
{
    menu->addAction(m_toolBar->toggleViewAction());
    menu->addSeparator();
    menu->addAction(m_commands.Action(CommandId::Customize));
}

void CMenuBuilder::FillWindowMenu(QMenu* menu)
{
    // Everything after "new window" is rebuilt each time the menu opens.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        if (CCommandTable::CommandOf(actions[i]) == 0)
            actions[i]->deleteLater();
    }

    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty())
        menu->addSeparator();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const QString title = Mnemonic::Escaped(windows[i]->windowTitle());
        CDocumentWindows::AddWindowItem(menu, m_area, windows[i],
                                        i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                              : QStringLiteral("%1 %2").arg(i + 1).arg(title));
    }
    menu->addAction(m_commands.Action(CommandId::WindowsDialog));
}

void CMenuBuilder::ShowMenus(QMenuBar* bar, bool document)
{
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
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* item = m_recentFileActions[i];
        if (i < entries.size()) {
            item->setText(m_recentFiles.MenuText(i));
            item->setVisible(true);
            item->setEnabled(true);
        } else {
            // The first item stands in, greyed, for an empty list.
            item->setText(CRecentFileList::kPlaceholder);
            item->setVisible(i == 0);
            item->setEnabled(false);
        }
    }
}

void CMenuBuilder::UpdateAppearanceMarks()
{
    for (QAction* item : std::as_const(m_appearanceActions))
        item->setChecked(m_appearance.IsChecked(CCommandTable::CommandOf(item)));
}

void CMenuBuilder::UpdateQuoteStyleMark()
{
    m_commands.Action(CommandId::StandardQuotes)->setChecked(CQuoteStyle::Stored() == QuoteStyle::Standard);
}
