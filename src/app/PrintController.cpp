#include "app/PrintController.h"

#include "app/EtikorView.h"
#include "labels/EtikorDoc.h"
#include "render/SheetPainter.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <algorithm>
#include <climits>

namespace {

int RunPrintDialog(QPrintDialog& dialog) { return dialog.exec(); }
int RunPreview(QPrintPreviewDialog& dialog) { return dialog.exec(); }

} // namespace

CPrintController::PrintDialogHook CPrintController::s_runPrintDialog = RunPrintDialog;
CPrintController::PreviewHook CPrintController::s_runPreview = RunPreview;

void CPrintController::UseStandardDialogs()
{
    s_runPrintDialog = RunPrintDialog;
    s_runPreview = RunPreview;
}

CPrintController::CPrintController(QWidget* parent)
    : QObject(parent), m_parent(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

CPrintController::~CPrintController() = default;

int CPrintController::PageCount(const CEtikorDoc& document)
{
    return int(std::clamp<std::uint32_t>(document.m_nPages, 1, INT_MAX));
}

bool CPrintController::PrintPages(QPrinter& printer, const CEtikorDoc& document, int from, int to, CEtikorView* view,
                                  const QPageRanges& only)
{
    const int last = PageCount(document);
    from = std::clamp(from, 1, last);
    to = std::clamp(to, from, last);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const CSheetPainter sheets(document);
    bool first = true;
    for (int page = from; page <= to; ++page) {
        if (!only.isEmpty() && !only.contains(page))
            continue;
        if (!first && !printer.newPage())
            return false;
        first = false;
        if (view)
            view->m_nPrintPage = page - 1;
        sheets.PaintSheet(painter, page - 1);
    }
    return painter.end();
}

void CPrintController::OnFilePrint(CEtikorDoc& document, CEtikorView* view)
{
    // The whole count goes to the dialog, however many sheets there are.
    const int pages = PageCount(document);
    QPrintDialog dialog(m_printer.get(), m_parent);
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (s_runPrintDialog(dialog) != QDialog::Accepted)
        return;

    int from = 1;
    int to = pages;
    QPageRanges ranges;
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        from = m_printer->fromPage();
        to = std::max(from, m_printer->toPage());
        // "1,3" is pages 1 and 3, not 1 to 3.
        ranges = m_printer->pageRanges();
    }
    PrintPages(*m_printer, document, from, to, view, ranges);
}

void CPrintController::OnFilePrintPreview(CEtikorDoc& document, CEtikorView* view)
{
    QPrintPreviewDialog dialog(m_printer.get(), m_parent);
    dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(document.GetTitle()));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document, view](QPrinter* printer) {
        PrintPages(*printer, document, 1, PageCount(document), view);
    });
    s_runPreview(dialog);
}

void CPrintController::OnFilePrintSetup()
{
    // Qt has no dialog that only chooses a printer; the print dialog does,
    // and here its choice is kept rather than printed.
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
    s_runPrintDialog(dialog);
}

bool CPrintController::PrintDirect(CEtikorDoc& document)
{
    return PrintPages(*m_printer, document, 1, PageCount(document));
}
