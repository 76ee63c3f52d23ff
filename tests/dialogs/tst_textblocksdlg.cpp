/*
 * Drives the text-block dialog through its controls and checks what reaches the settings and the
 * preview picture. Before each test, init makes a fresh temporary profile and redirects message
 * boxes into m_messages, so a refusal is recorded instead of blocking the run; cleanup puts the
 * standard dialogs back and then drops the profile. The tests click and type by control id, then
 * read results back with LoadTextBlocks or compare rendered images pixel by pixel.
 */
#include "dialogs/ControlIds.h"
#include "dialogs/LabelPreview.h"
#include "dialogs/TextBlocksDlg.h"
#include "dialogs/UserDialogs.h"
#include "settings/SettingsAccessor.h"
#include "settings/TextBlocks.h"

#include "InkBounds.h"
#include "TempProfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using namespace TextBlocksControl;

// Looks the control up by the object name made from its id. A missing control, or one of another
// class, ends the whole program through qFatal, so callers may use the result without a null
// check.
template <typename Control>
Control* Find(const CTextBlocksDlg& dlg, int id)
{
    auto* control = dlg.findChild<Control*>(ControlId::Name(id));
    if (!control)
        qFatal("no control %d", id);
    return control;
}

QLineEdit* Box(const CTextBlocksDlg& dlg, int id) { return Find<QLineEdit>(dlg, id); }
void Click(const CTextBlocksDlg& dlg, int id) { Find<QPushButton>(dlg, id)->click(); }

// Types into the box as the user does: the box says it was edited, not set.
void Type(const CTextBlocksDlg& dlg, int id, const QString& text)
{
    QLineEdit* box = Box(dlg, id);
    box->setText(text);
    // QLineEdit::setText() emits textChanged but not textEdited, so the signal for user edits has
    // to be raised by hand.
    Q_EMIT box->textEdited(text);
}

// An unknown text gives index -1, which clears the combo box and returns false, so a renamed entry
// fails the caller's QVERIFY instead of passing silently.
bool Choose(const CTextBlocksDlg& dlg, int id, const QString& text)
{
    QComboBox* combo = Find<QComboBox>(dlg, id);
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    return index >= 0;
}

} // namespace

// The dialog edits its own copy of the blocks, stores them only on OK and
// 应用, refuses what is not a number as the settings dialog does, keeps
// the drawing order the list shows, and draws the label with them.
class TestTextBlocksDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void storesWhatWasTyped();
    void refusesBadNumbers_data();
    void refusesBadNumbers();
    void orderAndLimit();
    void previewShowsTheBlocks();

private:
    std::unique_ptr<CTempProfile> m_profile;
    QStringList m_messages;
};

void TestTextBlocksDlg::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_messages.clear();
    // The hook outlives this call and captures the test object, so cleanup must replace it before
    // the object is gone.
    UserDialogs::s_showMessage = [this](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
        m_messages.append(text);
    };
}

void TestTextBlocksDlg::cleanup()
{
    // Nothing else here undoes the hooks, including the colour and font ones set by
    // storesWhatWasTyped; left in place, they would answer in later tests.
    UserDialogs::UseStandardDialogs();
    m_profile.reset();
}

void TestTextBlocksDlg::storesWhatWasTyped()
{
    // The choosers answer at once without opening a window. A filled optional stands for a
    // confirmed choice.
    UserDialogs::s_chooseColor = [](QWidget*, const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
    UserDialogs::s_chooseFont = [](QWidget*, const QFont& initial) {
        // Starts from the font the dialog offers and changes just family, size and weight, so the
        // other attributes stay as the dialog had them.
        QFont font = initial;
        font.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPointSizeF(20);
        font.setBold(true);
        return std::optional<QFont>(font);
    };
    CTextBlocksDlg dlg(nullptr);
    // The new profile holds no blocks, so whatever is stored later comes from this test.
    QCOMPARE(dlg.m_blocks.size(), size_t(0));
    Click(dlg, kAdd);
    Type(dlg, kX, QStringLiteral("30"));
    Type(dlg, kY, QStringLiteral("12.5"));
    Type(dlg, kWidth, QStringLiteral("40"));
    Type(dlg, kHeight, QStringLiteral("10"));
    Type(dlg, kText, QStringLiteral("￥${行2}"));
    Click(dlg, kChooseFont);
    Click(dlg, kColor);
    QVERIFY(Choose(dlg, kHAlign, QStringLiteral("右")));
    QVERIFY(Choose(dlg, kVAlign, QStringLiteral("下")));
    QVERIFY(Choose(dlg, kRotation, QStringLiteral("90°")));
    QVERIFY(Choose(dlg, kFit, QStringLiteral("单行")));
    Find<QCheckBox>(dlg, kShrink)->setChecked(true);
    Type(dlg, kMinSize, QStringLiteral("8"));

    // Nothing is stored before 应用.
    QVERIFY(LoadTextBlocks().empty());
    // The spy is attached after the editing, so it counts the signal from the apply button alone.
    QSignalSpy saved(&dlg, &CTextBlocksDlg::SettingsSaved);
    Click(dlg, kApply);
    QCOMPARE(saved.size(), 1);
    QVERIFY(m_messages.isEmpty());

    TextBlock expected;
    expected.rect = LabelRect{30, 12.5, 40, 10};
    expected.text = QStringLiteral("￥${行2}");
    expected.family = QStringLiteral("WenQuanYi Micro Hei");
    expected.pointSize = 20;
    expected.bold = true;
    // COLORREF keeps red in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF and not
    // 0xFF0000.
    expected.color = 0x0000FF; // COLORREF red
    expected.hAlign = BlockHAlign::Right;
    expected.vAlign = BlockVAlign::Bottom;
    expected.rotation = 90;
    expected.fit = BlockFit::OneLine;
    expected.shrink = true;
    expected.minPointSize = 8;
    const std::vector<TextBlock> stored = LoadTextBlocks();
    QCOMPARE(stored.size(), size_t(1));
    // Goes through the field names instead of comparing whole structs, so a mismatch shows the two
    // values, and a newly listed field is covered without changing this loop.
    for (const QString& field : TextBlockFieldNames())
        QCOMPARE(TextBlockField(stored[0], field), TextBlockField(expected, field));

    // On disk too: a fresh store of the same file reads the same blocks.
    CProfileStore again(m_profile->FilePath());
    // Blocks are numbered from 1 in the file, so stored[0] is found under the key for 1.
    QCOMPARE(again.GetProfileString(TextBlockKeys::kSection, TextBlockKeys::FieldKey(1, QStringLiteral("text"))),
             expected.text);
}

void TestTextBlocksDlg::refusesBadNumbers_data()
{
    // The control id of the box to spoil. The same box must hold the focus after the refusal.
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");

    QTest::newRow("x not a number") << kX << QStringLiteral("abc");
    QTest::newRow("width negative") << kWidth << QStringLiteral("-3");
    // An empty box is refused like a wrong number; it does not count as zero or as a default.
    QTest::newRow("height empty") << kHeight << QString();
    QTest::newRow("size zero") << kSize << QStringLiteral("0");
    QTest::newRow("smallest size too large") << kMinSize << QStringLiteral("5000");
}

void TestTextBlocksDlg::refusesBadNumbers()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    CTextBlocksDlg dlg(nullptr);
    dlg.show(); // the refused box takes the focus
    // QApplication::focusWidget() stays null while no window is active, so the focus check below
    // depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    Click(dlg, kAdd);
    Type(dlg, box, typed);
    QSignalSpy saved(&dlg, &CTextBlocksDlg::SettingsSaved);
    // One refusal must do four things: store nothing, show exactly one message, keep the dialog
    // open and put the focus on the faulty box.
    Click(dlg, ControlId::kOk);
    QCOMPARE(saved.size(), 0);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), Box(dlg, box));
    QVERIFY(LoadTextBlocks().empty());
    // Nor can another block be chosen while it stands.
    Click(dlg, kAdd);
    // The second add was turned down, so the count stays at the one block with the bad value.
    QCOMPARE(dlg.m_blocks.size(), size_t(1));
}

void TestTextBlocksDlg::orderAndLimit()
{
    CTextBlocksDlg dlg(nullptr);
    auto* list = Find<QListWidget>(dlg, kList);
    for (const QString& words : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}) {
        Click(dlg, kAdd);
        Type(dlg, kText, words);
    }
    // 三 up twice: first; then 二 (now last) removed.
    Click(dlg, kUp);
    // The order goes from 一二三 through 一三二 to 三一二, which leaves 二 at row 2 for the removal below.
    Click(dlg, kUp);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(!Find<QPushButton>(dlg, kUp)->isEnabled());
    list->setCurrentRow(2);
    Click(dlg, kRemove);
    Click(dlg, ControlId::kOk);
    const std::vector<TextBlock> stored = LoadTextBlocks();
    QCOMPARE(stored.size(), size_t(2));
    QCOMPARE(stored[0].text, QStringLiteral("三"));
    QCOMPARE(stored[1].text, QStringLiteral("一"));

    CTextBlocksDlg full(nullptr);
    // Two clicks more than fit. QAbstractButton::click() does nothing on a disabled button, so the
    // surplus ones must not add blocks.
    for (int i = 0; i < kMaxTextBlocks + 2; ++i)
        Click(full, kAdd);
    QCOMPARE(full.m_blocks.size(), size_t(kMaxTextBlocks));
    QVERIFY(!Find<QPushButton>(full, kAdd)->isEnabled());
}

void TestTextBlocksDlg::previewShowsTheBlocks()
{
    CTextBlocksDlg dlg(nullptr);
    auto* preview = Find<CLabelPreview>(dlg, kPreview);
    // The stock layout's own title and text are not under test here.
    const QImage before = preview->Render();
    Click(dlg, kAdd);
    Type(dlg, kX, QStringLiteral("0"));
    Type(dlg, kY, QStringLiteral("0"));
    Type(dlg, kWidth, QStringLiteral("20"));
    Type(dlg, kHeight, QStringLiteral("12"));
    Type(dlg, kText, QStringLiteral("■■"));
    // The typed values were never applied, so a changed picture shows that the preview follows the
    // dialog's working copy and not the stored settings.
    const QImage after = preview->Render();
    QVERIFY(after != before);
    // The block's ink comes where its rectangle lies: the label's top-left corner.
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    // The union starts out empty, and since the images differ it holds at least one pixel. Its
    // left and top edges must fall in the first third and the upper half, so ink placed elsewhere
    // on the label is noticed.
    QVERIFY(changed.left() < after.width() / 3);
    QVERIFY(changed.top() < after.height() / 2);
    // Cut off, the block is gone from the picture.
    Type(dlg, kWidth, QStringLiteral("0"));
    // The block is still in the list with zero width; it must leave no trace, making the picture
    // equal to the first one again.
    QCOMPARE(preview->Render(), before);
}

QTEST_MAIN(TestTextBlocksDlg)
#include "tst_textblocksdlg.moc"
