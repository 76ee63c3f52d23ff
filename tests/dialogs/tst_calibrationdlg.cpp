#include "dialogs/CalibrationDlg.h"
#include "dialogs/ControlIds.h"
#include "dialogs/SheetPlanPanel.h"

#include "TempProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

Q_DECLARE_METATYPE(PrinterCalibration)

class TestCalibrationDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_profile = std::make_unique<CTempProfile>(); }
    void cleanup() { m_profile.reset(); }

    void showsStoredValuesOfChosenPrinter();
    void pageUsesValuesAsShown();
    void okStoresShownPrinterOnly();
    void cancelStoresNothing();
    void boxesStopWhereValuesAreKept();
    void withoutPrintersNothingToDo();
    void planPanelLimits();

private:
    template <typename T>
    static T* Control(QWidget& dialog, int id)
    {
        T* control = dialog.findChild<T*>(ControlId::Name(id));
        if (!control)
            qFatal("control %d missing", id);
        return control;
    }
    static void Enter(CCalibrationDlg& dialog, const PrinterCalibration& values)
    {
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kOffsetX)->setValue(values.offsetXMm);
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kOffsetY)->setValue(values.offsetYMm);
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kScaleX)->setValue(values.scaleXPercent);
        Control<QDoubleSpinBox>(dialog, CalibrationControl::kScaleY)->setValue(values.scaleYPercent);
    }

    std::unique_ptr<CTempProfile> m_profile;
};

void TestCalibrationDlg::showsStoredValuesOfChosenPrinter()
{
    QVERIFY(SavePrinterCalibration(QStringLiteral("b"), PrinterCalibration{-1.5, 2.25, 98.5, 101.5}));
    CCalibrationDlg dialog({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印机校准"));
    QCOMPARE(dialog.PrinterName(), QStringLiteral("a"));
    QVERIFY(dialog.Calibration().IsIdentity());
    Control<QComboBox>(dialog, CalibrationControl::kPrinter)->setCurrentIndex(1);
    QCOMPARE(dialog.Calibration(), (PrinterCalibration{-1.5, 2.25, 98.5, 101.5}));
}

void TestCalibrationDlg::pageUsesValuesAsShown()
{
    CCalibrationDlg dialog({QStringLiteral("a")}, QStringLiteral("a"));
    QSignalSpy print(&dialog, &CCalibrationDlg::PrintPageRequested);
    QSignalSpy preview(&dialog, &CCalibrationDlg::PreviewPageRequested);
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

void TestCalibrationDlg::okStoresShownPrinterOnly()
{
    CCalibrationDlg dialog({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b"));
    Enter(dialog, PrinterCalibration{3, 4, 97, 103});
    Control<QPushButton>(dialog, ControlId::kOk)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadPrinterCalibration(QStringLiteral("b")), (PrinterCalibration{3, 4, 97, 103}));
    QVERIFY(ReadPrinterCalibration(QStringLiteral("a")).IsIdentity());
}

void TestCalibrationDlg::cancelStoresNothing()
{
    CCalibrationDlg dialog({QStringLiteral("a")}, QString());
    Enter(dialog, PrinterCalibration{3, 4, 97, 103});
    Control<QPushButton>(dialog, ControlId::kCancel)->click();
    QVERIFY(ReadPrinterCalibration(QStringLiteral("a")).IsIdentity());
}

// Whatever is typed, the boxes hold only values the profile keeps: past a
// limit they stop at it, and OK stores the limits, read back as such.
void TestCalibrationDlg::boxesStopWhereValuesAreKept()
{
    CCalibrationDlg dialog({QStringLiteral("a")}, QStringLiteral("a"));
    Enter(dialog, PrinterCalibration{60, -60, 40, 160});
    Control<QPushButton>(dialog, ControlId::kOk)->click();
    QCOMPARE(ReadPrinterCalibration(QStringLiteral("a")), (PrinterCalibration{50, -50, 50, 150}));
}

void TestCalibrationDlg::withoutPrintersNothingToDo()
{
    CCalibrationDlg dialog({}, QString());
    QVERIFY(!Control<QPushButton>(dialog, CalibrationControl::kPrintPage)->isEnabled());
    QVERIFY(!Control<QPushButton>(dialog, ControlId::kOk)->isEnabled());
    QVERIFY(!Control<QDoubleSpinBox>(dialog, CalibrationControl::kScaleX)->isEnabled());
}

void TestCalibrationDlg::planPanelLimits()
{
    // A start beyond the sheet (kept from a larger one) comes back to its last cell.
    CSheetPlanPanel panel(14, SheetPlan{20, 2000});
    QCOMPARE(panel.Plan().start, 14);
    QCOMPARE(panel.Plan().copies, 999);
    QSignalSpy changed(&panel, &CSheetPlanPanel::PlanChanged);
    panel.StartBox()->setValue(3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<SheetPlan>().start, 3);
    panel.StartBox()->setValue(0);
    QCOMPARE(panel.Plan().start, 1);
}

QTEST_MAIN(TestCalibrationDlg)
#include "tst_calibrationdlg.moc"
