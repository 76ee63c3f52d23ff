/*
 * Describes the menu bar and the shortcut keys as constant data: a list of menus for when no
 * document is open, a longer one for when there is, and a table of keys with their commands. Small
 * helper functions make the items and menus both lists share, so a shared item reads the same in
 * each. The public functions build their list on the first call and return a reference to that
 * same list afterwards. Nothing here creates a menu or runs a command.
 */
#include "app/MenuLayout.h"

#include "app/Appearance.h"
#include "app/CommandIds.h"
#include "session/RecentFileList.h"

namespace MenuLayout {

namespace {

MenuItem HelpMenu()
{
    return MenuItem::Popup(QStringLiteral("帮助(&H)"),
                           {
                               MenuItem::Command(CommandId::AppAbout, QStringLiteral("关于 Etikor(&A)...")),
                               MenuItem::Command(CommandId::Instructions, QStringLiteral("使用说明")),
                           });
}

// The zoom and the cell outlines: only with a document window.
QList<MenuItem> DocumentViewItems()
{
    // Starts with a separator because ViewMenu() appends this list straight after the appearance
    // submenu. The letters marked with & differ from the T, S and A of that menu's fixed items, so
    // each still picks one item. The key after the tab is part of the text; the binding stands in
    // Accelerators(), so a changed key has to be changed in both.
    return {
        MenuItem::Separator(),
        MenuItem::Command(CommandId::ViewZoomIn, QStringLiteral("放大(&I)\tCtrl+=")),
        MenuItem::Command(CommandId::ViewZoomOut, QStringLiteral("缩小(&O)\tCtrl+-")),
        MenuItem::Command(CommandId::ViewActualSize, QStringLiteral("实际大小(&Z)\tCtrl+0")),
        MenuItem::Command(CommandId::ViewFitWidth, QStringLiteral("适合宽度(&W)")),
        MenuItem::Command(CommandId::ViewFitPage, QStringLiteral("适合整页(&P)")),
        MenuItem::Separator(),
        MenuItem::Command(CommandId::ViewCellOutlines, QStringLiteral("显示标签边框(&B)")),
    };
}

MenuItem ViewMenu(bool document)
{
    QList<MenuItem> looks;
    QList<MenuItem> office2007;
    // An entry that names a submenu goes into the office2007 list whatever that name is, so a
    // second submenu would need a list of its own here. Entries without one keep their order and
    // stand above the submenu, which is appended after the loop.
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries()) {
        (entry.submenu.isEmpty() ? looks : office2007).append(MenuItem::Command(entry.command, entry.text));
    }
    looks.append(MenuItem::Popup(CAppearance::kOffice2007Menu, office2007));

    // Built after the loop, as the appearance popup takes its finished list. The bars popup holds
    // just a placeholder under the ViewToolbar command, not the bars themselves.
    QList<MenuItem> items{
        MenuItem::Popup(QStringLiteral("工具栏和停靠窗口(&T)"),
                        {
                            MenuItem::Command(CommandId::ViewToolbar, kBarsPlaceholder),
                        }),
        MenuItem::Command(CommandId::ViewStatusBar, QStringLiteral("状态栏(&S)")),
        MenuItem::Popup(QStringLiteral("应用程序外观(&A)"), looks),
    };
    if (document)
        items.append(DocumentViewItems());
    return MenuItem::Popup(QStringLiteral("视图(&V)"), items);
}

MenuItem NewItem() { return MenuItem::Command(CommandId::FileNew, QStringLiteral("新建(&N)\tCtrl+N")); }
MenuItem OpenItem() { return MenuItem::Command(CommandId::FileOpen, QStringLiteral("打开(&O)...\tCtrl+O")); }
MenuItem CloseItem() { return MenuItem::Command(CommandId::FileClose, QStringLiteral("关闭(&C)")); }
MenuItem PrintSetupItem() { return MenuItem::Command(CommandId::FilePrintSetup, QStringLiteral("打印设置(&R)...")); }
MenuItem CalibrationItem()
{
    return MenuItem::Command(CommandId::CalibratePrinter, QStringLiteral("打印机校准(&B)..."));
}
// One item stands for the whole recent-file list: it carries the first id of the range and the
// placeholder text.
MenuItem RecentItem() { return MenuItem::Command(CommandId::FileMruFirst, CRecentFileList::kPlaceholder); }
MenuItem ExitItem() { return MenuItem::Command(CommandId::AppExit, QStringLiteral("退出(&X)")); }

} // namespace

const QList<MenuItem>& NoDocument()
{
    // The appearance entries are read through ViewMenu() on the first call only, so a later change
    // to them would not reach this list. The file menu has no save, import or print items, but
    // keeps close, print setup and calibration.
    static const QList<MenuItem> menus{
        MenuItem::Popup(QStringLiteral("文件(&F)"),
                        {
                            NewItem(),
                            OpenItem(),
                            CloseItem(),
                            MenuItem::Separator(),
                            PrintSetupItem(),
                            CalibrationItem(),
                            MenuItem::Separator(),
                            RecentItem(),
                            MenuItem::Separator(),
                            ExitItem(),
                        }),
        ViewMenu(false),
        HelpMenu(),
    };
    return menus;
}

const QList<MenuItem>& Document()
{
    // The order here is the order on the bar. Neither list is derived from the other, so an item
    // meant for both is best made by a helper above and has to be entered in both functions. The
    // window menu holds only its fixed command; open windows are not part of this data.
    static const QList<MenuItem> menus{
        MenuItem::Popup(QStringLiteral("文件(&F)"),
                        {
                            NewItem(),
                            OpenItem(),
                            CloseItem(),
                            MenuItem::Command(CommandId::FileSave, QStringLiteral("保存(&S)\tCtrl+S")),
                            MenuItem::Command(CommandId::FileSaveAs, QStringLiteral("另存为(&A)...")),
                            MenuItem::Separator(),
                            MenuItem::Command(CommandId::ImportLabels, QStringLiteral("导入标签内容")),
                            MenuItem::Separator(),
                            MenuItem::Command(CommandId::FilePrint, QStringLiteral("打印(&P)...\tCtrl+P")),
                            MenuItem::Command(CommandId::FilePrintPreview, QStringLiteral("打印预览(&V)")),
                            PrintSetupItem(),
                            CalibrationItem(),
                            MenuItem::Separator(),
                            RecentItem(),
                            MenuItem::Separator(),
                            ExitItem(),
                        }),
        MenuItem::Popup(QStringLiteral("编辑(&E)"),
                        {
                            MenuItem::Command(CommandId::EditUndo, QStringLiteral("撤消(&U)\tCtrl+Z")),
                            MenuItem::Separator(),
                            MenuItem::Command(CommandId::EditCut, QStringLiteral("剪切(&T)\tCtrl+X")),
                            MenuItem::Command(CommandId::EditCopy, QStringLiteral("复制(&C)\tCtrl+C")),
                            MenuItem::Command(CommandId::EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V")),
                        }),
        MenuItem::Popup(QStringLiteral("设置(&S)"),
                        {
                            MenuItem::Command(CommandId::PaperLabelSettings, QStringLiteral("纸张与标签设置")),
                            MenuItem::Command(CommandId::ChooseSheet, QStringLiteral("选择标签纸(&L)...")),
                            MenuItem::Command(CommandId::SaveAsSheet, QStringLiteral("保存为标签纸(&V)...")),
                            MenuItem::Command(CommandId::BarcodeSetup, QStringLiteral("条码设置")),
                            MenuItem::Command(CommandId::StandardQuotes, QStringLiteral("按电子表格规则读取引号")),
                        }),
        ViewMenu(true),
        MenuItem::Popup(QStringLiteral("窗口(&W)"),
                        {
                            MenuItem::Command(CommandId::WindowNew, QStringLiteral("新建窗口(&N)")),
                        }),
        HelpMenu(),
    };
    return menus;
}

const QList<Accelerator>& Accelerators()
{
    // A command may have several keys, but a key sequence stands here once. Undo has Ctrl+Z and
    // Alt+Backspace; cut, copy and paste each have a second key with Delete or Insert, which the
    // menu texts do not mention. Zooming in takes both = and +, because many keyboards have + on
    // the shifted = key. The pane commands on F6 and Shift+F6 are in neither menu list, so this
    // table is the only place here that names them.
    static const QList<Accelerator> table{
        {QKeySequence(Qt::CTRL | Qt::Key_N), CommandId::FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), CommandId::FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), CommandId::FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), CommandId::FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), CommandId::EditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), CommandId::EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), CommandId::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), CommandId::EditPaste},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), CommandId::EditUndo},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), CommandId::EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), CommandId::EditCopy},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), CommandId::EditPaste},
        {QKeySequence(Qt::Key_F6), CommandId::NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), CommandId::PrevPane},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), CommandId::ViewZoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), CommandId::ViewZoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), CommandId::ViewZoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), CommandId::ViewActualSize},
    };
    return table;
}

} // namespace MenuLayout
