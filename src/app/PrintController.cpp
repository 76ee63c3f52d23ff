#include "app/PrintController.h"

#include "app/PrintPreviewDlg.h"
#include "core/MessageSink.h"
#include "dialogs/CalibrationDlg.h"
#include "dialogs/SheetPlanPanel.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "render/CalibrationPage.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"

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

PaintPage SheetPages(const CSheetPainter& sheets)
{
    return [&sheets](QPainter& painter, int page) { sheets.PaintSheet(painter, page - 1); };
}

} // namespace

CPrintController::CPrintController(QWidget* parent)
    : QObject(parent), m_parent(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

CPrintController::~CPrintController() = default;

int CPrintController::PageCount(const CEtikorDoc& document, const SheetPlan& plan)
{
    return int(std::min<std::int64_t>(SheetCount(document, plan), INT_MAX));
}

void CPrintController::UseSheetPaper(QPrinter& printer, const LayoutSettings& sheet)
{
    const float width = sheet.m_pageCx;
    const float height = sheet.m_pageCy;
    // A size no page can have leaves the printer its own paper.
    if (!FitsPdfPage(width) || !FitsPdfPage(height))
        return;
    // ExactMatch: a fuzzy match would snap a custom sheet to a nearby standard size.
    printer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The margins only cut what is painted, so they are the least this
    // printer needs. Qt keeps larger margins from an earlier printer or
    // paper, which would cut labels this printer can print.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

bool CPrintController::PrintPages(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout, int from,
                                  int to, const QPageRanges& only, const SheetPlan& plan, const PrintProgress& progress)
{
    const int last = PageCount(document, plan);
    PageChoice pages;
    pages.from = std::clamp(from, 1, last);
    pages.to = std::clamp(to, pages.from, last);
    pages.only = only;
    printer.setDocName(document.GetTitle());
    const CSheetPainter sheets(document, layout, plan);
    if (!RunPrinterJob(printer, pages, SheetPages(sheets), CalibrationFor(printer), progress))
        return false;
    // Once the job is out: which labels went without a barcode.
    if (const QString message = sheets.BarcodeFailures().Message(); !message.isEmpty())
        Messages::Notice(message);
    return true;
}

bool CPrintController::PrintChosenPages(QPrinter& printer, const CEtikorDoc& document, const SheetLayout& layout,
                                        const SheetPlan& plan, const PrintProgress& progress)
{
    const int pages = PageCount(document, plan);
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return PrintPages(printer, document, layout, 1, pages, {}, plan, progress);
    // "1,3" is pages 1 and 3, not 1 to 3.
    return PrintPages(printer, document, layout, printer.fromPage(), std::max(printer.fromPage(), printer.toPage()),
                      printer.pageRanges(), plan, progress);
}

PrintProgress CPrintController::ProgressWindow(const CEtikorDoc& document)
{
    auto dialog = std::make_shared<QProgressDialog>(m_parent);
    dialog->setWindowTitle(QStringLiteral("打印"));
    dialog->setCancelButtonText(QStringLiteral("取消"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(kProgressDelayMs);
    dialog->setAutoClose(true);
    // A reset at the last sheet would forget a cancel pressed during it.
    dialog->setAutoReset(false);
    const QString title = document.GetTitle();
    return [dialog, title](int done, int total) {
        if (dialog->maximum() != total)
            dialog->setRange(0, total);
        dialog->setLabelText(QStringLiteral("正在打印“%1”：第 %2 / %3 张").arg(title).arg(done).arg(total));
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
    auto* panel = new CSheetPlanPanel(document.m_nPerPage, m_plan);
    // A start kept from a larger sheet is brought within this one, as shown.
    m_plan = panel->Plan();
    panel->setWindowTitle(kPlanTabTitle);
    dialog.setOptionTabs({panel});
    // The whole count goes to the dialog, however many sheets there are; it
    // follows the plan as the user changes it. Qt's dialog copies its range
    // into its page fields only as it opens, so an open dialog's fields are
    // set here too.
    const auto setPages = [&dialog, &document](const SheetPlan& plan) {
        const int pages = PageCount(document, plan);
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
    PrintChosenPages(*m_printer, document, layout, m_plan, ProgressWindow(document));
}

void CPrintController::OnFilePrintPreview(CEtikorDoc& document)
{
    // What the preview shows is what its 打印 prints.
    const SheetLayout layout = SheetLayout::FromProfile();
    document.FollowLayout(layout.sheet);
    UseSheetPaper(*m_printer, layout.sheet);
    CPrintPreviewDlg dialog(*m_printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(document.GetTitle()));
    // The plan sits below the preview's tool bar; the pages follow it at once.
    auto* panel = new CSheetPlanPanel(document.m_nPerPage, m_plan);
    m_plan = panel->Plan();
    dialog.AddPanel(panel);
    const auto showPlan = [&dialog, &document, &layout](const SheetPlan& plan) {
        auto sheets = std::make_shared<const CSheetPainter>(document, layout, plan);
        dialog.SetPages(PageCount(document, plan),
                        [sheets](QPainter& painter, int page) { sheets->PaintSheet(painter, page - 1); });
        dialog.SetCellsOutside(
            [sheets](int page, int dpi, const QRectF& area) { return sheets->CellsOutside(page - 1, dpi, area); });
    };
    showPlan(m_plan);
    connect(panel, &CSheetPlanPanel::PlanChanged, &dialog, [this, showPlan](const SheetPlan& plan) {
        m_plan = plan;
        showPlan(plan);
    });
    connect(&dialog, &CPrintPreviewDlg::PrintRequested, &dialog, [this, &document, &layout](QPrinter* printer) {
        PrintChosenPages(*printer, document, layout, m_plan, ProgressWindow(document));
    });
    UserDialogs::RunPreview(dialog);
}

void CPrintController::OnFilePrintSetup()
{
    // Qt has no dialog that only chooses a printer; the print dialog does,
    // and here its choice is kept rather than printed.
    UseSheetPaper(*m_printer, LoadLayoutSettings());
    QPrintDialog dialog(m_printer.get(), m_parent);
    dialog.setWindowTitle(kPrintSetupTitle);
    // It prints nothing, so its button must not say so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("确定"));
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
    return PrintPages(*m_printer, document, layout, 1, PageCount(document, m_plan), {}, m_plan, progress);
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
    CPrintController::UseSheetPaper(printer, LoadLayoutSettings());
    printer.setDocName(QStringLiteral("打印机校准 - %1").arg(printerName));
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
    const PrinterCalibration used = CalibrationUsed(target, printerName, tried);
    return RunPrinterJob(target, PageChoice{}, CalibrationPageOn(target, used), used);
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
    dialog.setWindowTitle(QStringLiteral("打印预览 - 打印机校准 - %1").arg(printerName));
    const PrinterCalibration used = CalibrationUsed(printer, printerName, calibration);
    dialog.SetPages(1, CalibrationPageOn(printer, used), used);
    connect(&dialog, &CPrintPreviewDlg::PrintRequested, &dialog,
            [&printerName, &calibration](QPrinter* target) { RunCalibrationPage(*target, printerName, calibration); });
    UserDialogs::RunPreview(dialog);
}
