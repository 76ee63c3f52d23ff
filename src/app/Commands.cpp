/*
 * Describes the program's commands as one constant table and answers lookups in it. A row ties a
 * command's number to its place in the menus and on the tool bar, its texts, keys, icon and
 * handler. The texts are stored as untranslated literals and translated whenever MenuText, Prompt
 * or ToolTip is called. Handlers get the main frame as their only argument and reach documents,
 * views, printing and sheets through it. Rows gives the whole table in menu order, and Find maps a
 * number to its row, where one row can answer for a run of numbers.
 */
#include "app/Commands.h"

#include "app/CommandIds.h"
#include "app/EtikorView.h"
#include "app/LayoutFileCommands.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/SheetCommands.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it unchanged, so the lookup
// happens here, at each call. The static table can therefore be built before a translator is
// installed. The context written in each macro has to equal kContext: a text extracted under
// another context is not found, and QCoreApplication::translate then gives back the source text,
// here the Chinese.
QString Translated(const char* text)
{
    // Null stands for a field the row leaves out, such as the prompt of ImportLabels, and becomes
    // a null QString. Callers can test isEmpty() without looking at the pointer.
    return text ? QCoreApplication::translate(Commands::kContext, text) : QString();
}

// The zoom and fit commands act on the active view, around its top-left corner.
CEtikorView* View(CMainFrame& frame) { return frame.ActiveView(); }

} // namespace

// Joins label and key in the form QMenu understands, which draws what follows a tab in the
// shortcut column. For FileNew the result is "新建(&N)", a tab and "Ctrl+N".
QString CommandRow::MenuText() const
{
    // The & mnemonic is part of the translated text, so each language can choose its own letter.
    const QString menuText = Translated(text);
    // Without keys there is nothing to append, and constFirst() must not be called on an empty
    // list. An empty text is passed on as it is, so that a row without one, such as FileMruFirst,
    // could never be named by a lone tab and key, and a caller can still see that the name is
    // missing.
    if (keys.isEmpty() || menuText.isEmpty())
        return menuText;
    // The order inside keys matters, as only the first is shown: EditUndo holds Ctrl+Z and
    // Alt+Backspace and shows Ctrl+Z. PortableText spells keys the same way on every platform and
    // in every language, where NativeText would follow the system.
    return menuText + QLatin1Char('\t') + keys.constFirst().toString(QKeySequence::PortableText);
}

// Empty for a row that sets no prompt, such as the submenu rows and Instructions.
QString CommandRow::Prompt() const { return Translated(prompt); }

// Empty where the row sets none, as in PaperLabelSettings; there is no fallback to the menu text
// here.
QString CommandRow::ToolTip() const { return Translated(toolTip); }

namespace Commands {

// GCC 12 warns of every member a designated initializer leaves at its default.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

const QList<CommandRow>& Rows()
{
    using namespace CommandId;
    using F = CommandRow;
    // Designated initializers must follow the order in which CommandRow declares its fields, so a
    // new row that gives flags before handler does not compile. Handlers are plain function
    // pointers: a lambda with a capture does not convert to one, so whatever it needs must come
    // from the CMainFrame argument. Within a menu the rows are kept with ascending group numbers,
    // which keeps each group together between its separators. A row without an id is a submenu and
    // has to name the menu it opens.
    static const QList<CommandRow> rows{
        {.menu = MenuId::Bar, .text = QT_TRANSLATE_NOOP("Commands", "文件(&F)"), .opens = MenuId::File},
        {.menu = MenuId::Bar, .text = QT_TRANSLATE_NOOP("Commands", "编辑(&E)"), .opens = MenuId::Edit},
        {.menu = MenuId::Bar, .text = QT_TRANSLATE_NOOP("Commands", "设置(&S)"), .opens = MenuId::Settings},
        {.menu = MenuId::Bar, .text = QT_TRANSLATE_NOOP("Commands", "视图(&V)"), .opens = MenuId::View},
        {.menu = MenuId::Bar, .text = QT_TRANSLATE_NOOP("Commands", "窗口(&W)"), .opens = MenuId::Window},
        {.menu = MenuId::Bar, .text = QT_TRANSLATE_NOOP("Commands", "帮助(&H)"), .opens = MenuId::Help},

        {.id = FileNew,
         .menu = MenuId::File,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "新建(&N)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "创建新文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "新建"),
         .keys = {Qt::CTRL | Qt::Key_N},
         .toolBar = 11,
         .icon = ToolbarIcons::DrawNew,
         .handler = [](CMainFrame& f) { f.OnFileNew(); }},
        {.id = FileOpen,
         .menu = MenuId::File,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "打开(&O)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "打开现有文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "打开"),
         .keys = {Qt::CTRL | Qt::Key_O},
         .toolBar = 12,
         .icon = ToolbarIcons::DrawOpen,
         .handler = [](CMainFrame& f) { f.OnFileOpen(); }},
        {.id = OpenRecords,
         .menu = MenuId::File,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "打开数据表(&T)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "把电子表格存的商品清单（CSV）打开为价签，每行一个或按份数列印几个"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "打开数据表"),
         .handler = [](CMainFrame& f) { f.OnOpenRecords(); }},
        {.id = FileClose,
         .menu = MenuId::File,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "关闭(&C)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "关闭活动文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "关闭"),
         .handler = [](CMainFrame& f) { f.OnFileClose(); },
         .flags = F::NeedsDocument},
        // Etikor never writes a label file: saving stays greyed.
        {.id = FileSave,
         .menu = MenuId::File,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "保存(&S)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "保存活动文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "保存"),
         .keys = {Qt::CTRL | Qt::Key_S},
         .toolBar = 13,
         .icon = ToolbarIcons::DrawSave,
         .flags = F::DocumentOnly},
        {.id = FileSaveAs,
         .menu = MenuId::File,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "另存为(&A)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "用新名称保存活动文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "另存为"),
         .flags = F::DocumentOnly},
        {.id = ImportLabels,
         .menu = MenuId::File,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "导入标签内容"),
         .handler = [](CMainFrame& f) { f.OnImportLabels(); },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = ExportLayout,
         .menu = MenuId::File,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "导出版式(&E)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "把现在的版式连同标志图片保存为一个版式文件（.etl）"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "导出版式"),
         .handler = [](CMainFrame& f) { LayoutFileCommands::Export(&f); }},
        {.id = ImportLayout,
         .menu = MenuId::File,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "导入版式(&I)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "用版式文件（.etl）替换现在的版式"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "导入版式"),
         .handler =
             [](CMainFrame& f) {
                 // OnSettingsSaved runs only after Import returns true; on false the handler ends
                 // without it. Keep this order, since the frame's follow-up is meant for the
                 // settings as they are after the import.
                 if (LayoutFileCommands::Import(&f))
                     f.OnSettingsSaved();
             }},
        {.id = FilePrint,
         .menu = MenuId::File,
         .group = 3,
         .text = QT_TRANSLATE_NOOP("Commands", "打印(&P)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "打印活动文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "打印"),
         .keys = {Qt::CTRL | Qt::Key_P},
         .toolBar = 31,
         .icon = ToolbarIcons::DrawPrint,
         .handler =
             [](CMainFrame& f) {
                 // OnFilePrint takes a reference, so the pointer has to be tested before it is
                 // dereferenced. NeedsDocument greys the command while no document is active, but
                 // the handler does not rely on that: called without a document, it does nothing.
                 // The setup and calibration rows below pass no document and so need neither the
                 // flag nor the test.
                 if (CEtikorDoc* document = f.ActiveDocument())
                     f.PrintController().OnFilePrint(*document);
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = FilePrintPreview,
         .menu = MenuId::File,
         .group = 3,
         .text = QT_TRANSLATE_NOOP("Commands", "打印预览(&V)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "显示整页"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "打印预览"),
         .handler =
             [](CMainFrame& f) {
                 // The same rule as for printing: the preview is given the active document by
                 // reference, and without one the command has no effect. Both go through the
                 // frame's one PrintController call, so printing and preview start from the same
                 // document choice.
                 if (CEtikorDoc* document = f.ActiveDocument())
                     f.PrintController().OnFilePrintPreview(*document);
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = FilePrintSetup,
         .menu = MenuId::File,
         .group = 3,
         .text = QT_TRANSLATE_NOOP("Commands", "打印设置(&R)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "更改打印机选项和打印选项"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "打印设置"),
         .handler = [](CMainFrame& f) { f.PrintController().OnFilePrintSetup(); }},
        {.id = CalibratePrinter,
         .menu = MenuId::File,
         .group = 3,
         .text = QT_TRANSLATE_NOOP("Commands", "打印机校准(&B)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "按打印机修正标签的位置和大小，并打印校准页"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "打印机校准"),
         .handler = [](CMainFrame& f) { f.PrintController().OnPrinterCalibration(); }},
        // The recent files: their items are named by the list.
        {.id = FileMruFirst,
         .menu = MenuId::File,
         .group = 4,
         .prompt = QT_TRANSLATE_NOOP("Commands", "打开此文档"),
         .count = 16},
        {.id = AppExit,
         .menu = MenuId::File,
         .group = 5,
         .text = QT_TRANSLATE_NOOP("Commands", "退出(&X)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "退出应用程序；提示保存文档"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "退出"),
         .handler = [](CMainFrame& f) { f.close(); }},

        // Nothing can be selected to edit: these stay greyed.
        {.id = EditUndo,
         .menu = MenuId::Edit,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "撤消(&U)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "撤消上一操作"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "撤消"),
         .keys = {Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace},
         .flags = F::DocumentOnly},
        {.id = EditCut,
         .menu = MenuId::Edit,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "剪切(&T)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "剪切所选内容，将其放入剪贴板"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "剪切"),
         .keys = {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
         .toolBar = 21,
         .icon = ToolbarIcons::DrawCut,
         .flags = F::DocumentOnly},
        {.id = EditCopy,
         .menu = MenuId::Edit,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "复制(&C)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "复制所选内容，将其放入剪贴板"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "复制"),
         .keys = {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
         .toolBar = 22,
         .icon = ToolbarIcons::DrawCopy,
         .flags = F::DocumentOnly},
        {.id = EditPaste,
         .menu = MenuId::Edit,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "粘贴(&P)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "插入剪贴板内容"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "粘贴"),
         .keys = {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
         .toolBar = 23,
         .icon = ToolbarIcons::DrawPaste,
         .flags = F::DocumentOnly},

        {.id = PaperLabelSettings,
         .menu = MenuId::Settings,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "纸张与标签设置"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "纸张偏移距离以及标签相关的字体设置"),
         .handler = [](CMainFrame& f) { f.OnPaperLabelSettings(); },
         .flags = F::DocumentOnly},
        {.id = ChooseSheet,
         .menu = MenuId::Settings,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "选择标签纸(&L)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "从常见的标签纸中选一种，按它设置纸张和标签的尺寸"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "选择标签纸"),
         .handler = [](CMainFrame& f) { (void)f.SheetCommands().OnChooseSheet(); },
         .flags = F::DocumentOnly},
        {.id = SaveAsSheet,
         .menu = MenuId::Settings,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "保存为标签纸(&V)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "把现在的纸张和标签尺寸保存为“我的标签纸”中的一种"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "保存为标签纸"),
         .handler = [](CMainFrame& f) { (void)f.SheetCommands().OnSaveAsSheet(); },
         .flags = F::DocumentOnly},
        {.id = BarcodeSetup,
         .menu = MenuId::Settings,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "条码设置"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "标签上条码的位置、种类和内容"),
         .handler = [](CMainFrame& f) { f.OnBarcodeSetup(); },
         .flags = F::DocumentOnly},
        {.id = TextBlocks,
         .menu = MenuId::Settings,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "文字块(&K)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "标签上另加的文字：各自的位置、字体、颜色、对齐、旋转和缩放"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "文字块"),
         .handler = [](CMainFrame& f) { f.OnTextBlocks(); },
         .flags = F::DocumentOnly},
        {.id = StandardQuotes,
         .menu = MenuId::Settings,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "按电子表格规则读取引号"),
         .prompt = QT_TRANSLATE_NOOP("Commands",
                                     "导入标签时，以引号开头的字段读到其结束引号为止，其中的两个引号读作一个"
                                     "引号，与电子表格导出的 CSV 文件相同"),
         .handler = [](CMainFrame& f) { f.OnStandardQuotes(); },
         .flags = F::DocumentOnly | F::Checkable},

        // The bars submenu lists the bars before its rows; the looks come from CAppearance.
        {.menu = MenuId::View,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "工具栏和停靠窗口(&T)"),
         .opens = MenuId::Bars},
        {.id = ViewStatusBar,
         .menu = MenuId::View,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "状态栏(&S)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "显示或隐藏状态栏"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "切换状态栏"),
         .handler = [](CMainFrame& f) { f.StatusBar()->setVisible(f.Action(ViewStatusBar)->isChecked()); },
         .flags = F::Checkable},
        {.menu = MenuId::View,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "应用程序外观(&A)"),
         .opens = MenuId::Looks},
        {.id = ViewZoomIn,
         .menu = MenuId::View,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "放大(&I)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "放大显示"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "放大"),
         .keys = {Qt::CTRL | Qt::Key_Equal, Qt::CTRL | Qt::Key_Plus},
         .handler =
             [](CMainFrame& f) {
                 // The view is looked up at each call and not kept, so the command follows
                 // whichever window is active at that moment. ActiveView() may give null, and then
                 // nothing is zoomed. Two keys lead here, and Ctrl+= is listed first, so that is
                 // the one the menu shows.
                 if (CEtikorView* view = View(f))
                     view->ZoomIn();
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = ViewZoomOut,
         .menu = MenuId::View,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "缩小(&O)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "缩小显示"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "缩小"),
         .keys = {Qt::CTRL | Qt::Key_Minus},
         .handler =
             [](CMainFrame& f) {
                 // Needs the same null test as zooming in. How far one step goes is decided by the
                 // view; the table passes no factor, so the two commands can only be kept in
                 // balance there.
                 if (CEtikorView* view = View(f))
                     view->ZoomOut();
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = ViewActualSize,
         .menu = MenuId::View,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "实际大小(&Z)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "按 100% 显示"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "实际大小"),
         .keys = {Qt::CTRL | Qt::Key_0},
         .handler =
             [](CMainFrame& f) {
                 // SetZoom takes a factor, not a percentage: 1.0 is the 100% named in the prompt.
                 // It sets the zoom outright, whatever it was before, unlike the two stepping
                 // commands above.
                 if (CEtikorView* view = View(f))
                     view->SetZoom(1.0);
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = ViewFitWidth,
         .menu = MenuId::View,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "适合宽度(&W)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "缩放到纸张宽度填满窗口"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "适合宽度"),
         .toolBar = 41,
         .icon = ToolbarIcons::DrawFitWidth,
         .handler =
             [](CMainFrame& f) {
                 // No factor is passed, as the view has to work it out from its own window and
                 // paper. The row's toolBar value 41 means group 4, place 1, which sets the fit
                 // buttons apart from printing and About at 31 and 32.
                 if (CEtikorView* view = View(f))
                     view->FitWidth();
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = ViewFitPage,
         .menu = MenuId::View,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "适合整页(&P)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "缩放到整张纸显示在窗口中"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "适合整页"),
         .toolBar = 42,
         .icon = ToolbarIcons::DrawFitPage,
         .handler =
             [](CMainFrame& f) {
                 // Differs from fitting the width in that the whole sheet has to show, so the
                 // height counts too. Its toolBar value 42 puts the button right after the one at
                 // 41, in the same group.
                 if (CEtikorView* view = View(f))
                     view->FitPage();
             },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = ViewCellOutlines,
         .menu = MenuId::View,
         .group = 3,
         .text = QT_TRANSLATE_NOOP("Commands", "显示标签边框(&B)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "在屏幕上显示每个标签的边框（不打印）"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "显示标签边框"),
         .handler = [](CMainFrame& f) { f.OnCellOutlines(); },
         .flags = F::DocumentOnly | F::Checkable},
        {.id = Customize,
         .menu = MenuId::Bars,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "自定义..."),
         .handler = [](CMainFrame& f) { f.OnCustomize(); }},

        // The window menu lists the document windows after its first group.
        {.id = WindowNew,
         .menu = MenuId::Window,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "新建窗口(&N)"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "为活动文档打开另一个窗口"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "新建窗口"),
         .handler = [](CMainFrame& f) { f.OnWindowNew(); },
         .flags = F::DocumentOnly | F::NeedsDocument},
        {.id = WindowsDialog,
         .menu = MenuId::Window,
         .group = 2,
         .text = QT_TRANSLATE_NOOP("Commands", "窗口(&W)..."),
         .handler = [](CMainFrame& f) { f.OnWindowsDialog(); },
         .flags = F::DocumentOnly},

        {.id = AppAbout,
         .menu = MenuId::Help,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "关于 Etikor(&A)..."),
         .prompt = QT_TRANSLATE_NOOP("Commands", "显示程序信息、版本号和版权信息"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "关于"),
         .toolBar = 32,
         .icon = ToolbarIcons::DrawAbout,
         .handler = [](CMainFrame& f) { f.OnAbout(); }},
        {.id = Instructions,
         .menu = MenuId::Help,
         .group = 1,
         .text = QT_TRANSLATE_NOOP("Commands", "使用说明"),
         .handler = [](CMainFrame& f) { f.OnInstructions(); }},

        // Keys without a menu item.
        {.id = NextPane,
         .text = QT_TRANSLATE_NOOP("Commands", "下一窗格"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "切换到下一个窗格"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "下一窗格"),
         .keys = {Qt::Key_F6},
         .handler = [](CMainFrame& f) { f.MdiArea()->activateNextSubWindow(); }},
        {.id = PrevPane,
         .text = QT_TRANSLATE_NOOP("Commands", "上一窗格"),
         .prompt = QT_TRANSLATE_NOOP("Commands", "切换回上一个窗格"),
         .toolTip = QT_TRANSLATE_NOOP("Commands", "上一窗格"),
         .keys = {Qt::SHIFT | Qt::Key_F6},
         .handler = [](CMainFrame& f) { f.MdiArea()->activatePreviousSubWindow(); }},
    };
    // The list is a function-local static, built on the first call and unchanged afterwards.
    // References to it and the row pointers Find hands out therefore stay valid until the program
    // ends, and callers may keep them without owning them.
    return rows;
}

#pragma GCC diagnostic pop

// The result points into the static table and must not be deleted. For a number inside a run, the
// row returned is the shared one, so a caller that needs the position in the run has to subtract
// row->id itself.
const CommandRow* Find(int command)
{
    // Submenu rows have id 0 and the default count of 1, so the range test below would accept 0
    // and return the first menu bar row. Zero means no command and has to be turned away first.
    if (command == 0)
        return nullptr;
    // A plain scan from the top, in which the first match wins. The runs of two rows must not
    // overlap, or the later row could not be found by the shared numbers.
    for (const CommandRow& row : Rows()) {
        // The range is half open. With count 16, FileMruFirst answers for FileMruFirst + 0 to
        // FileMruFirst + 15, while FileMruFirst + 16 falls outside. With the default count of 1
        // the test is plain equality.
        if (command >= row.id && command < row.id + row.count)
            return &row;
    }
    // An unknown number is an ordinary outcome, not an error, so callers have to test for null
    // before they use the row.
    return nullptr;
}

} // namespace Commands
