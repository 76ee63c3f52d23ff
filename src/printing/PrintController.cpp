#include "printing/PrintController.h"

#include "core/MessageSink.h"
#include "core/Translation.h"
#include "dialogs/CalibrationDlg.h"
#include "dialogs/SheetPlanPanel.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintPreviewDlg.h"
#include "printing/ThermalPrinting.h"
#include "render/CalibrationPage.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"
#include "thermal/MonoPages.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// A job shorter than this shows no progress window.
constexpr int kProgressDelayMs = 500;

} // namespace

CPrintController::CPrintController(QWidget* parent)
    : QObject(parent), m_parent(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

CPrintController::~CPrintController() = default;

PrintProgress CPrintController::ProgressWindow(const CEtikorDoc& document)
{
    auto dialog = std::make_shared<QProgressDialog>(m_parent);
    dialog->setWindowTitle(tr("打印"));
    dialog->setCancelButtonText(tr("取消"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(kProgressDelayMs);
    dialog->setAutoClose(true);
    // A reset at the last sheet would forget a cancel pressed during it.
    dialog->setAutoReset(false);
    const QString title = document.GetTitle();
    return [dialog, title](int done, int total) {
        if (dialog->maximum() != total)
            dialog->setRange(0, total);
        dialog->setLabelText(tr("正在打印“%1”：第 %2 / %3 张").arg(title).arg(done).arg(total));
        // Also lets the window repaint and the cancel button be pressed.
        dialog->setValue(done);
        return !dialog->wasCanceled();
    };
}

void CPrintController::OnFilePrint(CEtikorDoc& document)
{
    // The settings as they are now, another Etikor's save included, for the
    // whole job.
    const SheetLayout layout = SheetLayout::FromProfile();
    document.FollowLayout(layout.sheet);
    UseSheetPaper(*m_printer, layout.sheet);
    QPrintDialog dialog(m_printer.get(), m_parent);
    auto* panel = new CSheetPlanPanel(document.m_nPerPage, m_plan, layout.sheet.IsRoll());
    // A start kept from a larger sheet is brought within this one, as shown.
    m_plan = panel->Plan();
    panel->setWindowTitle(Translation::Of("CPrintController", kPlanTabTitle));
    dialog.setOptionTabs({panel});
    // The whole count goes to the dialog, however many sheets there are; it
    // follows the plan as the user changes it. Qt's dialog copies its range
    // into its page fields only as it opens, so an open dialog's fields are
    // set here too.
    const auto setPages = [&dialog, &document](const SheetPlan& plan) {
        const int pages = PrintPageCount(document, plan);
        dialog.setMinMax(1, pages);
        dialog.setFromTo(1, pages);
        auto* first = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* last = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
        if (first && last && dialog.isVisible()) {
            first->setMaximum(pages);
            last->setMaximum(pages);
            last->setValue(pages);
        }
    };
    setPages(m_plan);
    connect(panel, &CSheetPlanPanel::PlanChanged, &dialog, setPages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The start cell and the copies are what a label printout is set up
    // with, so the dialog opens with its option tabs shown.
    const QString showOptions = QCoreApplication::translate("QPrintDialog", "&Options >>");
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == showOptions)
            button->click();
    }
    if (UserDialogs::RunPrintDialog(dialog) != QDialog::Accepted)
        return;
    m_plan = panel->Plan();
    PrintChosenSheets(*m_printer, document, layout, m_plan, ProgressWindow(document));
}

void CPrintController::OnFilePrintPreview(CEtikorDoc& document)
{
    // What the preview shows is what its 打印 prints.
    const SheetLayout layout = SheetLayout::FromProfile();
    document.FollowLayout(layout.sheet);
    UseSheetPaper(*m_printer, layout.sheet);
    CPrintPreviewDlg dialog(*m_printer, m_parent);
    dialog.setWindowTitle(tr("打印预览 - %1").arg(document.GetTitle()));
    // The plan sits below the preview's tool bar; the pages follow it at once.
    auto* panel = new CSheetPlanPanel(document.m_nPerPage, m_plan, layout.sheet.IsRoll());
    m_plan = panel->Plan();
    dialog.AddPanel(panel);
    const auto showPlan = [this, &dialog, &document, &layout](const SheetPlan& plan) {
        auto sheets = std::make_shared<const CSheetPainter>(document, layout, plan);
        // A job painted one bit a dot is previewed so, at the printer's dots.
        if (PaintsOneBit(*m_printer, layout.sheet))
            dialog.SetPages(
                PrintPageCount(document, plan),
                PaintOneBitPage(std::make_shared<CMonoPages>(document, layout, plan, m_printer->resolution())));
        else
            dialog.SetPages(PrintPageCount(document, plan), [sheets, &layout](QPainter& painter, int page) {
                PaintFedSheet(painter, *sheets, page - 1, layout.sheet);
            });
        // A roll's page has no margins and is printed whole or refused, and
        // a turned one does not lie as the cells are measured.
        const bool roll = layout.sheet.IsRoll();
        dialog.SetCellsOutside([sheets, roll](int page, int dpi, const QRectF& area) {
            return roll ? std::vector<QRect>() : sheets->CellsOutside(page - 1, dpi, area);
        });
    };
    showPlan(m_plan);
    connect(panel, &CSheetPlanPanel::PlanChanged, &dialog, [this, showPlan](const SheetPlan& plan) {
        m_plan = plan;
        showPlan(plan);
    });
    connect(&dialog, &CPrintPreviewDlg::PrintRequested, &dialog, [this, &document, &layout](QPrinter* printer) {
        PrintChosenSheets(*printer, document, layout, m_plan, ProgressWindow(document));
    });
    UserDialogs::RunPreview(dialog);
}

void CPrintController::OnFilePrintSetup()
{
    // Qt has no dialog that only chooses a printer; the print dialog does,
    // and here its choice is kept rather than printed.
    UseSheetPaper(*m_printer, LoadLayoutSettings());
    QPrintDialog dialog(m_printer.get(), m_parent);
    dialog.setWindowTitle(Translation::Of("CPrintController", kPrintSetupTitle));
    // It prints nothing, so its button must not say so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(tr("确定"));
    }
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    UserDialogs::RunPrintDialog(dialog);
}

bool CPrintController::PrintDirect(CEtikorDoc& document, const SheetLayout& layout, const PrintProgress& progress)
{
    document.FollowLayout(layout.sheet);
    UseSheetPaper(*m_printer, layout.sheet);
    return PrintSheets(*m_printer, document, layout, 1, PrintPageCount(document, m_plan), {}, m_plan, progress);
}

void CPrintController::OnPrinterCalibration()
{
    CCalibrationDlg dialog(QPrinterInfo::availablePrinterNames(), m_printer->printerName(), m_parent);
    connect(&dialog, &CCalibrationDlg::PrintPageRequested, this, &CPrintController::PrintCalibrationPage);
    connect(&dialog, &CCalibrationDlg::PreviewPageRequested, this, &CPrintController::PreviewCalibrationPage);
    UserDialogs::RunDialog(dialog);
}

namespace {

// A printer for the calibration page: the named one, on the sheet's paper.
void SetUpCalibrationPrinter(QPrinter& printer, const QString& printerName)
{
    printer.setPrinterName(printerName);
    UseSheetPaper(printer, LoadLayoutSettings());
    printer.setDocName(QCoreApplication::translate("CPrintController", "打印机校准 - %1").arg(printerName));
}

// The values the calibration page is painted with on a printer: those
// being tried on the printer they are for (and its preview); on a file, or
// on another printer chosen from the preview's print dialog, the page as it
// is, with the values it was printed with.
PrinterCalibration CalibrationUsed(const QPrinter& target, const QString& printerName, const PrinterCalibration& tried)
{
    const bool calibrated = TargetOf(target) != PrinterTarget::File && target.printerName() == printerName;
    return calibrated ? tried : PrinterCalibration();
}

PaintPage CalibrationPageOn(const QPrinter& target, const PrinterCalibration& used)
{
    return [&target, used](QPainter& painter, int) {
        PaintCalibrationPage(painter, target.pageLayout(), target.printerName(), used);
    };
}

bool RunCalibrationPage(QPrinter& target, const QString& printerName, const PrinterCalibration& tried)
{
    // The page is a drawing for a driver: a printer that takes only its
    // own commands would print the PDF's bytes as text.
    if (TargetOf(target) == PrinterTarget::Queue && ThermalFormatFor(target.printerName())) {
        Messages::Warning(QCoreApplication::translate("CPrintController",
                                                      "打印机“%1”设为以 ZPL 或 TSPL 打印，校准页只能经驱动程序打印。"
                                                      "请先把它的打印机语言设为“驱动程序”。")
                              .arg(target.printerName()));
        return false;
    }
    const PrinterCalibration used = CalibrationUsed(target, printerName, tried);
    return RunPrintJob(target, PageChoice{}, CalibrationPageOn(target, used), used);
}

} // namespace

bool CPrintController::PrintCalibrationPage(const QString& printerName, const PrinterCalibration& calibration)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpCalibrationPrinter(printer, printerName);
    return RunCalibrationPage(printer, printerName, calibration);
}

void CPrintController::PreviewCalibrationPage(const QString& printerName, const PrinterCalibration& calibration)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpCalibrationPrinter(printer, printerName);
    CPrintPreviewDlg dialog(printer, m_parent);
    dialog.setWindowTitle(tr("打印预览 - 打印机校准 - %1").arg(printerName));
    const PrinterCalibration used = CalibrationUsed(printer, printerName, calibration);
    dialog.SetPages(1, CalibrationPageOn(printer, used), used);
    connect(&dialog, &CPrintPreviewDlg::PrintRequested, &dialog,
            [&printerName, &calibration](QPrinter* target) { RunCalibrationPage(*target, printerName, calibration); });
    UserDialogs::RunPreview(dialog);
}
