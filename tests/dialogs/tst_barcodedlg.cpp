/*
 * Drives the barcode settings dialog through its real controls and checks what it shows, stores,
 * refuses and repaints. The helpers find controls by numeric id and pick list items by their
 * visible text. Around each test row, init sets up a fresh profile and diverts message boxes into
 * m_warnings, and cleanup undoes both. Most checks then compare the dialog with
 * LoadBarcodeSettings, or look in the profile file itself when the point is that nothing was
 * written.
 */
#include "dialogs/BarcodeDlg.h"
#include "dialogs/ControlIds.h"
#include "dialogs/UserDialogs.h"
#include "settings/BarcodeSettings.h"
#include "settings/SettingsAccessor.h"

#include "TempProfile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

// The data tables carry whole BarcodeSettings values, and addColumn and QFETCH handle their values
// by metatype.
Q_DECLARE_METATYPE(BarcodeSettings)

namespace {

// Stands for the document view: counts its paints.
class CCountingView : public QWidget
{
public:
    int paints = 0;

protected:
    // Draws nothing. Qt may merge several update requests into one paint, so the count can show
    // that a repaint came, not how many were asked for.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

using namespace BarcodeControl;

template <typename Control>
Control* Find(const CBarcodeDlg& dlg, int id)
{
    // The lookup matches both object name and type, so a control of another class under the same
    // id counts as missing too. qFatal ends the program, which is why callers use the pointer
    // unchecked.
    auto* control = dlg.findChild<Control*>(ControlId::Name(id));
    if (!control)
        qFatal("no control %d", id);
    return control;
}

QLineEdit* Box(const CBarcodeDlg& dlg, int id) { return Find<QLineEdit>(dlg, id); }
QComboBox* Combo(const CBarcodeDlg& dlg, int id) { return Find<QComboBox>(dlg, id); }
QCheckBox* HumanText(const CBarcodeDlg& dlg) { return Find<QCheckBox>(dlg, kHumanText); }
// click() does nothing on a disabled button but works while the dialog is hidden, which several
// tests here rely on.
void Click(const CBarcodeDlg& dlg, int id) { Find<QPushButton>(dlg, id)->click(); }

// Picks the item with the text, as the user sees it.
bool Choose(const CBarcodeDlg& dlg, int id, const QString& text)
{
    QComboBox* combo = Combo(dlg, id);
    // findText gives -1 for a text that is not in the list; setting that index clears the
    // selection and Choose returns false, so callers wrap it in QVERIFY.
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    return index >= 0;
}

BarcodeSettings Make(LabelRect rect, BarcodeType type, BarcodeSource source, BarcodeLevel level, bool humanText)
{
    return {rect, type, source, level, humanText};
}

// Field by field, so a failure names the field.
void CompareSettings(const BarcodeSettings& actual, const BarcodeSettings& expected)
{
    // A failing QCOMPARE returns from this helper only: the test is marked failed, but the calling
    // function goes on.
    QCOMPARE(actual.m_rect.x, expected.m_rect.x);
    QCOMPARE(actual.m_rect.y, expected.m_rect.y);
    QCOMPARE(actual.m_rect.width, expected.m_rect.width);
    QCOMPARE(actual.m_rect.height, expected.m_rect.height);
    QCOMPARE(BarcodeTypeWord(actual.m_type), BarcodeTypeWord(expected.m_type));
    QCOMPARE(BarcodeSourceWord(actual.m_source), BarcodeSourceWord(expected.m_source));
    QCOMPARE(BarcodeLevelWord(actual.m_level), BarcodeLevelWord(expected.m_level));
    QCOMPARE(actual.m_humanText, expected.m_humanText);
}

} // namespace

class TestBarcodeDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showsStored_data();
    void showsStored();
    void applyStoresWhatWasChosen_data();
    void applyStoresWhatWasChosen();
    void refusesNonNumber_data();
    void refusesNonNumber();
    void cancelAfterApplyKeepsApplied_data();
    void cancelAfterApplyKeepsApplied();
    void saveRepaintsActiveView_data();
    void saveRepaintsActiveView();
    void failedSaveIsReported();
    void fieldsFollowKind_data();
    void fieldsFollowKind();
    void listsOpenBelowTheirField_data();
    void listsOpenBelowTheirField();

private:
    // One diverted message box. The icon is not kept, so no test here can depend on it.
    struct Warning
    {
        QWidget* parent;
        QString caption;
        QString text;
    };

    [[nodiscard]] bool ProfileHasBarcode() const;

    // Held by pointer so that each row can replace it: init builds a new profile and cleanup
    // destroys it.
    std::unique_ptr<CTempProfile> m_profile;
    QList<Warning> m_warnings;
};

void TestBarcodeDlg::initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Etikor")); }

void TestBarcodeDlg::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_warnings.clear();
    // Without this a message would open a real box and wait for somebody to close it. The handler
    // captures this object, so cleanup has to take it out again.
    UserDialogs::s_showMessage = [this](QWidget* parent, QMessageBox::Icon, const QString& caption,
                                        const QString& text) {
        m_warnings.append({parent, caption, text});
    };
}

void TestBarcodeDlg::cleanup()
{
    UserDialogs::UseStandardDialogs();
    m_profile.reset();
}

bool TestBarcodeDlg::ProfileHasBarcode() const
{
    // Reads the file directly instead of asking the bound store, so it sees what reached the disk
    // and not a value held only in memory. Either key is enough to count as stored.
    QSettings file(m_profile->FilePath(), QSettings::IniFormat);
    file.beginGroup(CSettingsAccessor::kSection);
    return file.contains(BarcodeKeys::kType) || file.contains(BarcodeKeys::kRect);
}

void TestBarcodeDlg::showsStored_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<BarcodeSettings>("stored");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("choices"); // kind, source, level
    QTest::addColumn<bool>("levelEnabled");
    QTest::addColumn<bool>("humanTextEnabled");

    // With no barcode chosen, neither the level nor the text option applies, so both are disabled.
    QTest::newRow("nothing stored") << false << BarcodeSettings{} << QStringList{"0", "0", "0", "0"}
                                    << QStringList{"无", "整个标签", "M（15%）"} << false << false;
    // Boxes show numbers in their shortest form, with an exponent for very small ones: 1.5e-7
    // appears as 1.5e-07.
    QTest::newRow("QR, last line") << true
                                   << Make({1.5, 0.1, 20, 1.5e-7}, BarcodeType::Qr, BarcodeSource::Last,
                                           BarcodeLevel::H, false)
                                   << QStringList{"1.5", "0.1", "20", "1.5e-07"}
                                   << QStringList{"QR 码", "最后一行", "H（30%）"} << true << false;
    // At most 15 significant digits are shown, so 33.333333333333336 loses its last two and ends
    // as 33.3333333333333.
    QTest::newRow("EAN-13, first line") << true
                                        << Make({-2, 33.333333333333336, 40, 12}, BarcodeType::Ean13,
                                                BarcodeSource::First, BarcodeLevel::L, true)
                                        << QStringList{"-2", "33.3333333333333", "40", "12"}
                                        << QStringList{"EAN-13", "第一行", "L（7%）"} << false << true;
}

void TestBarcodeDlg::showsStored()
{
    QFETCH(bool, store);
    QFETCH(BarcodeSettings, stored);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, choices);
    QFETCH(bool, levelEnabled);
    QFETCH(bool, humanTextEnabled);

    // Has to come before the dialog is built: the checks below read the controls straight after
    // construction, without showing it.
    if (store)
        QVERIFY(SaveBarcodeSettings(stored));

    CBarcodeDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("条码设置"));
    QCOMPARE(
        (QStringList{Box(dlg, kX)->text(), Box(dlg, kY)->text(), Box(dlg, kWidth)->text(), Box(dlg, kHeight)->text()}),
        boxes);
    QCOMPARE((QStringList{Combo(dlg, kType)->currentText(), Combo(dlg, kSource)->currentText(),
                          Combo(dlg, kLevel)->currentText()}),
             choices);
    QCOMPARE(HumanText(dlg)->isChecked(), stored.m_humanText);
    QCOMPARE(HumanText(dlg)->text(), QStringLiteral("显示条码下方的数字"));
    QCOMPARE(Combo(dlg, kLevel)->isEnabled(), levelEnabled);
    QCOMPARE(HumanText(dlg)->isEnabled(), humanTextEnabled);
}

void TestBarcodeDlg::applyStoresWhatWasChosen_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("choices"); // kind, source, level
    QTest::addColumn<bool>("humanText");
    QTest::addColumn<BarcodeSettings>("expected");

    using T = BarcodeType;
    using S = BarcodeSource;
    using L = BarcodeLevel;
    QTest::newRow("none") << QStringList{"0", "0", "0", "0"} << QStringList{"无", "整个标签", "M（15%）"} << false
                          << Make({0, 0, 0, 0}, T::None, S::Label, L::M, false);
    QTest::newRow("Code 128") << QStringList{"1.5", "2", "30", "8.25"} << QStringList{"Code 128", "第一行", "L（7%）"}
                              << true << Make({1.5, 2, 30, 8.25}, T::Code128, S::First, L::L, true);
    // Level Q is stored although EAN-13 disables the level list: a disabled control still hands
    // over its value.
    QTest::newRow("EAN-13") << QStringList{"0.1", "-1", "37.29", "25.93"}
                            << QStringList{"EAN-13", "最后一行", "Q（25%）"} << false
                            << Make({0.1, -1, 37.29, 25.93}, T::Ean13, S::Last, L::Q, false);
    QTest::newRow("EAN-8") << QStringList{"3", "4", "26.73", "21.31"} << QStringList{"EAN-8", "整个标签", "H（30%）"}
                           << true << Make({3, 4, 26.73, 21.31}, T::Ean8, S::Label, L::H, true);
    QTest::newRow("UPC-A") << QStringList{"5", "6", "37.29", "25.93"} << QStringList{"UPC-A", "第一行", "M（15%）"}
                           << false << Make({5, 6, 37.29, 25.93}, T::UpcA, S::First, L::M, false);
    // The mirror case: QR disables the text option, yet its tick must be stored as true.
    QTest::newRow("QR") << QStringList{"50", "2", "20", "20"} << QStringList{"QR 码", "最后一行", "H（30%）"} << true
                        << Make({50, 2, 20, 20}, T::Qr, S::Last, L::H, true);
    // Numbers are read from the start of the text, after any spaces, as far as they make sense: "
    // 7mm" gives 7, "1e1" gives 10, "0x10" gives 16 and "+.5" gives 0.5.
    QTest::newRow("Data Matrix, numbers as typed")
        << QStringList{" 7mm", "1e1", "0x10", "+.5"} << QStringList{"Data Matrix", "整个标签", "L（7%）"} << false
        << Make({7, 10, 16, 0.5}, T::DataMatrix, S::Label, L::L, false);
}

void TestBarcodeDlg::applyStoresWhatWasChosen()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, choices);
    QFETCH(bool, humanText);
    QFETCH(BarcodeSettings, expected);

    // From the defaults: each field differs from its default in some row.
    CBarcodeDlg dlg;
    // Same order as the strings in the boxes column, since the loop pairs them by index.
    const int ids[] = {kX, kY, kWidth, kHeight};
    for (int i = 0; i < 4; ++i)
        Box(dlg, ids[i])->setText(boxes[i]);
    QVERIFY(Choose(dlg, kType, choices[0]));
    QVERIFY(Choose(dlg, kSource, choices[1]));
    QVERIFY(Choose(dlg, kLevel, choices[2]));
    HumanText(dlg)->setChecked(humanText);
    Click(dlg, kApply);

    // A refused number would have raised a message, so this separates a rejected input from a
    // wrongly stored one.
    QVERIFY(m_warnings.isEmpty());
    CompareSettings(LoadBarcodeSettings(), expected);
}

void TestBarcodeDlg::refusesNonNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button");

    // The rows alternate between Apply and OK because both must refuse. "inf" and "nan" are
    // included because common number parsers accept them, though neither is usable as a position.
    QTest::newRow("letters, apply") << "abc" << kApply;
    QTest::newRow("empty, OK") << "" << ControlId::kOk;
    QTest::newRow("sign alone, apply") << "-" << kApply;
    QTest::newRow("inf, OK") << "inf" << ControlId::kOk;
    QTest::newRow("nan, apply") << "nan" << kApply;
}

void TestBarcodeDlg::refusesNonNumber()
{
    QFETCH(QString, text);
    QFETCH(int, button);

    CBarcodeDlg dlg;
    dlg.show();
    // Focus is checked below, and QApplication::focusWidget() is null unless one of the program's
    // windows is active.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    // Valid numbers surround the bad one: the width of 30 after it must not be taken, which shows
    // that reading stops at the first refused box.
    Box(dlg, kX)->setText("5");
    Box(dlg, kY)->setText(text);
    Box(dlg, kWidth)->setText("30");
    QVERIFY(Choose(dlg, kType, QStringLiteral("QR 码")));
    Click(dlg, button);

    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(m_warnings[0].text, QStringLiteral("请输入一个数字。"));
    QCOMPARE(m_warnings[0].caption, QStringLiteral("Etikor"));
    QCOMPARE(m_warnings[0].parent, &dlg);

    QLineEdit* refused = Box(dlg, kY);
    QCOMPARE(QApplication::focusWidget(), refused);
    // The refused text is selected, so the next key typed replaces it. For the empty row this
    // compares two empty strings.
    QCOMPARE(refused->selectedText(), text);

    // Nothing after the refused box is taken, and nothing is stored.
    QCOMPARE(dlg.m_barcode.m_rect.width, 0.0);
    QCOMPARE(int(dlg.m_barcode.m_type), int(BarcodeType::None));
    QVERIFY(dlg.isVisible());
    // Rejected is also the result of a dialog that has not finished, so it proves that OK did not
    // accept only together with the visibility check above.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!ProfileHasBarcode());
}

void TestBarcodeDlg::cancelAfterApplyKeepsApplied_data()
{
    QTest::addColumn<QString>("how");
    // Three ways to leave without saving. Each must end in the same state, so one body serves them
    // all.
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestBarcodeDlg::cancelAfterApplyKeepsApplied()
{
    QFETCH(QString, how);

    CBarcodeDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    Box(dlg, kWidth)->setText("30");
    QVERIFY(Choose(dlg, kType, QStringLiteral("Code 128")));
    Click(dlg, kApply);
    QVERIFY(dlg.isVisible());
    // Snapshot of what Apply stored, kept as the reference for the end of the test. The width
    // check makes sure it holds the new value and not the defaults.
    const BarcodeSettings applied = LoadBarcodeSettings();
    QCOMPARE(applied.m_rect.width, 30.0);

    // From here each edited field gets a value unlike the applied one, for example width 45
    // against 30 and QR against Code 128, so anything that leaked into the settings on closing
    // would show in the comparison.
    Box(dlg, kWidth)->setText("45");
    Box(dlg, kHeight)->setText("12");
    QVERIFY(Choose(dlg, kType, QStringLiteral("QR 码")));
    QVERIFY(Choose(dlg, kSource, QStringLiteral("最后一行")));
    QVERIFY(Choose(dlg, kLevel, QStringLiteral("L（7%）")));
    HumanText(dlg)->setChecked(!applied.m_humanText);
    if (how == u"cancel")
        Click(dlg, ControlId::kCancel);
    else if (how == u"escape")
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else
        dlg.close();

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    CompareSettings(LoadBarcodeSettings(), applied);
    // Checks the reference itself: had Apply not stored the kind, the comparison above could still
    // pass.
    QCOMPARE(int(applied.m_type), int(BarcodeType::Code128));
}

void TestBarcodeDlg::saveRepaintsActiveView_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    // Apply leaves the dialog unfinished, so its result is still the initial value, Rejected; only
    // OK turns it into Accepted.
    QTest::newRow("apply") << kApply << int(QDialog::Rejected);
    QTest::newRow("OK") << ControlId::kOk << int(QDialog::Accepted);
}

void TestBarcodeDlg::saveRepaintsActiveView()
{
    QFETCH(int, button);
    QFETCH(int, result);

    CCountingView view;
    view.resize(100, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits for the first paint, so that it cannot arrive later and pass for the one the save
    // causes.
    QTRY_VERIFY(view.paints > 0);

    // The dialog stays hidden so that nothing else gives the view a paint.
    CBarcodeDlg dlg([&view] { return &view; });
    // Delivers any paints still queued, clears the counter, then runs the loop once more to show
    // that the view is quiet. Only then does a later paint point to the button.
    QCoreApplication::processEvents();
    view.paints = 0;
    QCoreApplication::processEvents();
    QCOMPARE(view.paints, 0);

    Box(dlg, kWidth)->setText("25");
    Click(dlg, button);
    QCOMPARE(dlg.result(), result);
    QCOMPARE(LoadBarcodeSettings().m_rect.width, 25.0);
    // A requested repaint is normally delivered by the event loop after the click has returned, so
    // this waits instead of checking once.
    QTRY_VERIFY(view.paints > 0);
}

void TestBarcodeDlg::failedSaveIsReported()
{
    // The folder is blocked only now, after init has already bound the profile, so it is the
    // dialog's own save that cannot reach the disk.
    QVERIFY(!m_profile->BlockProfileFolder().isEmpty());

    CBarcodeDlg dlg;
    Box(dlg, kWidth)->setText("25");
    QVERIFY(Choose(dlg, kType, QStringLiteral("EAN-8")));
    Click(dlg, ControlId::kOk);
    // OK closes with Accepted even though writing failed; the failure is reported by message and
    // does not keep the dialog open.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // In effect for this run.
    QCOMPARE(LoadBarcodeSettings().m_rect.width, 25.0);
    QCOMPARE(int(LoadBarcodeSettings().m_type), int(BarcodeType::Ean8));
    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(m_warnings[0].parent, &dlg);
    // The message must name the file that could not be written and say that the settings will not
    // be kept at the next start.
    QVERIFY(m_warnings[0].text.contains(m_profile->FilePath()));
    QVERIFY(m_warnings[0].text.contains(QStringLiteral("下次启动时不会保留")));
}

void TestBarcodeDlg::fieldsFollowKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("levelEnabled");
    QTest::addColumn<bool>("humanTextEnabled");

    // One row for each kind. The level goes with QR alone and the text option with the four linear
    // codes; no barcode and Data Matrix use neither.
    QTest::newRow("none") << QStringLiteral("无") << false << false;
    QTest::newRow("Code 128") << QStringLiteral("Code 128") << false << true;
    QTest::newRow("EAN-13") << QStringLiteral("EAN-13") << false << true;
    QTest::newRow("EAN-8") << QStringLiteral("EAN-8") << false << true;
    QTest::newRow("UPC-A") << QStringLiteral("UPC-A") << false << true;
    QTest::newRow("QR") << QStringLiteral("QR 码") << true << false;
    QTest::newRow("Data Matrix") << QStringLiteral("Data Matrix") << false << false;
}

void TestBarcodeDlg::fieldsFollowKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, levelEnabled);
    QFETCH(bool, humanTextEnabled);

    // Starts from a kind with the opposite field enabled, so the choice has to switch both.
    QVERIFY(SaveBarcodeSettings(Make({}, humanTextEnabled ? BarcodeType::Qr : BarcodeType::Code128,
                                     BarcodeSource::Label, BarcodeLevel::M, true)));
    CBarcodeDlg dlg;
    // No button is clicked between the choice and the checks: the controls have to follow the list
    // selection itself.
    QVERIFY(Choose(dlg, kType, kind));
    QCOMPARE(Combo(dlg, kLevel)->isEnabled(), levelEnabled);
    QCOMPARE(HumanText(dlg)->isEnabled(), humanTextEnabled);
}

void TestBarcodeDlg::listsOpenBelowTheirField_data()
{
    QTest::addColumn<int>("combo");
    QTest::addColumn<int>("current");
    QTest::newRow("kind, first item") << kType << 0;
    // The kind list has seven items, so 6 is the last. The current item matters because a list
    // laid over its field would be placed around it, and so would move with the index.
    QTest::newRow("kind, last item") << kType << 6;
    QTest::newRow("source, middle item") << kSource << 1;
    QTest::newRow("QR level, last item") << kLevel << 3;
}

// The list drops down from under the field, as in the other dialogs the
// user knows, rather than over it around the current choice.
void TestBarcodeDlg::listsOpenBelowTheirField()
{
    QFETCH(int, combo);
    QFETCH(int, current);
    CBarcodeDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QComboBox* field = Combo(dlg, combo);
    // In an empty profile the kind is none, which leaves the level list disabled; it is enabled by
    // hand so that its popup can be tried too.
    field->setEnabled(true);
    field->setCurrentIndex(current);
    field->showPopup();
    // The view sits inside a container that is the actual popup window, and it is that window's
    // position that counts.
    QWidget* popup = field->view()->window();
    QTRY_VERIFY(popup->isVisible());
    const int fieldBottom = field->mapToGlobal(QPoint(0, field->height())).y();
    const QRect list = popup->geometry();
    // Geometry is taken first and the list closed before the checks, since a failing check returns
    // at once and would leave the popup open.
    field->hidePopup();
    // One pixel of overlap is allowed, for a shared border: with a field ending at 124, a list
    // starting at 123 passes and one at 122 fails.
    QVERIFY2(list.top() >= fieldBottom - 1,
             qPrintable(QStringLiteral("list from %1, field ends at %2").arg(list.top()).arg(fieldBottom)));
    QVERIFY(list.height() > 0);
}

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestBarcodeDlg)
#include "tst_barcodedlg.moc"
