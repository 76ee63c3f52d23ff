/*
 * Collects the words a window shows and checks that they are in the user's language. TextsOf and
 * AddAction flatten widgets, menus and dialogs into one list of strings, and CheckTexts judges it:
 * under English no string may hold a Chinese character, otherwise each expected Chinese string
 * must be present. init redirects message boxes into m_messages, so the report of a failed open
 * can be judged the same way. The locale of the process picks the branch, so one run covers one
 * language.
 */
#include "TempProfile.h"

#include "app/CommandIds.h"
#include "app/EtikorApp.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/SheetCommands.h"
#include "core/Translation.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BarcodeDlg.h"
#include "dialogs/CalibrationDlg.h"
#include "dialogs/CustomizeDlg.h"
#include "dialogs/HelpDlg.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/SheetPickerDlg.h"
#include "dialogs/UserDialogs.h"
#include "dialogs/WindowsDlg.h"
#include "session/CommandLineInfo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Han characters, CJK punctuation and full-width forms: what an English
// reader must not meet.
const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

// Adds an action's texts and then, by recursion, those of its submenus. Empty strings go in as
// well; they cannot match kChinese, and TextsOf strips them from its own result.
void AddAction(QStringList& texts, const QAction* action)
{
    texts << action->text() << action->toolTip() << action->statusTip();
    if (const QMenu* menu = action->menu()) {
        texts << menu->title();
        // Some menus fill themselves only when they open, so the signal is sent by hand before the
        // items are read. Without it those items would escape the check. The cast is there because
        // emitting needs a non-const menu.
        Q_EMIT const_cast<QMenu*>(menu)->aboutToShow();
        for (const QAction* item : menu->actions())
            AddAction(texts, item);
    }
}

// What a window shows in words: titles, labels, buttons, lists, tips and its
// actions. What the user typed or stored (line edits' contents) is data, not
// the program's text.
QStringList TextsOf(const QWidget* window)
{
    QStringList texts{window->windowTitle(), window->toolTip()};
    for (const QAction* action : window->actions())
        AddAction(texts, action);
    // findChildren searches all levels but leaves out the window itself, which is why the window's
    // title, tip and actions are taken first.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->windowTitle();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts << group->title();
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        // QDoubleSpinBox and QSpinBox are siblings, neither derived from the other, so each needs
        // its own cast.
        if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(widget))
            texts << spin->prefix() << spin->suffix();
        if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
            texts << spin->prefix() << spin->suffix();
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->placeholderText();
        // A view may have no model yet. Just the column headings are read, since the cells hold
        // data.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts << view->model()->headerData(column, Qt::Horizontal).toString();
        }
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
            texts << text->toPlainText();
        for (const QAction* action : widget->actions())
            AddAction(texts, action);
    }
    // A null QString equals an empty one, so this drops both kinds. A window without words then
    // gives an empty list, which CheckTexts refuses.
    texts.removeAll(QString());
    return texts;
}

} // namespace

// The window, its menus, dialogs and messages in the user's language: run
// once under English (no Chinese may be left) and once under C.UTF-8 (the
// Chinese texts as they always were).
class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void languageFollowsEnvironment_data();
    void languageFollowsEnvironment();
    void windowSpeaksUsersLanguage();

private:
    [[nodiscard]] static bool English()
    {
        return Translation::LanguageOf(Translation::MessagesLocale()) == QLatin1String("en");
    }
    void CheckTexts(const QStringList& texts, const QStringList& chineseExpected);

    // Renewed for each test, so settings stored by one do not reach the next.
    std::unique_ptr<CTempProfile> m_profile;
    // Two entries for each message: the caption, then the text.
    QStringList m_messages;
};

void TestLanguage::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_messages.clear();
    // The stub captures this object, so cleanup puts the standard dialogs back.
    UserDialogs::s_showMessage = [this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text) {
        m_messages << caption << text;
    };
}

void TestLanguage::cleanup()
{
    UserDialogs::UseStandardDialogs();
    m_profile.reset();
}

// Territory, charset and modifier are dropped, so en_US.UTF-8, en_GB and en@quot all give en. C,
// POSIX and an empty name give no language at all, and eo makes sure that a first letter e is not
// enough for English.
void TestLanguage::languageFollowsEnvironment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8"
                                 << "en";
    QTest::newRow("en_GB") << "en_GB"
                           << "en";
    QTest::newRow("en") << "en"
                        << "en";
    QTest::newRow("en@quot") << "en@quot"
                             << "en";
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << "";
    QTest::newRow("C") << "C"
                       << "";
    QTest::newRow("POSIX") << "POSIX"
                           << "";
    QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8"
                                 << "zh";
    QTest::newRow("eo") << "eo"
                        << "eo";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLanguage::languageFollowsEnvironment()
{
    QFETCH(QString, name);
    QFETCH(QString, language);
    QCOMPARE(Translation::LanguageOf(name), language);
}

void TestLanguage::CheckTexts(const QStringList& texts, const QStringList& chineseExpected)
{
    // An empty list would pass the English loop without checking anything.
    QVERIFY(!texts.isEmpty());
    if (English()) {
        for (const QString& text : texts)
            QVERIFY2(!text.contains(kChinese), qPrintable(text));
    } else {
        // contains on a list compares whole strings, so an expected menu text must include its
        // access key, tab and shortcut.
        for (const QString& expected : chineseExpected)
            QVERIFY2(texts.contains(expected), qPrintable(expected));
    }
}

void TestLanguage::windowSpeaksUsersLanguage()
{
    // With no locale named, the language would be empty and the run would silently count as the
    // Chinese one.
    QCOMPARE(Translation::MessagesLocale().isEmpty(), false);
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    // Compares two yes/no answers, so it also fails if English is installed in the Chinese run.
    QCOMPARE(Translation::Installed() == QLatin1String("en"), English());
    CMainFrame* frame = app.MainFrame();

    // The menus with a document, then without one, the tool bar and the status bar.
    QStringList texts = TextsOf(frame);
    for (QMenu* menu : frame->CurrentMenus())
        AddAction(texts, menu->menuAction());
    // A plain start opens one document. Closing it switches the window to its shorter set of
    // menus, which the next loop reads.
    frame->Action(CommandId::FileClose)->trigger();
    for (QMenu* menu : frame->CurrentMenus())
        AddAction(texts, menu->menuAction());
    texts << TextsOf(frame->ToolBar()) << TextsOf(frame->StatusBar());
    CheckTexts(texts, {"文件(&F)", "新建(&N)\tCtrl+N", "创建新文档", "就绪", "标准", "蓝色样式(&B)", "最近的文件"});
    // The check above only proves that Chinese is absent; this one proves that an English text is
    // there.
    if (English())
        QVERIFY(texts.contains(QStringLiteral("&File")));

    // The main dialogs.
    CSettingDlg settings({}, frame);
    CBarcodeDlg barcode({}, frame);
    CCalibrationDlg calibration({}, {}, frame);
    CHelpDlg help(frame);
    CAboutDlg about(frame);
    CWindowsDlg windows(frame->MdiArea(), frame);
    CCustomizeDlg customize(frame, frame);
    CSheetPickerDlg picker(frame->SheetCommands().Library(), frame);
    QStringList dialogTexts;
    // The dialogs are built but not shown, as their texts can be read without that. Being declared
    // after app, they are destroyed before it.
    for (QWidget* dialog : std::initializer_list<QWidget*>{&settings, &barcode, &calibration, &help, &about, &windows,
                                                           &customize, &picker})
        dialogTexts << TextsOf(dialog);
    CheckTexts(
        dialogTexts,
        {"设置", "纸张宽", "条码设置", "打印机校准", "使用说明", "关于 Etikor", "全部重置", "选择标签纸", "厂家"});

    // Messages: a file that is not there, through the message path.
    QTemporaryDir folder;
    QVERIFY(!frame->OpenFile(folder.filePath(QStringLiteral("missing.etk"))));
    // Keeps the strings that name the file. One hit among captions and texts means the user was
    // told once.
    const QStringList said = m_messages.filter(QStringLiteral("missing.etk"));
    QCOMPARE(said.size(), 1);
    // Without expected texts the Chinese run merely checks that something was said, so its wording
    // is checked below.
    CheckTexts(m_messages, {});
    if (!English())
        QVERIFY2(said.first().startsWith(QStringLiteral("打开文件失败！"))
                     && said.first().endsWith(QStringLiteral("文件不存在。")),
                 qPrintable(said.first()));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
