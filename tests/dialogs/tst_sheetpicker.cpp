/*
 * Drives the real dialogs through their widgets, looked up by control id, and checks what the
 * widgets show, what the picker returns and what the stored layout holds afterwards. One sheet
 * library is written to a temporary folder and loaded once for the whole run, while a new
 * temporary profile surrounds every test run. The picker tests build the dialog directly on that
 * library; the settings test reaches it through a button, with a hook standing in for the modal
 * run. Functions ending in _data supply rows to the test of the same name.
 */
#include "dialogs/ControlIds.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/SheetPickerDlg.h"
#include "dialogs/SheetTableModel.h"
#include "dialogs/UserDialogs.h"
#include "settings/LayoutSettings.h"
#include "settings/NumberText.h"
#include "sheets/SheetFit.h"

#include "TempProfile.h"
#include "TestSheets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The sheet picker over a small library: what typing and the filters keep,
// that an unusable sheet cannot be chosen, the note on an adjusted fit, and
// the settings dialog's 选择标签纸... filling its boxes, stored only by 应用,
// and forgetting the sheet once a length is edited.
class TestSheetPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once, while init and cleanup run around
    // each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();
    void search_data();
    void search();
    void filters_data();
    void filters();
    void unusableCannotBeChosen();
    void enterChoosesAndNotesTheFit();
    void settingDlgButtonFillsBoxes();
    void editedLengthForgetsSheet_data();
    void editedLengthForgetsSheet();

private:
    [[nodiscard]] QStringList Listed(const CSheetPickerDlg& picker) const;
    [[nodiscard]] const StockSheet& Sheet(const QString& fullName) const;

    // Declared before m_library, so the folder is removed after the library has been destroyed.
    QTemporaryDir m_dir;
    CSheetLibrary m_library;
    std::unique_ptr<CTempProfile> m_profile;
};

namespace {

// A missing id or a widget of another type both end in qFatal, because callers use the pointer
// unchecked. QVERIFY would not compile here: it leaves the function with a plain return, and this
// one returns a value.
template <typename T>
T* Control(const QWidget& dialog, int id)
{
    auto* control = dialog.findChild<T*>(ControlId::Name(id));
    if (!control)
        qFatal("no control %d", id);
    return control;
}

} // namespace

void TestSheetPicker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestSheets::Write(m_dir.path());
    TestSheets::Load(m_library, m_dir.path());
    // The rows in search_data and filters_data are written against exactly these six sheets, so a
    // changed test library stops the run here instead of failing row by row.
    QCOMPARE(m_library.Sheets().size(), 6);
    QVERIFY(!Sheet(QStringLiteral("Testwerk TW-OFF")).Usable());
}

void TestSheetPicker::init() { m_profile = std::make_unique<CTempProfile>(); }

void TestSheetPicker::cleanup()
{
    // Also runs after a failed check has left a test early, so the dialog hook set in
    // settingDlgButtonFillsBoxes need not be undone there.
    UserDialogs::UseStandardDialogs();
    // Destroys the old profile before init builds the next; the assignment in init alone would
    // construct the new one while the old still existed.
    m_profile.reset();
}

// Names come back in model row order, so comparing with an expected list checks the order as well
// as the contents. A view with some other model yields an empty list.
QStringList TestSheetPicker::Listed(const CSheetPickerDlg& picker) const
{
    const auto* model =
        qobject_cast<const CSheetTableModel*>(Control<QTableView>(picker, SheetPickerControl::kList)->model());
    QStringList names;
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->Sheet(row)->FullName();
    return names;
}

const StockSheet& TestSheetPicker::Sheet(const QString& fullName) const
{
    const SheetLookup found = m_library.Find(fullName);
    if (!found.sheet)
        qFatal("no sheet %s", qPrintable(fullName));
    return *found.sheet;
}

void TestSheetPicker::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");

    // Includes the unusable TW-OFF: a search does not hide such sheets.
    const QStringList all70x37{"Testwerk TW-24", "Testwerk TW-OFF", "Testwerk TW-T1"};
    QTest::newRow("nothing") << "" << QStringList{"Testwerk TW-21",  "Testwerk TW-24", "Testwerk TW-LTR",
                                                  "Testwerk TW-OFF", "Testwerk TW-T1", "Testwerk TW-WIDE"};
    QTest::newRow("size with x") << "70x37" << all70x37;
    QTest::newRow("size with ×") << "70×37" << all70x37;
    QTest::newRow("size turned round") << "37 x 70 mm" << all70x37;
    QTest::newRow("part, any case") << "tw-21" << QStringList{"Testwerk TW-21"};
    QTest::newRow("alias") << "TW21A" << QStringList{"Testwerk TW-21"};
    // Both parts must match: the size alone gives three sheets, and the word narrows them to
    // TW-24.
    QTest::newRow("description and size") << "versand 70x37" << QStringList{"Testwerk TW-24"};
    QTest::newRow("nothing found") << "Avery 99x99" << QStringList{};
}

void TestSheetPicker::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    CSheetPickerDlg picker(m_library);
    QLineEdit* search = Control<QLineEdit>(picker, SheetPickerControl::kSearch);
    // An empty string sends no keys, so the first row checks the picker as it opens. The list is
    // read straight after the last key, without waiting, so filtering has to happen at once.
    QTest::keyClicks(search, typed);
    QCOMPARE(Listed(picker), listed);
    // The first usable sheet is selected, ready for Enter.
    const StockSheet* current = picker.Current();
    if (listed.isEmpty()) {
        QVERIFY(!current);
        QVERIFY(!Control<QPushButton>(picker, ControlId::kOk)->isEnabled());
    } else {
        // Every row with results holds at least one usable sheet. A search that leaves just TW-OFF
        // has no selection and is covered by unusableCannotBeChosen.
        QVERIFY(current && current->Usable());
    }
}

void TestSheetPicker::filters_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QStringList>("listed");

    // The paper rows split the six sheets into four, one and one, with none on a roll.
    QTest::newRow("A4") << "A4"
                        << "不限"
                        << QStringList{"Testwerk TW-21", "Testwerk TW-24", "Testwerk TW-OFF", "Testwerk TW-WIDE"};
    QTest::newRow("Letter") << "Letter"
                            << "不限" << QStringList{"Testwerk TW-LTR"};
    QTest::newRow("other paper") << "其他"
                                 << "不限" << QStringList{"Testwerk TW-T1"};
    QTest::newRow("roll") << "卷纸"
                          << "不限" << QStringList{};
    QTest::newRow("1 to 10 labels") << "全部"
                                    << "1–10" << QStringList{"Testwerk TW-T1"};
    QTest::newRow("21 to 30 labels") << "全部"
                                     << "21–30"
                                     << QStringList{"Testwerk TW-21", "Testwerk TW-24", "Testwerk TW-LTR",
                                                    "Testwerk TW-OFF"};
    // The two filters combine: A4 alone keeps four sheets, and the label range leaves one of them.
    QTest::newRow("A4, 11 to 20") << "A4"
                                  << "11–20" << QStringList{"Testwerk TW-WIDE"};
}

void TestSheetPicker::filters()
{
    QFETCH(QString, paper);
    QFETCH(QString, labels);
    QFETCH(QStringList, listed);
    CSheetPickerDlg picker(m_library);
    auto* paperBox = Control<QComboBox>(picker, SheetPickerControl::kPaper);
    auto* labelsBox = Control<QComboBox>(picker, SheetPickerControl::kLabels);
    // findText returns -1 for an absent entry, and setting that index would clear the box. The
    // match is exact, so the ranges need the same dash as the dialog's entries.
    QVERIFY(paperBox->findText(paper) >= 0 && labelsBox->findText(labels) >= 0);
    paperBox->setCurrentIndex(paperBox->findText(paper));
    labelsBox->setCurrentIndex(labelsBox->findText(labels));
    QCOMPARE(Listed(picker), listed);
}

void TestSheetPicker::unusableCannotBeChosen()
{
    CSheetPickerDlg picker(m_library);
    QTest::keyClicks(Control<QLineEdit>(picker, SheetPickerControl::kSearch), QStringLiteral("TW-OFF"));
    QCOMPARE(Listed(picker), QStringList{"Testwerk TW-OFF"});
    // Listed, greyed and with its reason, but never selected for a choice.
    QVERIFY(!picker.Current());
    auto* list = Control<QTableView>(picker, SheetPickerControl::kList);
    const QModelIndex row = list->model()->index(0, 0);
    QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("不可用：")));
    QVERIFY(row.data(Qt::ForegroundRole).isValid());

    // Selected by hand it shows why, and neither 确定 nor Enter take it.
    list->setCurrentIndex(row);
    // A current sheet is therefore not necessarily a usable one.
    QVERIFY(picker.Current());
    QVERIFY(Control<QLabel>(picker, SheetPickerControl::kNote)->text().startsWith(QStringLiteral("不可用：")));
    QVERIFY(!Control<QPushButton>(picker, ControlId::kOk)->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    // Called directly to get past the disabled button, so accept itself has to refuse. A new
    // QDialog's result is already Rejected, and it must stay that way.
    picker.accept();
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QVERIFY(!picker.Chosen());
}

void TestSheetPicker::enterChoosesAndNotesTheFit()
{
    CSheetPickerDlg picker(m_library);
    picker.show();
    // QDialog hands Return to its default button only while that button is visible, so the picker
    // is really shown before the key is sent.
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClicks(Control<QLineEdit>(picker, SheetPickerControl::kSearch), QStringLiteral("TW-WIDE"));
    // Stored wider than sold, so the grid gets its 2 columns: the line says so.
    const std::optional<SheetFit> fit = FitSheet(Sheet(QStringLiteral("Testwerk TW-WIDE")));
    QVERIFY(fit && fit->overlapping);
    QCOMPARE(Control<QLabel>(picker, SheetPickerControl::kNote)->text(),
             QStringLiteral("按 Etikor 的排列规则，标签宽度记为 75.92 毫米（实际 60 毫米）；标签位置不变。"));

    QTest::keyClick(Control<QLineEdit>(picker, SheetPickerControl::kSearch), Qt::Key_Return);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QVERIFY(picker.Chosen());
    QCOMPARE(picker.Chosen()->FullName(), QStringLiteral("Testwerk TW-WIDE"));
}

void TestSheetPicker::settingDlgButtonFillsBoxes()
{
    const StockSheet& sheet = Sheet(QStringLiteral("Testwerk TW-21"));
    const std::optional<SheetFit> fit = FitSheet(sheet);
    QVERIFY(fit);
    // Runs inside click() below in place of a modal loop, which would block the test. Typing
    // leaves the first usable match selected, accept takes it, and the result goes back to the
    // settings dialog. Any other dialog counts as cancelled.
    UserDialogs::s_runDialog = [](QDialog& dialog) {
        auto* picker = qobject_cast<CSheetPickerDlg*>(&dialog);
        if (!picker)
            return int(QDialog::Rejected);
        QTest::keyClicks(Control<QLineEdit>(*picker, SheetPickerControl::kSearch), QStringLiteral("TW-21"));
        picker->accept();
        return picker->result();
    };

    CSettingDlg dlg;
    // Without the explicit return type the lambda would return a copy of the library instead of a
    // reference to it.
    dlg.SetSheetLibrary([this]() -> const CSheetLibrary& { return m_library; });
    auto* name = Control<QLabel>(dlg, SettingControl::kSheetName);
    QVERIFY(name->text().endsWith(CSettingDlg::kCustomSheet));
    Control<QPushButton>(dlg, SettingControl::kChooseSheet)->click();

    const QList<std::pair<int, float>> boxes{
        {SettingControl::kPageWidth, fit->m_pageCx},  {SettingControl::kPageHeight, fit->m_pageCy},
        {SettingControl::kOffsetX, fit->m_nOffx},     {SettingControl::kOffsetY, fit->m_nOffy},
        {SettingControl::kLabelWidth, fit->m_idCx},   {SettingControl::kLabelHeight, fit->m_idCy},
        {SettingControl::kLabelGapX, fit->m_idOffCx}, {SettingControl::kLabelGapY, fit->m_idOffCy}};
    // The boxes show rounded text, while the check after 应用 wants the unrounded lengths: a third
    // would read 0.333333 and could not be recovered from that text.
    for (const auto& [id, value] : boxes)
        QCOMPARE(Control<QLineEdit>(dlg, id)->text(), NumberText::Format(value, 6));
    QVERIFY(name->text().endsWith(QStringLiteral("Testwerk TW-21")));
    // Nothing stored until 应用.
    QVERIFY(!LoadLayoutSettings().m_sheet.IsSet());

    Control<QPushButton>(dlg, SettingControl::kApply)->click();
    const LayoutSettings stored = LoadLayoutSettings();
    LayoutSettings expected;
    fit->ApplyTo(expected);
    QVERIFY(SameLengths(stored, expected)); // exact floats, not six digits' worth
    QCOMPARE(stored.m_sheet.name, QStringLiteral("Testwerk TW-21"));
    // The stored sheet carries its own measurements besides its name, apart from the layout
    // lengths compared above.
    QCOMPARE(stored.m_sheet.labelHeight, 38.1f);
    QCOMPARE(stored.m_sheet.cornerRadius, 1.5f);
}

void TestSheetPicker::editedLengthForgetsSheet_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");

    QTest::newRow("title only") << int(SettingControl::kTitle) << "新标题" << true;
    QTest::newRow("text rectangle") << int(SettingControl::kContextWidth) << "50" << true;
    // 60 is the real width of TW-WIDE, but its fitted layout holds 75.92, so typing 60 still
    // counts as a change and drops the sheet.
    QTest::newRow("label width") << int(SettingControl::kLabelWidth) << "60" << false;
    QTest::newRow("vertical gap") << int(SettingControl::kLabelGapY) << "2" << false;
    QTest::newRow("paper height") << int(SettingControl::kPageHeight) << "280" << false;
    // Empty means the box is left alone, see the test below; applying an untouched length must not
    // count as an edit.
    QTest::newRow("offset, same text") << int(SettingControl::kOffsetX) << "" << true;
}

void TestSheetPicker::editedLengthForgetsSheet()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    LayoutSettings layout;
    const StockSheet& sheet = Sheet(QStringLiteral("Testwerk TW-WIDE"));
    QVERIFY(FitSheet(sheet));
    FitSheet(sheet)->ApplyTo(layout);
    layout.m_sheet = ChosenSheet{sheet.FullName(), 2, 60, 37};
    // Saved before the dialog is built, since the stored settings are its only source for the
    // sheet here; no library is set.
    QVERIFY(SaveLayoutSettings(layout));

    CSettingDlg dlg;
    auto* edit = Control<QLineEdit>(dlg, box);
    // setText emits textChanged but not textEdited, so noticing the edit cannot depend on the
    // latter.
    if (!typed.isEmpty())
        edit->setText(typed);
    Control<QPushButton>(dlg, SettingControl::kApply)->click();
    const LayoutSettings stored = LoadLayoutSettings();
    QCOMPARE(stored.m_sheet.IsSet(), kept);
    // Forgetting clears the stored name too, and the label goes back to the custom text without
    // the dialog being reopened.
    QCOMPARE(stored.m_sheet.name, kept ? sheet.FullName() : QString());
    QVERIFY(Control<QLabel>(dlg, SettingControl::kSheetName)
                ->text()
                .endsWith(kept ? sheet.FullName() : CSettingDlg::kCustomSheet));
}

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included after
// the class definition.
QTEST_MAIN(TestSheetPicker)
#include "tst_sheetpicker.moc"
