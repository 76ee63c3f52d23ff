#pragma once

#include "labels/SheetPlan.h"
#include "printing/SheetPrinting.h"
#include "settings/SheetLayout.h"

#include <QObject>
#include <QPrinter>

#include <memory>

class CEtikorDoc;
class QWidget;

// Printing: one sheet on each page, painted by the shared sheet painter at
// the printer's resolution from the top-left corner of the printable area,
// moved and scaled by the printer's calibration. Holds the printer of the
// run (what print set-up chooses, later prints and previews use) and the
// plan chosen for this run (start cell, copies of each label), which the
// print dialog and the preview offer.
class CPrintController : public QObject
{
    Q_OBJECT

public:
    static inline const QString kPrintSetupTitle = QStringLiteral(QT_TRANSLATE_NOOP("CPrintController", "打印设置"));
    static inline const QString kPlanTabTitle = QStringLiteral(QT_TRANSLATE_NOOP("CPrintController", "标签"));

    explicit CPrintController(QWidget* parent = nullptr);
    ~CPrintController() override;

    [[nodiscard]] QPrinter& Printer() { return *m_printer; }

    // The plan of this run's prints and previews.
    [[nodiscard]] const SheetPlan& Plan() const { return m_plan; }
    void SetPlan(const SheetPlan& plan) { m_plan = plan; }

    // File > Print: the print dialog (with a tab for the plan) with the range
    // preset to every page, then the chosen pages with a progress window.
    // Nothing when the user cancels.
    void OnFilePrint(CEtikorDoc& document);
    // File > Print preview: every page in a preview window of our own,
    // which paints only those in view, with the plan below its tool bar;
    // its 打印 prints the pages its print dialog chose, with a progress
    // window.
    void OnFilePrintPreview(CEtikorDoc& document);
    // File > Print set-up: chooses the printer and its options for later use.
    void OnFilePrintSetup();
    // File > Printer calibration: the calibration dialog, on the printer of this run.
    void OnPrinterCalibration();
    // Every page on the printer as it is set, with this run's plan and the
    // layout given, without a dialog; progress is told after each page.
    bool PrintDirect(CEtikorDoc& document, const SheetLayout& layout, const PrintProgress& progress = {});

    // The calibration page for a printer with the values given (not yet
    // stored), printed or previewed through the same path as sheets.
    bool PrintCalibrationPage(const QString& printerName, const PrinterCalibration& calibration);
    void PreviewCalibrationPage(const QString& printerName, const PrinterCalibration& calibration);

private:
    // A progress window for jobs that take a while, with a cancel button.
    [[nodiscard]] PrintProgress ProgressWindow(const CEtikorDoc& document);

    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
    SheetPlan m_plan;
};
