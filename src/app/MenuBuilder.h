#pragma once

#include "app/Commands.h"

#include <QList>
#include <QObject>

class CAppearance;
class CCommandTable;
class CRecentFileList;
class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;

// The main window's bars, built from the command rows (Commands.h) over the
// command table: the standard tool bar, the menus (one set while a document
// window is active, one while none is), the recent-file and appearance items
// and the marks on them, the bars menu and the list of document windows.
class CMenuBuilder : public QObject
{
    Q_OBJECT

public:
    CMenuBuilder(CCommandTable& commands, CRecentFileList& recentFiles, CAppearance& appearance, QMainWindow* window);

    // Named by the first text given, so made before the menus.
    void CreateRecentFileItems();
    void CreateAppearanceItems();

    QToolBar* CreateToolBar();
    // The window menu lists the area's windows each time it opens.
    void BuildMenus(QMdiArea* area);

    // Puts the menus of a document window, or those without one, on the bar.
    void ShowMenus(QMenuBar* bar, bool document);
    // The menus as shown now.
    [[nodiscard]] const QList<QMenu*>& CurrentMenus() const;

    // The bars, then the customise command.
    void FillBarsMenu(QMenu* menu);

    void UpdateRecentFileItems();
    void UpdateAppearanceMarks();
    void UpdateQuoteStyleMark();

Q_SIGNALS:
    void RecentFileChosen(int index);

private:
    // Whether the row has an item in the menus with or without a document.
    [[nodiscard]] static bool Shows(const CommandRow& row, bool document);
    QList<QMenu*> MenusFor(bool document);
    // Returns the number of items in the menu's first group.
    int FillMenu(QMenu* menu, MenuId id, bool document);
    void FillLooksMenu(QMenu* menu);
    void FillWindowMenu(QMenu* menu, int itemsBefore);

    CCommandTable& m_commands;
    CRecentFileList& m_recentFiles;
    CAppearance& m_appearance;
    QMainWindow* m_window;
    QToolBar* m_toolBar = nullptr;
    QMdiArea* m_area = nullptr;
    QList<QMenu*> m_noDocumentMenus;
    QList<QMenu*> m_documentMenus;
    bool m_showingDocumentMenus = false;
    QList<QAction*> m_recentFileActions;
    QList<QAction*> m_appearanceActions;
};
