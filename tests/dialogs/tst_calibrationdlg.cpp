/*
 * Drives the calibration dialog and the sheet plan panel as a user would and checks what they
 * show, signal and store. The dialog tests follow one path: values are saved or entered, a button
 * is clicked, then the profile is read back through the same read functions that start from an
 * unmarked printer's defaults. The profile is the state they share, so it is replaced around each
 * test. The last tests use the panel alone, without a profile entry, and look at how it limits a
 * start and a copy count.
 */
#include "core/Translation.h"
#include "dialogs/CalibrationDlg.h"
#include "dialogs/ControlIds.h"
#include "dialogs/SheetPlanPanel.h"

#include "TempProfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>

// QSignalSpy records signal arguments as QVariant; this makes the struct known to that type, so
// that pageUsesValuesAsShown can take it out again with value<PrinterCalibration>().
Q_DECLARE_METATYPE(PrinterCalibration)

class TestCalibrationDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. The tests count on printer "a" having no
    // stored values at the start, which would fail if an earlier test's OK were still in effect.
    void init() { m_profile = std::make_unique<CTempProfile>(); }
    void cleanup() { m_profile.reset(); }

    void showsStoredValuesOfChosenPrinter();
    void pageUsesValuesAsShown();
    void okStoresShownPrinterOnly();
    void cancelStoresNothing();
    void boxesStopWhereValuesAreKept();
    void withoutPrintersNothingToDo();
    void planPanelLimits();
    void planPanelOnRoll_data();
    void planPanelOnRoll();

private:
    // Finds a control by the object name made from its id. The type is part of the search, so a
    // control of another class counts as missing too. qFatal ends the run, which is why callers
    // use the result without a check.
    template <typename T>
    static T* Control(QWidget& dialog, int id)
    {
        T* control = dialog.findChild<T*>(ControlId::Name(id));
        if (!control)
            qFatal("control %d missing", id);
        return control;
    }
    // setValue passes through the range of each spin box, so a value beyond a limit ends at the
    // limit. boxesStopWhereValuesAreKept relies on that.
    static void Enter(CCalibrationDlg& dialog, const PrinterCalibration& values)
    {
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kOffsetX)->setValue(values.offsetXMm);
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kOffsetY)->setValue(values.offsetYMm);
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kScaleX)->setValue(values.scaleXPercent);
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kScaleY)->setValue(values.scaleYPercent);
    }
    // Chooses as a user does, by the texts shown.
    static void Choose(CCalibrationDlg& dialog, const QString& language, const QString& dpi, bool oneBit)
    {
        auto* languages = Control<QComboBox>(dialog, CalibrationControl::kLanguage);
        auto* dpis = Control<QComboBox>(dialog, CalibrationControl::kDpi);
        // findText gives -1 for a text not in the list, and setCurrentIndex(-1) would clear the
        // choice; both texts are therefore checked before either box is changed.
        QVERIFY(languages->findText(language) >= 0 && dpis->findText(dpi) >= 0);
        languages->setCurrentIndex(languages->findText(language));
        dpis->setCurrentIndex(dpis->findText(dpi));
        Control<QCheckBox>(dialog, CalibrationControl::kOneBit)->setChecked(oneBit);
    }
    // Starts from the default settings and sets three fields, so the result can be compared whole
    // with what the dialog or the profile gives back.
    static ThermalPrinterSettings Thermal(PrinterLanguage language, int dpi, bool oneBit)
    {
        ThermalPrinterSettings settings;
        settings.language = language;
        settings.dpi = dpi;
        settings.oneBit = oneBit;
        return settings;
    }

    std::unique_ptr<CTempProfile> m_profile;
};

void TestCalibrationDlg::showsStoredValuesOfChosenPrinter()
{
    // Only "b" gets stored values. "a" thus shows what an unmarked printer has: the identity
    // calibration and default thermal settings.
    QVERIFY(SavePrinterCalibration(QStringLiteral("b"), PrinterCalibration{-1.5, 2.25, 98.5, 101.5}));
    QVERIFY(SaveThermalPrinterSettings(QStringLiteral("b"), Thermal(PrinterLanguage::Tspl, 600, true)));
    CCalibrationDlg dialog({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印机校准"));
    QCOMPARE(dialog.PrinterName(), QStringLiteral("a"));
    QVERIFY(dialog.Calibration().IsIdentity());
    QCOMPARE(dialog.Thermal(), ThermalPrinterSettings());
    QCOMPARE(Control<QComboBox>(dialog, CalibrationControl::kLanguage)->currentText(), QStringLiteral("驱动程序"));
    // Index 1 is "b", the second name handed to the constructor. The choice alone must load b's
    // values into the boxes.
    Control<QComboBox>(dialog, CalibrationControl::kPrinter)->setCurrentIndex(1);
    QCOMPARE(dialog.Calibration(), (PrinterCalibration{-1.5, 2.25, 98.5, 101.5}));
    QCOMPARE(Control<QComboBox>(dialog, CalibrationControl::kLanguage)->currentText(), QStringLiteral("TSPL"));
    QCOMPARE(Control<QComboBox>(dialog, CalibrationControl::kDpi)->currentText(), QStringLiteral("600 dpi"));
    QVERIFY(Control<QCheckBox>(dialog, CalibrationControl::kOneBit)->isChecked());
    // Back to a printer never marked: nothing of b's stays shown.
    Control<QComboBox>(dialog, CalibrationControl::kPrinter)->setCurrentIndex(0);
    QCOMPARE(dialog.Thermal(), ThermalPrinterSettings());
}

void TestCalibrationDlg::pageUsesValuesAsShown()
{
    CCalibrationDlg dialog({QStringLiteral("a")}, QStringLiteral("a"));
    // Both spies exist before the clicks, since a spy records only what is emitted after it was
    // made. Argument 0 is the printer's name, argument 1 the calibration.
    QSignalSpy print(&dialog, &CCalibrationDlg::PrintPageRequested);
    QSignalSpy preview(&dialog, &CCalibrationDlg::PreviewPageRequested);
    // These values have at most two decimals and are exact in binary, so a box with the usual two
    // decimals gives them back equal.
    const PrinterCalibration tried{0.5, -0.75, 99.5, 100.5};
    Enter(dialog, tried);
    Control<QPushButton>(dialog, CalibrationControl::kPrintPage)->click();
    Control<QPushButton>(dialog, CalibrationControl::kPreviewPage)->click();
    QCOMPARE(print.size(), 1);
    QCOMPARE(print[0][0].toString(), QStringLiteral("a"));
    QCOMPARE(print[0][1].value<PrinterCalibration>(), tried);
    QCOMPARE(preview.size(), 1);
    QCOMPARE(preview[0][1].value<PrinterCalibration>(), tried);
    // Tried, not kept.
    QVERIFY(ReadPrinterCalibration(QStringLiteral("a")).IsIdentity());
}

// Two printers are listed and the second is shown. The checks on "a" at the end prove that OK
// wrote under one name and not for the whole list.
void TestCalibrationDlg::okStoresShownPrinterOnly()
{
    CCalibrationDlg dialog({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b"));
    Enter(dialog, PrinterCalibration{3, 4, 97, 103});
    Choose(dialog, QStringLiteral("ZPL"), QStringLiteral("300 dpi"), true);
    Control<QPushButton>(dialog, ControlId::kOk)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadPrinterCalibration(QStringLiteral("b")), (PrinterCalibration{3, 4, 97, 103}));
    QCOMPARE(ReadThermalPrinterSettings(QStringLiteral("b")), Thermal(PrinterLanguage::Zpl, 300, true));
    QVERIFY(ReadPrinterCalibration(QStringLiteral("a")).IsIdentity());
    QCOMPARE(ReadThermalPrinterSettings(QStringLiteral("a")), ThermalPrinterSettings());
}

void TestCalibrationDlg::cancelStoresNothing()
{
    // The steps are those of okStoresShownPrinterOnly, ended by Cancel. Without the changes in
    // both groups of boxes, the checks below would pass even if Cancel stored them.
    CCalibrationDlg dialog({QStringLiteral("a")}, QString());
    Enter(dialog, PrinterCalibration{3, 4, 97, 103});
    Choose(dialog, QStringLiteral("TSPL"), QStringLiteral("300 dpi"), true);
    Control<QPushButton>(dialog, ControlId::kCancel)->click();
    QVERIFY(ReadPrinterCalibration(QStringLiteral("a")).IsIdentity());
    QCOMPARE(ReadThermalPrinterSettings(QStringLiteral("a")), ThermalPrinterSettings());
}

// Whatever is typed, the boxes hold only values the profile keeps: past a
// limit they stop at it, and OK stores the limits, read back as such.
void TestCalibrationDlg::boxesStopWhereValuesAreKept()
{
    CCalibrationDlg dialog({QStringLiteral("a")}, QStringLiteral("a"));
    // Offsets end at -50 to 50 and scales at 50 to 150: 60 becomes 50, -60 becomes -50, 40 becomes
    // 50 and 160 becomes 150.
    Enter(dialog, PrinterCalibration{60, -60, 40, 160});
    Control<QPushButton>(dialog, ControlId::kOk)->click();
    QCOMPARE(ReadPrinterCalibration(QStringLiteral("a")), (PrinterCalibration{50, -50, 50, 150}));
}

void TestCalibrationDlg::withoutPrintersNothingToDo()
{
    // An empty printer list must still give a dialog that opens, with its boxes and the buttons
    // that need a printer greyed.
    CCalibrationDlg dialog({}, QString());
    QVERIFY(!Control<QPushButton>(dialog, CalibrationControl::kPrintPage)->isEnabled());
    QVERIFY(!Control<QPushButton>(dialog, ControlId::kOk)->isEnabled());
    QVERIFY(!Control<QDoubleSpinBox>(dialog, CalibrationControl::kScaleX)->isEnabled());
    QVERIFY(!Control<QComboBox>(dialog, CalibrationControl::kLanguage)->isEnabled());
}

void TestCalibrationDlg::planPanelLimits()
{
    // A start beyond the sheet (kept from a larger one) comes back to its last cell.
    CSheetPlanPanel panel(14, SheetPlan{20, 2000});
    // Of 14 cells the start 20 becomes 14, and 2000 copies become 999. Both limits hold from
    // construction, before anything is typed.
    QCOMPARE(panel.Plan().start, 14);
    QCOMPARE(panel.Plan().copies, 999);
    // Made after construction, so the first change counted is the step from 14 to 3, which must
    // send one signal and not two.
    QSignalSpy changed(&panel, &CSheetPlanPanel::PlanChanged);
    panel.StartBox()->setValue(3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<SheetPlan>().start, 3);
    // Cells count from 1, so 0 stops there.
    panel.StartBox()->setValue(0);
    QCOMPARE(panel.Plan().start, 1);
}

// A roll has no used part to skip: its start is hidden and 1, whatever was
// kept from a sheet; the copies stay.
void TestCalibrationDlg::planPanelOnRoll_data()
{
    QTest::addColumn<bool>("roll");
    QTest::addColumn<int>("start");
    // Both rows build the panel with start 5 and 3 copies. A sheet keeps the 5, a roll reports 1.
    QTest::newRow("sheet") << false << 5;
    QTest::newRow("roll") << true << 1;
}

void TestCalibrationDlg::planPanelOnRoll()
{
    QFETCH(bool, roll);
    QFETCH(int, start);
    CSheetPlanPanel panel(14, SheetPlan{5, 3}, roll);
    // isVisible() is false for a child until its parent is shown, so without this the roll row
    // would pass for the wrong reason and the sheet row would fail.
    panel.show();
    QCOMPARE(panel.StartBox()->isVisible(), !roll);
    QVERIFY(panel.CopiesBox()->isVisible());
    const QList<QLabel*> labels = panel.findChildren<QLabel*>();
    // The label is looked up by its translated text, as it is the wording beside the box that must
    // vanish together with the box.
    const auto startLabel = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == Translation::Of("CSheetPlanPanel", CSheetPlanPanel::kStartText);
    });
    // Must come before the iterator is dereferenced below.
    QVERIFY(startLabel != labels.end());
    QCOMPARE((*startLabel)->isVisible(), !roll);
    QCOMPARE(panel.Plan().start, start);
    QCOMPARE(panel.Plan().copies, 3);
}

// Makes a main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCalibrationDlg)
#include "tst_calibrationdlg.moc"
