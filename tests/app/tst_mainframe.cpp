/*
 * Tests the main window as a user meets it: menus, keys, tool bar, status bar, tabs, dropped
 * files, imports and settings that outlive a restart. init builds a window over a fresh profile
 * with stubbed dialogs, and tests mostly trigger its actions and then look at titles, documents,
 * messages or the stored profile. Tests of the start-up path drop that window and its document
 * manager first and let CEtikorApp make its own. Closing and activation are partly finished by the
 * event loop, so such results are awaited with QTRY macros.
 */
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/Appearance.h"
#include "app/ChildFrame.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/EtikorApp.h"
#include "app/EtikorView.h"
#include "app/ImportProgress.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/Workspace.h"
#include "dialogs/BarcodeDlg.h"
#include "dialogs/ControlIds.h"
#include "dialogs/HelpDlg.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "labels/QuoteStyle.h"
#include "records/RecordsDocument.h"
#include "session/CommandLineInfo.h"
#include "session/DocManager.h"
#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"

#include <QAction>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

// The visible items of a menu, one line each: "command text", "-" for a
// separator, "[text]" for a submenu followed by its items indented.
QStringList Describe(const QMenu* menu, const QString& indent = {})
{
    // Calls itself for submenus with two more spaces of indent. An action that is no command shows
    // the number 0, as in "0 &1 Etikor1", and the text keeps its tab and shortcut.
    QStringList lines;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            lines << indent + QStringLiteral("-");
        else if (action->menu()) {
            lines << indent + QStringLiteral("[%1]").arg(action->text());
            lines << Describe(action->menu(), indent + QStringLiteral("  "));
        } else
            lines << indent + QStringLiteral("%1 %2").arg(CCommandTable::CommandOf(action)).arg(action->text());
    }
    return lines;
}

// Adds the title of each top-level menu, which Describe does not give, and indents the items
// beneath it.
QStringList DescribeBar(const QList<QMenu*>& menus)
{
    QStringList lines;
    for (const QMenu* menu : menus) {
        lines << QStringLiteral("[%1]").arg(menu->title());
        lines << Describe(menu, QStringLiteral("  "));
    }
    return lines;
}

// The part of the view menu that is the same with and without a document. menusWithDocument
// appends the zoom and outline items to it.
const QStringList kViewMenu{
    "[视图(&V)]",
    "  [工具栏和停靠窗口(&T)]",
    "    0 标准",
    "    -",
    "    126 自定义...",
    "  59393 状态栏(&S)",
    "  [应用程序外观(&A)]",
    "    205 Windows 2000(&2)",
    "    206 Office XP(&X)",
    "    207 Windows XP(&W)",
    "    208 Office 2003(&3)",
    "    209 Visual Studio 200&5",
    "    210 Visual Studio 200&8",
    "    [Office 2007(&7)]",
    "      215 蓝色样式(&B)",
    "      216 黑色样式(&L)",
    "      217 银色样式(&S)",
    "      218 水绿色样式(&A)",
};

const QStringList kHelpMenu{
    "[帮助(&H)]",
    "  57664 关于 Etikor(&A)...",
    "  32774 使用说明",
};

// Counts the paint events of the widget it filters.
class CPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false passes the event on, so the widget still paints while being counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A user's answer to the next file dialog, and what the dialog was asked.
struct FileDialogAnswer
{
    // An empty path stands for a cancelled dialog.
    QString path;
    QString caption;
    QStringList filters;
    // Shows whether a command asked for a file at all, which the refused import relies on.
    int calls = 0;
};

} // namespace

class TestMainFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void menusWithoutDocument();
    void menusWithDocument();
    void windowMenuListsWindows();
    void startUpWindowTickedInWindowMenu();
    void closingTabGoesBackToPreviousOne();
    void onlyCurrentTabHasCloseButton();
    void documentListOpensInsideWindow();
    void typedNameWithoutExtensionGetsEtk_data();
    void typedNameWithoutExtensionGetsEtk();
    void statusBarShowsSheetAndZoom();
    void cellOutlinesRemembered();
    void qtDialogsSpeakChinese();
    void accelerators_data();
    void accelerators();
    void menuAccessKeysDistinct();
    void toolBarInOrder();
    void plainStartGivesEtikor1ThenNewGivesEtikor2And3();
    void startWithFileOpensOnlyThatDocument();
    void commandsActOnTheFirstDocumentAfterStart();
    void closingWithManyWindowsOpenEndsCleanly();
    void startWithMissingFileStops();
    void startWithFlagsOfNoCounterpartOpensNewDocument_data();
    void startWithFlagsOfNoCounterpartOpensNewDocument();
    void fileOpenOffersAllFilesAndOpensAnyName();
    void openingAnOpenFileShowsItsWindow();
    void importAppendsToActiveDocument();
    void importIntoTableIsRefused();
    void importWithoutDocumentDoesNothing();
    void importReportsAbandonedFieldsInStatusBar();
    void barcodeFailuresInStatusBar();
    void appearanceStoredAndMarked_data();
    void appearanceStoredAndMarked();
    void appearanceChoiceSurvivesRestart();
    void standardQuotesTogglesStoredStyle();
    void standardQuotesUnsavedIsReported();
    void dropOpensDocuments();
    void dropOpensNameThatIsNotUtf8();
    void closingLastWindowClosesDocument();
    void newWindowNumbersTitles();
    void instructionsIsOneWindow();
    void barcodeSetupIsModalAndRepaintsView();
    void statusBarPromptAndIdleText();
    void workspaceRestored();
    void recentFilesListed();
    void documentListButtonSwitchesDocuments();
    void longImportShowsProgressAndCancels();
    void idleWindowRests();

private:
    CEtikorDoc* NewDocument();
    QString WriteLabels(const QString& name, const QByteArray& content);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_files;
    // Must outlive m_frame, which is given a plain pointer to it.
    std::unique_ptr<CDocManager> m_documents;
    std::unique_ptr<CMainFrame> m_frame;
    // Texts of the message boxes, without captions. Many tests check that it stays empty.
    QStringList m_messages;
    FileDialogAnswer m_answer;
};

// The window is created but not shown. Tests that depend on visibility, painting or activation
// call show themselves.
void TestMainFrame::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_files = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_answer = {};
    UserDialogs::s_showMessage = [this](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
        m_messages << text;
    };
    // Reads m_answer at the moment of the call, so a test can set the path at any time before it
    // triggers the command.
    UserDialogs::s_chooseOpenFile = [this](QWidget*, const QString& caption, const QString&,
                                           const QStringList& filters) {
        m_answer.caption = caption;
        m_answer.filters = filters;
        ++m_answer.calls;
        return m_answer.path;
    };
    m_documents = std::make_unique<CDocManager>();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
}

// The frame goes before the documents it uses. Tests that have already dropped either are fine,
// since resetting an empty pointer does nothing. m_files stays until the next init replaces it.
void TestMainFrame::cleanup()
{
    m_frame.reset();
    m_documents.reset();
    m_profile.reset();
    UserDialogs::UseStandardDialogs();
}

// Goes through the command as a user would and relies on the new window becoming the active one.
CEtikorDoc* TestMainFrame::NewDocument()
{
    m_frame->Action(CommandId::FileNew)->trigger();
    return m_frame->ActiveDocument();
}

// Writes the bytes as given and returns the full path, ready for OpenFile or for the dialog's
// answer.
QString TestMainFrame::WriteLabels(const QString& name, const QByteArray& content)
{
    const QString path = m_files->filePath(name);
    ReplaceFile(path, content);
    return path;
}

void TestMainFrame::menusWithoutDocument()
{
    const QStringList expected =
        QStringList{
            "[文件(&F)]",
            "  57600 新建(&N)\tCtrl+N",
            "  57601 打开(&O)...\tCtrl+O",
            "  32786 打开数据表(&T)...",
            "  57602 关闭(&C)",
            "  -",
            "  32788 导出版式(&E)...",
            "  32789 导入版式(&I)...",
            "  -",
            "  57606 打印设置(&R)...",
            "  32776 打印机校准(&B)...",
            "  -",
            "  57616 最近的文件",
            "  -",
            "  57665 退出(&X)",
        }
        + kViewMenu + kHelpMenu;
    // Compares the whole bar at once, so an item that is missing, added, renamed or moved fails
    // the test.
    QCOMPARE(DescribeBar(m_frame->CurrentMenus()), expected);
    QCOMPARE(m_frame->menuBar()->actions().size(), 3);
    // With no recent files the first slot stays in the menu as a disabled placeholder.
    QVERIFY(!m_frame->Action(CommandId::FileMruFirst)->isEnabled());
    QVERIFY(!m_frame->Action(CommandId::FileClose)->isEnabled());
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("Etikor"));
}

void TestMainFrame::menusWithDocument()
{
    NewDocument();
    const QStringList expected = QStringList {
        "[文件(&F)]",
        "  57600 新建(&N)\tCtrl+N",
        "  57601 打开(&O)...\tCtrl+O",
        "  32786 打开数据表(&T)...",
        "  57602 关闭(&C)",
        "  57603 保存(&S)\tCtrl+S",
        "  57604 另存为(&A)...",
        "  -",
        "  32773 导入标签内容",
        "  32788 导出版式(&E)...",
        "  32789 导入版式(&I)...",
        "  -",
        "  57607 打印(&P)...\tCtrl+P",
        "  57609 打印预览(&V)",
        "  57606 打印设置(&R)...",
        "  32776 打印机校准(&B)...",
        "  -",
        "  57616 最近的文件",
        "  -",
        "  57665 退出(&X)",
        "[编辑(&E)]",
        "  57643 撤消(&U)\tCtrl+Z",
        "  -",
        "  57635 剪切(&T)\tCtrl+X",
        "  57634 复制(&C)\tCtrl+C",
        "  57637 粘贴(&P)\tCtrl+V",
        "[设置(&S)]",
        "  32772 纸张与标签设置",
        "  32784 选择标签纸(&L)...",
        "  32785 保存为标签纸(&V)...",
        "  32777 条码设置",
        "  32787 文字块(&K)...",
        "  32775 按电子表格规则读取引号",
    } + kViewMenu + QStringList {
        "  -",
        "  32778 放大(&I)\tCtrl+=",
        "  32779 缩小(&O)\tCtrl+-",
        "  32780 实际大小(&Z)\tCtrl+0",
        "  32781 适合宽度(&W)",
        "  32782 适合整页(&P)",
        "  -",
        "  32783 显示标签边框(&B)",
        "[窗口(&W)]",
        "  57648 新建窗口(&N)",
    } + kHelpMenu;
    QCOMPARE(DescribeBar(m_frame->CurrentMenus()), expected);
    // File, Edit, Settings, View, Window and Help, against three without a document.
    QCOMPARE(m_frame->menuBar()->actions().size(), 6);

    // Labels are never written back, and nothing can be selected to edit.
    for (int command : {CommandId::FileSave, CommandId::FileSaveAs, CommandId::EditUndo, CommandId::EditCut,
                        CommandId::EditCopy, CommandId::EditPaste})
        QVERIFY2(!m_frame->Action(command)->isEnabled(), qPrintable(QString::number(command)));
    for (int command :
         {CommandId::FileClose, CommandId::ImportLabels, CommandId::PaperLabelSettings, CommandId::BarcodeSetup,
          CommandId::StandardQuotes, CommandId::WindowNew, CommandId::Instructions})
        QVERIFY2(m_frame->Action(command)->isEnabled(), qPrintable(QString::number(command)));
}

void TestMainFrame::windowMenuListsWindows()
{
    NewDocument();
    NewDocument();
    // Position 4 is the window menu: File 0, Edit 1, Settings 2, View 3.
    QMenu* windowMenu = m_frame->CurrentMenus().at(4);
    Q_EMIT windowMenu->aboutToShow();
    const QStringList expected{
        "57648 新建窗口(&N)", "-", "0 &1 Etikor1", "0 &2 Etikor2", "131 窗口(&W)...",
    };
    QCOMPARE(Describe(windowMenu), expected);
    // Built again on every opening, not appended to.
    Q_EMIT windowMenu->aboutToShow();
    QCOMPARE(Describe(windowMenu), expected);
    // Entries 0 and 1 are the new-window command and a separator, so 2 is Etikor1 and 3 is
    // Etikor2, the document made last and therefore ticked.
    QVERIFY(windowMenu->actions().at(3)->isChecked());

    windowMenu->actions().at(2)->trigger();
    QCOMPARE(m_frame->ActiveDocument()->GetTitle(), QStringLiteral("Etikor1"));
}

// Undo, cut, copy and paste each have an older second key, so two rows may name the same command.
void TestMainFrame::accelerators_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("command");
    QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << CommandId::FileNew;
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << CommandId::FileOpen;
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << CommandId::FileSave;
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << CommandId::FilePrint;
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << CommandId::EditUndo;
    QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X) << CommandId::EditCut;
    QTest::newRow("Ctrl+C") << QKeySequence(Qt::CTRL | Qt::Key_C) << CommandId::EditCopy;
    QTest::newRow("Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_V) << CommandId::EditPaste;
    QTest::newRow("Alt+Backspace") << QKeySequence(Qt::ALT | Qt::Key_Backspace) << CommandId::EditUndo;
    QTest::newRow("Shift+Delete") << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << CommandId::EditCut;
    QTest::newRow("Ctrl+Insert") << QKeySequence(Qt::CTRL | Qt::Key_Insert) << CommandId::EditCopy;
    QTest::newRow("Shift+Insert") << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << CommandId::EditPaste;
    QTest::newRow("F6") << QKeySequence(Qt::Key_F6) << CommandId::NextPane;
    QTest::newRow("Shift+F6") << QKeySequence(Qt::SHIFT | Qt::Key_F6) << CommandId::PrevPane;
}

// Runs without a document: the keys of commands such as save must be registered on the window even
// while its menus do not list them.
void TestMainFrame::accelerators()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, command);
    // Each key belongs to exactly one action of the window.
    QList<int> owners;
    // Finding two owners would matter, because Qt treats a shared key as ambiguous and triggers
    // neither action.
    for (const QAction* action : m_frame->actions()) {
        if (action->shortcuts().contains(keys))
            owners << CCommandTable::CommandOf(action);
    }
    QCOMPARE(owners, QList<int>{command});
}

// Alt and a letter opens each top-level menu, with or without a document.
void TestMainFrame::menuAccessKeysDistinct()
{
    for (bool document : {false, true}) {
        if (document)
            NewDocument();
        // Starts empty for each pass, since the two sets of menus are not shown together.
        QList<QKeySequence> keys;
        for (const QMenu* menu : m_frame->CurrentMenus()) {
            // Gives Alt+F for "文件(&F)" and an empty sequence for a title without an access key.
            const QKeySequence key = QKeySequence::mnemonic(menu->title());
            QVERIFY2(!key.isEmpty(), qPrintable(menu->title()));
            QVERIFY2(!keys.contains(key), qPrintable(menu->title()));
            keys << key;
        }
    }
}

void TestMainFrame::toolBarInOrder()
{
    QToolBar* bar = m_frame->ToolBar();
    QCOMPARE(bar->windowTitle(), QStringLiteral("标准"));
    QList<int> entries;
    for (QAction* action : bar->actions()) {
        // A separator is entered as -1. Entries that are neither separator nor command are left
        // out.
        if (action->isSeparator())
            entries << -1;
        else if (CCommandTable::CommandOf(action))
            entries << CCommandTable::CommandOf(action);
    }
    // The same numbers as in the menus: new, open, save; cut, copy, paste; print, about; fit
    // width, fit page.
    QCOMPARE(entries, (QList<int>{57600, 57601, 57603, -1, 57635, 57634, 57637, -1, 57607, 57664, -1, 32781, 32782}));
    // The tip is the bare word, without the access key and shortcut of the menu text.
    QCOMPARE(m_frame->Action(CommandId::FileNew)->toolTip(), QStringLiteral("新建"));
    QVERIFY(!m_frame->Action(CommandId::FileNew)->icon().isNull());
}

void TestMainFrame::plainStartGivesEtikor1ThenNewGivesEtikor2And3()
{
    // CEtikorApp brings its own window and document manager, so those from init make way first.
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    CMainFrame* frame = app.MainFrame();
    QCOMPARE(frame->ChildFrames().size(), 1);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Etikor1 - Etikor"));
    QCOMPARE(app.Appearance(), 210);
    // The default look is also written to the profile. The fallback of -1 would show that nothing
    // had been stored.
    QCOMPARE(m_profile->Store().GetProfileInt(CAppearance::kSection, CAppearance::kKey, -1), 210);

    frame->Action(CommandId::FileNew)->trigger();
    frame->Action(CommandId::FileNew)->trigger();
    QStringList titles;
    for (const CChildFrame* child : frame->ChildFrames())
        titles << child->windowTitle();
    // The numbers go on from the document of the start-up, so the first new one is Etikor2.
    QCOMPARE(titles, (QStringList{"Etikor1", "Etikor2", "Etikor3"}));
    QCOMPARE(frame->windowTitle(), QStringLiteral("Etikor3 - Etikor"));
}

void TestMainFrame::startWithFileOpensOnlyThatDocument()
{
    // A comma and a line end both separate labels, which makes three here. The last line end does
    // not add an empty fourth.
    const QString path = WriteLabels(QStringLiteral("价签.etk"), "苹果,香蕉\r\n橙子\r\n");
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({path})));
    const QList<CChildFrame*> children = app.MainFrame()->ChildFrames();
    // The named file takes the place of the blank document of a plain start.
    QCOMPARE(children.size(), 1);
    QCOMPARE(app.DocManager()->Documents().size(), 1);
    CEtikorDoc* document = children.constFirst()->GetDocument();
    QCOMPARE(document->m_labels.size(), 3);
    QCOMPARE(document->m_labels.at(2), QStringLiteral("橙子"));
    QCOMPARE(app.MainFrame()->windowTitle(), QStringLiteral("价签.etk - Etikor"));
    QVERIFY(app.MainFrame()->isVisible());
    // An opened file goes first into the recent files.
    QCOMPARE(m_profile->Store().GetProfileString(CRecentFileList::kSection, QStringLiteral("File1"), {}), path);
}

void TestMainFrame::commandsActOnTheFirstDocumentAfterStart()
{
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    // Waits until the start-up activation has been handled, since the commands act on the active
    // document.
    QVERIFY(QTest::qWaitForWindowActive(app.MainFrame()));
    QVERIFY(app.MainFrame()->ActiveDocument());
    app.MainFrame()->Action(CommandId::FileClose)->trigger();
    // The document goes away once the event loop has run, hence the retry.
    QTRY_VERIFY(app.DocManager()->Documents().isEmpty());
    QCOMPARE(app.MainFrame()->windowTitle(), QStringLiteral("Etikor"));
}

// Leaves a document with two windows, a second document and the help window open, then closes the
// main window. No question or message may come up on the way.
void TestMainFrame::closingWithManyWindowsOpenEndsCleanly()
{
    m_frame->show();
    NewDocument();
    m_frame->Action(CommandId::WindowNew)->trigger();
    // The ampersand in the name is also the mark for an access key in Qt texts.
    QVERIFY(m_frame->OpenFile(WriteLabels(QStringLiteral("b&c.etk"), "1,2")));
    m_frame->Action(CommandId::Instructions)->trigger();
    QVERIFY(m_frame->close());
    QTRY_VERIFY(m_documents->Documents().isEmpty());
    QVERIFY(m_frame->ChildFrames().isEmpty());
    QVERIFY(m_messages.isEmpty());
}

void TestMainFrame::startWithMissingFileStops()
{
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    // A file that cannot be opened at start-up makes InitInstance return false. The exit code is
    // then non-zero and the user is told once.
    QVERIFY(!app.InitInstance(CCommandLineInfo::Parse({m_files->filePath(QStringLiteral("没有.etk"))})));
    QVERIFY(app.ExitCode() != 0);
    QCOMPARE(m_messages.size(), 1);
    // The window has been created by then, but it must stay hidden.
    QVERIFY(!app.MainFrame()->isVisible());
}

void TestMainFrame::startWithFlagsOfNoCounterpartOpensNewDocument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("dde") << QStringList{"-dde"};
    QTest::newRow("ddenoshow") << QStringList{"-ddenoshow"};
    QTest::newRow("restart") << QStringList{"-RestartByRestartManager:0123456789abcdef0123456789abcdef0123"};
}

// Such flags must be passed over. Taken for a file name, they would stop the start as a missing
// file does.
void TestMainFrame::startWithFlagsOfNoCounterpartOpensNewDocument()
{
    QFETCH(QStringList, arguments);
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse(arguments)));
    QCOMPARE(app.MainFrame()->ChildFrames().size(), 1);
    QCOMPARE(app.MainFrame()->ActiveDocument()->GetTitle(), QStringLiteral("Etikor1"));
}

void TestMainFrame::fileOpenOffersAllFilesAndOpensAnyName()
{
    // The name has no extension, yet it exists as typed and so is opened as it stands.
    m_answer.path = WriteLabels(QStringLiteral("labels"), "a,b,c");
    m_frame->Action(CommandId::FileOpen)->trigger();
    QCOMPARE(m_answer.caption, QStringLiteral("打开"));
    QCOMPARE(m_answer.filters, QStringList{QStringLiteral("所有文件(*.*)")});
    QVERIFY(m_frame->ActiveDocument());
    QCOMPARE(m_frame->ActiveDocument()->m_labels.size(), 3);
    QCOMPARE(m_frame->ActiveDocument()->GetTitle(), QStringLiteral("labels"));

    // An empty file is an empty document, and nothing is said.
    m_answer.path = WriteLabels(QStringLiteral("empty.etk"), {});
    m_frame->Action(CommandId::FileOpen)->trigger();
    QCOMPARE(m_frame->ChildFrames().size(), 2);
    // Zero labels but still a document of its own, which is why the window count has gone up to
    // two.
    QCOMPARE(m_frame->ActiveDocument()->m_labels.size(), 0);
    QVERIFY(m_messages.isEmpty());

    // Cancelled: nothing happens.
    m_answer.path.clear();
    m_frame->Action(CommandId::FileOpen)->trigger();
    // Still the two windows from before the cancelled dialog.
    QCOMPARE(m_frame->ChildFrames().size(), 2);
}

void TestMainFrame::openingAnOpenFileShowsItsWindow()
{
    const QString path = WriteLabels(QStringLiteral("a.etk"), "1,2");
    QVERIFY(m_frame->OpenFile(path));
    NewDocument();
    // OpenFile hands back the document that is already open instead of reading the file again.
    QCOMPARE(m_frame->OpenFile(path), m_documents->Documents().constFirst());
    // The opened file and the blank document; a second copy of the file would make three.
    QCOMPARE(m_documents->Documents().size(), 2);
    QCOMPARE(m_frame->ActiveDocument()->GetTitle(), QStringLiteral("a.etk"));
}

void TestMainFrame::importAppendsToActiveDocument()
{
    QVERIFY(m_frame->OpenFile(WriteLabels(QStringLiteral("first.etk"), "甲,乙")));
    // The last label has no line end after it and must still arrive.
    m_answer.path = WriteLabels(QStringLiteral("second.etk"), "丙\n丁");
    m_frame->Action(CommandId::ImportLabels)->trigger();
    QCOMPARE(m_answer.filters, (QStringList{"Etikor files(*.etk)", "All files(*.*)"}));
    const CLabelList& labels = m_frame->ActiveDocument()->m_labels;
    // Two labels from each file, the imported ones after those already there.
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels.at(0), QStringLiteral("甲"));
    QCOMPARE(labels.at(3), QStringLiteral("丁"));
    // The imported file does not become a document of its own.
    QCOMPARE(m_documents->Documents().size(), 1);
}

void TestMainFrame::importIntoTableIsRefused()
{
    QVERIFY(m_frame->OpenFile(WriteLabels(QStringLiteral("first.etk"), "甲,乙")));
    CEtikorDoc* document = m_frame->ActiveDocument();
    const QString table = WriteLabels(QStringLiteral("table.csv"), "品名,单价\n苹果,6.80\n梨,3.50\n");
    // Turns the active document into one that is fed by a table, the state in which importing
    // labels is refused.
    QCOMPARE(OpenRecordsDocument(*document, table, RecordsOpenChoice{}), RecordsOpenStatus::Ok);
    CRecordingSink sink;
    m_answer.path = WriteLabels(QStringLiteral("second.etk"), "丙\n丁");
    m_frame->Action(CommandId::ImportLabels)->trigger();
    // The refusal comes before the file dialog, so the user does not choose a file in vain.
    QCOMPARE(m_answer.calls, 0);
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY(sink.warnings.constFirst().contains(QStringLiteral("文件 > 打开")));
    // The two data rows of the table; the heading row is not a label.
    QCOMPARE(document->LabelCount(), 2);
}

void TestMainFrame::importWithoutDocumentDoesNothing()
{
    m_answer.path = WriteLabels(QStringLiteral("x.etk"), "1,2,3");
    // The command sits in the document menus only; it is called directly here.
    m_frame->OnImportLabels();
    // The dialog does appear, but without a document the chosen file has nowhere to go and is left
    // alone.
    QCOMPARE(m_answer.calls, 1);
    QVERIFY(m_documents->Documents().isEmpty());
    QVERIFY(m_messages.isEmpty());
}

void TestMainFrame::importReportsAbandonedFieldsInStatusBar()
{
    // The application installs the window's message path.
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    m_answer.path = WriteLabels(QStringLiteral("bad.etk"), "ok\nfine,\"never closed");
    app.MainFrame()->Action(CommandId::ImportLabels)->trigger();
    const QString idle = app.MainFrame()->StatusBar()->IdleText();
    QVERIFY2(idle.contains(QStringLiteral("bad.etk")) && idle.contains(QStringLiteral("1 个字段"))
                 && idle.contains(QStringLiteral("第 2 行")),
             qPrintable(idle));
    // The loss is reported in the status bar alone, without a box to dismiss.
    QVERIFY(m_messages.isEmpty());

    // The next import starts afresh.
    m_answer.path = WriteLabels(QStringLiteral("good.etk"), "x");
    // A clean import takes the earlier report away again.
    app.MainFrame()->Action(CommandId::ImportLabels)->trigger();
    QCOMPARE(app.MainFrame()->StatusBar()->IdleText(), QStringLiteral("就绪"));
}

void TestMainFrame::barcodeFailuresInStatusBar()
{
    m_frame.reset();
    m_documents.reset();
    LayoutSettings layout;
    layout.m_contextRect = LabelRect{2, 1, 40, 8};
    // Stored before the application starts, as are the barcode settings.
    QVERIFY(SaveLayoutSettings(layout));
    BarcodeSettings barcode;
    barcode.m_type = BarcodeType::Ean13;
    barcode.m_rect = LabelRect{40, 2, 35, 20};
    QVERIFY(SaveBarcodeSettings(barcode));
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    // The first and third lines are valid EAN-13 numbers. "12" is too short and "x" is no digit,
    // which gives two failures, the first of them at label 2.
    m_answer.path = WriteLabels(QStringLiteral("ean.etk"), "5901234123457\n12\n4006381333931\nx\n");
    app.MainFrame()->Action(CommandId::ImportLabels)->trigger();
    app.MainFrame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
    CEtikorView* view = app.MainFrame()->ActiveView();
    QVERIFY(view);
    // repaint draws at once, so failures found while drawing are in the status bar by the next
    // line.
    view->viewport()->repaint();
    QCOMPARE(app.MainFrame()->StatusBar()->IdleText(),
             QStringLiteral("2 个标签的内容做不成条码或条码放不进条码框，这些标签不带条码；第一个是第 2 个标签。"));
    QVERIFY(m_messages.isEmpty());

    // Once every label in view carries one, the message goes.
    barcode.m_type = BarcodeType::Qr;
    // A QR code can hold any of these texts, "12" and "x" included. The next repaint picks up the
    // stored type and clears the message.
    QVERIFY(SaveBarcodeSettings(barcode));
    view->viewport()->repaint();
    QCOMPARE(app.MainFrame()->StatusBar()->IdleText(), QStringLiteral("就绪"));
}

// Columns: the value found in the profile, the value expected there afterwards, and the ticked
// item, with 0 for none. A value without a menu item, such as 213, stays stored as it is but ticks
// nothing.
void TestMainFrame::appearanceStoredAndMarked_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expectedStored");
    QTest::addColumn<int>("marked");
    QTest::newRow("first start") << QVariant() << 210 << 210;
    QTest::newRow("black") << QVariant(216) << 216 << 216;
    QTest::newRow("no item 213") << QVariant(213) << 213 << 0;
    QTest::newRow("unknown 300") << QVariant(300) << 300 << 0;
}

void TestMainFrame::appearanceStoredAndMarked()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expectedStored);
    QFETCH(int, marked);
    m_frame.reset();
    if (stored.isValid())
        m_profile->Store().WriteProfileInt(CAppearance::kSection, CAppearance::kKey, stored.toInt());
    // The value has to be in place before the new window reads it in OnCreate.
    m_profile->Store().Flush();

    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    QCOMPARE(m_profile->Store().GetProfileInt(CAppearance::kSection, CAppearance::kKey, -1), expectedStored);
    // Gathers every ticked entry, so the comparison also fails when two are ticked at once.
    QList<int> checked;
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries()) {
        if (m_frame->Action(entry.command)->isChecked())
            checked << entry.command;
    }
    QCOMPARE(checked, marked ? QList<int>{marked} : QList<int>{});
}

void TestMainFrame::appearanceChoiceSurvivesRestart()
{
    m_frame->Action(CAppearance::Office2007Black)->trigger();
    QCOMPARE(m_profile->Store().GetProfileInt(CAppearance::kSection, CAppearance::kKey, -1), 216);
    QVERIFY(m_frame->Action(216)->isChecked());
    QVERIFY(!m_frame->Action(210)->isChecked());
    // Dark look: light text on a dark window.
    QVERIFY(qApp->palette().color(QPalette::Window).lightness()
            < qApp->palette().color(QPalette::WindowText).lightness());

    // Destroys the old window first. The assignment alone would build the new one while the old
    // one still existed.
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    QVERIFY(m_frame->Action(216)->isChecked());
    QCOMPARE(m_frame->Appearance().Current(), 216);
}

void TestMainFrame::standardQuotesTogglesStoredStyle()
{
    NewDocument();
    QAction* item = m_frame->Action(CommandId::StandardQuotes);
    // Reads the profile anew on each call, so it shows what the last click stored.
    const auto stored = [this] {
        return m_profile->Store().GetProfileString(CQuoteStyle::kSection, CQuoteStyle::kKey);
    };
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());

    item->trigger();
    QCOMPARE(stored(), QStringLiteral("standard"));
    QVERIFY(item->isChecked());
    item->trigger();
    QCOMPARE(stored(), QStringLiteral("label"));
    QVERIFY(!item->isChecked());

    // Stored by another running Etikor: the tick follows when the menu opens.
    CProfileStore other(m_profile->FilePath());
    other.WriteProfileString(CQuoteStyle::kSection, CQuoteStyle::kKey, QStringLiteral("standard"));
    // The other store reaches this program through the file alone, so its change must be written
    // out.
    QVERIFY(other.Flush());
    QMenu* settingsMenu = m_frame->CurrentMenus().at(2);
    QCOMPARE(settingsMenu->title(), QStringLiteral("设置(&S)"));
    // Opening the menu is what brings the tick up to date; until then it still shows the last
    // choice made here.
    Q_EMIT settingsMenu->aboutToShow();
    QVERIFY(item->isChecked());

    // A new main window starts with the stored choice ticked.
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    QVERIFY(m_frame->Action(CommandId::StandardQuotes)->isChecked());
}

void TestMainFrame::standardQuotesUnsavedIsReported()
{
    NewDocument();
    // No profile file may be left over, and the folder is blocked next, so that saving the choice
    // has to fail.
    QVERIFY(!QFileInfo::exists(m_profile->FilePath()) || QFile::remove(m_profile->FilePath()));
    QVERIFY(!m_profile->BlockProfileFolder().isEmpty());
    m_frame->Action(CommandId::StandardQuotes)->trigger();
    QCOMPARE(m_messages.size(), 1);
    // The message has to name the file that could not be written.
    QVERIFY2(m_messages.constFirst().contains(m_profile->FilePath()), qPrintable(m_messages.constFirst()));
    // Still the choice for this run.
    QCOMPARE(CQuoteStyle::Current(), QuoteStyle::Standard);
    QVERIFY(m_frame->Action(CommandId::StandardQuotes)->isChecked());
}

void TestMainFrame::dropOpensDocuments()
{
    const QString first = WriteLabels(QStringLiteral("one.etk"), "1");
    const QString second = WriteLabels(QStringLiteral("two.etk"), "2,3");
    NewDocument();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));

    QMimeData data;
    // Two local files and a web address. The address has to be ignored without spoiling the drop,
    // so three windows are expected together with Etikor1.
    data.setUrls(
        {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl(QStringLiteral("https://example.com/x.etk"))});
    const QPoint where = m_frame->rect().center();
    // Qt offers a drag before it delivers the drop, so the window must accept both events. They
    // are sent directly to it, without a real mouse.
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &drop);
    QVERIFY(drop.isAccepted());
    // The files open once the drop is over.
    QTRY_COMPARE(m_frame->ChildFrames().size(), 3);

    QStringList titles;
    for (const CChildFrame* child : m_frame->ChildFrames())
        titles << child->windowTitle();
    QCOMPARE(titles, (QStringList{"Etikor1", "one.etk", "two.etk"}));
    // The file dropped last is the active one; it holds "2,3", hence two labels.
    QCOMPARE(m_frame->ActiveDocument()->m_labels.size(), 2);
}

void TestMainFrame::dropOpensNameThatIsNotUtf8()
{
    // "价格.etk" in GBK, as a file manager hands it over: percent-encoded bytes.
    const QByteArray native = QFile::encodeName(m_files->path()) + "/\xbc\xdb\xb8\xf1.etk";
    // Opened with the system call because the name is raw bytes that are not valid UTF-8, which a
    // QString could not carry unchanged.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "a,b,c\n", 6), ssize_t(6));
    ::close(fd);
    NewDocument();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));

    QMimeData data;
    // Set as raw data, since a QUrl built from text would not keep these bytes. Slashes stay
    // unencoded, and the line ends with CR LF as the format asks.
    data.setData(QStringLiteral("text/uri-list"), "file://" + native.toPercentEncoding("/") + "\r\n");
    const QPoint where = m_frame->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &drop);
    QTRY_COMPARE(m_frame->ChildFrames().size(), 2);
    ::unlink(native.constData());
    // The title shows the name decoded to readable characters, not the raw or percent-encoded
    // bytes.
    QCOMPARE(m_frame->ChildFrames().last()->windowTitle(), QStringLiteral("价格.etk"));
    QCOMPARE(m_frame->ActiveDocument()->m_labels.size(), 3);
}

void TestMainFrame::closingLastWindowClosesDocument()
{
    CEtikorDoc* document = NewDocument();
    // QPointer turns null when its object is deleted, so this proves that the document is
    // destroyed and not just taken off the list.
    QPointer<CEtikorDoc> watch(document);
    m_frame->Action(CommandId::FileClose)->trigger();
    QTRY_VERIFY(watch.isNull());
    QVERIFY(m_documents->Documents().isEmpty());
    // Back to the three menus and the plain title of a window without a document.
    QCOMPARE(m_frame->menuBar()->actions().size(), 3);
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("Etikor"));
    QVERIFY(m_messages.isEmpty());
}

void TestMainFrame::newWindowNumbersTitles()
{
    CEtikorDoc* document = NewDocument();
    m_frame->Action(CommandId::WindowNew)->trigger();
    QList<CChildFrame*> children = m_frame->ChildFrames();
    QCOMPARE(children.size(), 2);
    QCOMPARE(children[0]->windowTitle(), QStringLiteral("Etikor1:1"));
    QCOMPARE(children[1]->windowTitle(), QStringLiteral("Etikor1:2"));
    // Both windows show the same document; the command makes a second view, not a copy.
    QCOMPARE(children[1]->GetDocument(), document);

    // One window closed: the document stays, and its title loses the number.
    QPointer<CChildFrame> second(children[1]);
    second->close();
    QTRY_VERIFY(second.isNull());
    QCOMPARE(m_frame->ChildFrames().size(), 1);
    QCOMPARE(m_documents->Documents().size(), 1);
    QCOMPARE(m_frame->ChildFrames().constFirst()->windowTitle(), QStringLiteral("Etikor1"));
}

void TestMainFrame::instructionsIsOneWindow()
{
    m_frame->Action(CommandId::Instructions)->trigger();
    CHelpDlg* first = m_frame->HelpDlg();
    QVERIFY(first && first->isVisible());
    // Hidden, not destroyed, so the second command has a window to bring back.
    first->hide();
    m_frame->Action(CommandId::Instructions)->trigger();
    QCOMPARE(m_frame->HelpDlg(), first);
    QVERIFY(first->isVisible());
    // Counts the help windows below the frame, so a second one created and left hidden is noticed
    // too.
    QCOMPARE(m_frame->findChildren<CHelpDlg*>().size(), 1);
}

void TestMainFrame::barcodeSetupIsModalAndRepaintsView()
{
    NewDocument();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    CPaintCounter viewPaints;
    m_frame->ActiveView()->viewport()->installEventFilter(&viewPaints);

    bool applied = false;
    // The command does not return until the dialog closes, so the checks are queued beforehand and
    // run inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<CBarcodeDlg*>(QApplication::activeModalWidget());
        // Closed whatever fails below, or the command would never return.
        const auto close = qScopeGuard([] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        QVERIFY(dlg);
        QCOMPARE(dlg->parentWidget(), m_frame.get());
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QCoreApplication::processEvents();
        // The paints caused by the dialog covering the view are over by now. Counting restarts at
        // zero, and another round of events must add nothing, so a later paint is due to the apply
        // button.
        viewPaints.paints = 0;
        QCoreApplication::processEvents();
        QCOMPARE(viewPaints.paints, 0);

        dlg->findChild<QLineEdit*>(ControlId::Name(BarcodeControl::kWidth))->setText("30");
        dlg->findChild<QPushButton*>(ControlId::Name(BarcodeControl::kApply))->click();
        // The view repaints while the dialog is still open.
        QTRY_VERIFY(viewPaints.paints > 0);
        // A failed check leaves just the lambda, so this flag tells the test that the end was
        // reached.
        applied = true;
    });
    m_frame->Action(CommandId::BarcodeSetup)->trigger();

    QVERIFY(applied);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(LoadBarcodeSettings().m_rect.width, 30.0);
}

void TestMainFrame::statusBarPromptAndIdleText()
{
    m_frame->show();
    CMainStatusBar* bar = m_frame->StatusBar();
    QCOMPARE(bar->IdleText(), QStringLiteral("就绪"));
    // Sends the action's prompt to the window, as pointing at its menu item does.
    m_frame->Action(CommandId::FileOpen)->showStatusText(m_frame.get());
    QCOMPARE(bar->currentMessage(), QStringLiteral("打开现有文档"));
    m_frame->Action(CommandId::ImportLabels)->showStatusText(m_frame.get());
    // This command has no prompt, so the text of the one before must be cleared rather than left
    // standing.
    QCOMPARE(bar->currentMessage(), QString());
    QStringList indicators;
    for (int i = 0; i < 3; ++i)
        indicators << bar->Indicator(i)->text();
    QCOMPARE(indicators, (QStringList{"CAP", "NUM", "SCRL"}));

    // The toggle and the bar agree, whoever hides or shows the bar.
    m_frame->Action(CommandId::ViewStatusBar)->trigger();
    // Holds a meaning only because the window is shown; in a hidden window no child counts as
    // visible.
    QVERIFY(!bar->isVisible());
    bar->show();
    QVERIFY(m_frame->Action(CommandId::ViewStatusBar)->isChecked());
    bar->hide();
    QVERIFY(!m_frame->Action(CommandId::ViewStatusBar)->isChecked());
}

void TestMainFrame::workspaceRestored()
{
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    m_frame->resize(700, 480);
    m_frame->ToolBar()->hide();
    m_frame->StatusBar()->hide();
    // Closing is the moment at which the layout is stored, so the window is closed here and not
    // merely destroyed.
    m_frame->close();
    QVERIFY(!m_profile->Store().GetProfileBinary(Workspace::kSection, Workspace::kGeometryKey).isEmpty());

    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QCOMPARE(m_frame->size(), QSize(700, 480));
    // The bars come back hidden, and the status bar's menu item has to agree.
    QVERIFY(!m_frame->ToolBar()->isVisible());
    QVERIFY(!m_frame->StatusBar()->isVisible());
    QVERIFY(!m_frame->Action(CommandId::ViewStatusBar)->isChecked());
}

void TestMainFrame::recentFilesListed()
{
    const QString a = WriteLabels(QStringLiteral("a.etk"), "1");
    const QString b = WriteLabels(QStringLiteral("b.etk"), "2");
    QVERIFY(m_frame->OpenFile(a));
    QVERIFY(m_frame->OpenFile(b));
    QMenu* fileMenu = m_frame->CurrentMenus().constFirst();
    const QStringList lines = Describe(fileMenu);
    // The newest file comes first, so b has the first slot. Each line holds the command number,
    // the access key and the full path.
    const qsizetype first = lines.indexOf(QStringLiteral("57616 &1 ") + b);
    QVERIFY2(first > 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.at(first + 1), QStringLiteral("57617 &2 ") + a);
    // A separator right after the second file shows that unused slots stay hidden.
    QCOMPARE(lines.at(first + 2), QStringLiteral("-"));

    // A vanished file is dropped from the list when chosen, with the user told.
    CRecordingSink sink;
    QVERIFY(QFile::remove(a));
    // The second slot, which holds a.
    m_frame->Action(CommandId::FileMruFirst + 1)->trigger();
    QCOMPARE(m_frame->RecentFiles().Entries(), QStringList{b});
    QCOMPARE(sink.warnings.size(), 1);
}

void TestMainFrame::documentListButtonSwitchesDocuments()
{
    auto* button = m_frame->MdiArea()->findChild<QToolButton*>(QStringLiteral("documentList"));
    QVERIFY(button);
    // isVisibleTo asks whether the button would show if the window did. The window itself is not
    // shown in this test.
    QVERIFY(!button->isVisibleTo(m_frame.get()));
    NewDocument();
    NewDocument();
    QVERIFY(button->isVisibleTo(m_frame.get()));

    QMenu* list = button->menu();
    // The list is filled when it opens, so the signal stands in for a click on the button.
    Q_EMIT list->aboutToShow();
    QStringList titles;
    // A star marks the ticked entry, which lets one comparison cover both titles and tick.
    for (const QAction* item : list->actions())
        titles << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
    QCOMPARE(titles, (QStringList{"Etikor1", "Etikor2 *"}));
    list->actions().constFirst()->trigger();
    QCOMPARE(m_frame->ActiveDocument()->GetTitle(), QStringLiteral("Etikor1"));
}

void TestMainFrame::longImportShowsProgressAndCancels()
{
    CRecordingSink sink;
    QVERIFY(m_frame->OpenFile(WriteLabels(QStringLiteral("small.etk"), "a,b")));
    QByteArray big;
    // Enough labels that the import is still running when the cancel click is handled.
    for (int i = 0; i < 300000; ++i)
        big += "label" + QByteArray::number(i) + '\n';
    m_answer.path = WriteLabels(QStringLiteral("big.etk"), big);

    // Shared by the whole program, so the old delay is kept and put back. Zero makes the progress
    // show at once.
    const int showAfter = CImportProgress::s_showAfterMs;
    CImportProgress::s_showAfterMs = 0;
    CImportProgress* progress = m_frame->ImportProgress();
    bool disabledWhileShown = false;
    // Shown is emitted while the import is under way, the one moment at which the locked menus and
    // commands can be observed.
    connect(progress, &CImportProgress::Shown, this, [&] {
        disabledWhileShown = !m_frame->menuBar()->isEnabled() && !m_frame->Action(CommandId::FileOpen)->isEnabled();
        // The user presses the button while the import goes on.
        QTimer::singleShot(0, progress->CancelButton(), &QPushButton::click);
    });
    m_frame->Action(CommandId::ImportLabels)->trigger();
    // Put back before the checks, since a failing one would return and leave the delay at zero for
    // later tests.
    CImportProgress::s_showAfterMs = showAfter;

    QVERIFY(disabledWhileShown);
    const qint64 labels = m_frame->ActiveDocument()->m_labels.size();
    // Two labels were there and 300000 are on offer, so a finished import would give 300002. A
    // number in between means that the import stopped midway and kept what had arrived.
    QVERIFY2(labels > 2 && labels < 300002, qPrintable(QString::number(labels)));
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY(sink.notices.constFirst().contains(QStringLiteral("已取消")));
    // Cancelling must also release the menus and commands that were locked.
    QVERIFY(!progress->IsShowing());
    QVERIFY(m_frame->menuBar()->isEnabled());
    QVERIFY(m_frame->Action(CommandId::FileOpen)->isEnabled());
    QVERIFY(sink.warnings.isEmpty());
}

void TestMainFrame::startUpWindowTickedInWindowMenu()
{
    const QString path = WriteLabels(QStringLiteral("start.etk"), "1,2");
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({path})));
    QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
    // Gives late activation events time to arrive, since they could move the tick.
    QTest::qWait(50);
    QMenu* windowMenu = app.MainFrame()->CurrentMenus().at(4);
    Q_EMIT windowMenu->aboutToShow();
    // Entry 2, after the new-window command and the separator, is the first document.
    QCOMPARE(windowMenu->actions().at(2)->text(), QStringLiteral("&1 start.etk"));
    QVERIFY(windowMenu->actions().at(2)->isChecked());
}

void TestMainFrame::closingTabGoesBackToPreviousOne()
{
    m_frame->show();
    NewDocument();
    NewDocument();
    NewDocument(); // Etikor1, Etikor2, Etikor3; the third is current
    QMdiArea* area = m_frame->MdiArea();
    // Makes Etikor1 current after Etikor3, so the window used before it is not its neighbour
    // Etikor2.
    area->setActiveSubWindow(area->subWindowList(QMdiArea::CreationOrder).at(0));
    QCOMPARE(m_frame->ActiveDocument()->GetTitle(), QStringLiteral("Etikor1"));
    m_frame->Action(CommandId::FileClose)->trigger();
    QTRY_COMPARE(m_frame->ChildFrames().size(), 2);
    // Back to the one used before, not the neighbouring tab.
    QCOMPARE(m_frame->ActiveDocument()->GetTitle(), QStringLiteral("Etikor3"));
    auto* tabs = area->findChild<QTabBar*>();
    QVERIFY(tabs);
    // The tab bar keeps its own current index, which has to match the active document.
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Etikor3"));
}

void TestMainFrame::onlyCurrentTabHasCloseButton()
{
    m_frame->show();
    NewDocument();
    NewDocument();
    NewDocument();
    auto* tabs = m_frame->MdiArea()->findChild<QTabBar*>();
    QVERIFY(tabs);
    // One yes or no for each tab, in tab order. The style decides on which side the close button
    // sits, so the right is tried first and then the left; a tab without a button counts as no.
    const auto closeButtons = [tabs] {
        QList<bool> shown;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* button = tabs->tabButton(i, QTabBar::RightSide);
            if (!button)
                button = tabs->tabButton(i, QTabBar::LeftSide);
            shown << (button && button->isVisibleTo(tabs));
        }
        return shown;
    };
    // The last of the three is current at first, and after the switch below the button moves to
    // the first tab.
    QTRY_COMPARE(closeButtons(), (QList<bool>{false, false, true}));
    m_frame->MdiArea()->setActiveSubWindow(m_frame->MdiArea()->subWindowList(QMdiArea::CreationOrder).at(0));
    QTRY_COMPARE(closeButtons(), (QList<bool>{true, false, false}));
}

void TestMainFrame::documentListOpensInsideWindow()
{
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    NewDocument();
    NewDocument();
    auto* button = m_frame->MdiArea()->findChild<QToolButton*>(QStringLiteral("documentList"));
    QTRY_VERIFY(button->isVisible());
    QRect shown;
    // showMenu does not return until the menu closes, so a timer started beforehand measures the
    // open menu and then closes it.
    QTimer::singleShot(50, button, [&] {
        shown = button->menu()->geometry();
        button->menu()->close();
    });
    button->showMenu();
    // A default QRect is invalid, so this fails if the timer did not run.
    QVERIFY(shown.isValid());
    const QRect window = m_frame->frameGeometry();
    QVERIFY2(shown.right() <= window.right(),
             qPrintable(QStringLiteral("%1 > %2").arg(shown.right()).arg(window.right())));
    // The menu must open below the button and not cover it, with one pixel of tolerance.
    QVERIFY(shown.top() >= button->mapToGlobal(QPoint(0, button->height())).y() - 1);
}

// The rule under test: .etk is added only when the typed name has no extension and no such file
// exists. So forty opens forty.etk unless forty itself is there, while "forty.txt" and "forty."
// are taken literally and fail.
void TestMainFrame::typedNameWithoutExtensionGetsEtk_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened"); // the file whose labels arrive, or "" for none
    QTest::newRow("open: forty is forty.etk") << CommandId::FileOpen << QStringList{"forty.etk"} << "forty"
                                              << "forty.etk";
    QTest::newRow("open: forty itself exists") << CommandId::FileOpen << QStringList{"forty", "forty.etk"} << "forty"
                                               << "forty";
    QTest::newRow("open: another extension kept") << CommandId::FileOpen << QStringList{"forty.txt.etk"} << "forty.txt"
                                                  << "";
    QTest::newRow("open: a trailing dot kept") << CommandId::FileOpen << QStringList{"forty.etk"} << "forty."
                                               << "";
    QTest::newRow("import: forty is forty.etk") << CommandId::ImportLabels << QStringList{"forty.etk"} << "forty"
                                                << "forty.etk";
    QTest::newRow("import: forty itself exists")
        << CommandId::ImportLabels << QStringList{"forty", "forty.etk"} << "forty"
        << "forty";
}

void TestMainFrame::typedNameWithoutExtensionGetsEtk()
{
    QFETCH(int, command);
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    for (const QString& name : existing)
        WriteLabels(name, name.toUtf8()); // each file's one label is its own name
    // Importing needs an active document to receive the labels, whereas opening creates its own.
    if (command == CommandId::ImportLabels)
        NewDocument();
    m_answer.path = m_files->filePath(typed);
    CRecordingSink sink;
    m_frame->Action(command)->trigger();
    CEtikorDoc* document = m_frame->ActiveDocument();
    if (opened.isEmpty()) {
        // A failed open leaves no document and a failed import leaves an empty one; both count as
        // nothing read.
        QVERIFY(!document || document->m_labels.size() == 0);
        QCOMPARE(sink.warnings.size(), 1);
        return;
    }
    QVERIFY(document);
    QCOMPARE(document->m_labels.size(), 1);
    // The label is the name of the file it came from, so it tells which of the two was read.
    QCOMPARE(document->m_labels.at(0), opened);
}

void TestMainFrame::statusBarShowsSheetAndZoom()
{
    m_frame->show();
    QByteArray labels;
    // Forty labels, which take three pages in the default layout.
    for (int i = 0; i < 40; ++i)
        labels += QByteArray::number(i) + ',';
    QVERIFY(m_frame->OpenFile(WriteLabels(QStringLiteral("pages.etk"), labels)));
    CMainStatusBar* bar = m_frame->StatusBar();
    QTRY_COMPARE(bar->PagePane()->text(), QStringLiteral("第 1 / 3 页"));
    QCOMPARE(bar->ZoomPane()->text(), QStringLiteral("100%"));
    CEtikorView* view = m_frame->ActiveView();
    QTest::keyClick(view->viewport(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(bar->PagePane()->text(), QStringLiteral("第 2 / 3 页"));
    m_frame->Action(CommandId::ViewZoomIn)->trigger();
    // One step up from 100 % is 125 %; the actual-size command goes straight back.
    QCOMPARE(bar->ZoomPane()->text(), QStringLiteral("125%"));
    m_frame->Action(CommandId::ViewActualSize)->trigger();
    QCOMPARE(bar->ZoomPane()->text(), QStringLiteral("100%"));

    // Each window keeps its own zoom; the panes follow the active one.
    m_frame->Action(CommandId::WindowNew)->trigger();
    m_frame->Action(CommandId::ViewFitPage)->trigger();
    const QString fitted = bar->ZoomPane()->text();
    // Fitting the page must change the zoom, otherwise the switch back to the first window would
    // prove nothing.
    QVERIFY(fitted != QStringLiteral("100%"));
    m_frame->MdiArea()->setActiveSubWindow(m_frame->MdiArea()->subWindowList(QMdiArea::CreationOrder).at(0));
    QCOMPARE(bar->ZoomPane()->text(), QStringLiteral("100%"));
    // The first window has also kept its page, the second, which it reached before the new window
    // was opened.
    QCOMPARE(bar->PagePane()->text(), QStringLiteral("第 2 / 3 页"));

    m_frame->Action(CommandId::FileClose)->trigger();
    // With no document left the page pane is hidden instead of showing an old number.
    QTRY_VERIFY(!bar->PagePane()->isVisibleTo(bar));
}

void TestMainFrame::cellOutlinesRemembered()
{
    QAction* outlines = m_frame->Action(CommandId::ViewCellOutlines);
    QVERIFY(outlines->isCheckable());
    // The outlines are on until the user turns them off.
    QVERIFY(outlines->isChecked());
    QVERIFY(outlines->isEnabled());
    outlines->trigger();
    QVERIFY(!outlines->isChecked());
    // The setting belongs to the views as a class and can be read without one being open.
    QVERIFY(!CEtikorView::CellOutlinesShown());

    // The next start remembers it.
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    QVERIFY(!m_frame->Action(CommandId::ViewCellOutlines)->isChecked());
    QVERIFY(!CEtikorView::CellOutlinesShown());
    // Turns the outlines on again, which also shows that the item still works after a restart.
    m_frame->Action(CommandId::ViewCellOutlines)->trigger();
    QVERIFY(CEtikorView::CellOutlinesShown());
}

void TestMainFrame::qtDialogsSpeakChinese()
{
    // The tests run under the C locale: not Chinese.
    m_frame.reset();
    m_documents.reset();
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    QFileSystemModel files;
    // This heading comes from Qt's own texts, so it shows that Qt's translation is installed and
    // not just the program's.
    QCOMPARE(files.headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    QCOMPARE(files.headerData(3, Qt::Horizontal).toString(), QStringLiteral("修改日期"));
    // A size below one kilobyte is written with the word for bytes, which comes from the default
    // locale and not from a translation file.
    QVERIFY2(QLocale().formattedDataSize(191).contains(QStringLiteral("字节")),
             qPrintable(QLocale().formattedDataSize(191)));
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print"), QStringLiteral("打印"));
    // No display name: Qt would append it to every dialog's caption.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// Nothing to do, nothing done: with no input the window's thread sleeps.
void TestMainFrame::idleWindowRests()
{
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    NewDocument();
    NewDocument();
    QTest::qWait(200); // the tabs and the document list settle
    // Measures the processor time of this thread alone, so other programs and threads are not
    // counted. Sleeping adds nothing to it.
    const auto threadCpuNs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    };
    QElapsedTimer wall;
    const qint64 before = threadCpuNs();
    wall.start();
    QTest::qWait(3000);
    // The check below asks for 20 times this to be less than the elapsed time; over 3000 ms that
    // allows just under 150 ms.
    const qint64 busy = threadCpuNs() - before;
    const qint64 elapsed = wall.nsecsElapsed();
    // Under 5 %: the test's own polling, and room for a busy machine.
    QVERIFY2(busy * 20 < elapsed,
             qPrintable(QStringLiteral("busy %1 ms of %2 ms").arg(busy / 1000000).arg(elapsed / 1000000)));
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
