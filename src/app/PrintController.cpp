#include "app/PrintController.h"

#include "app/EtikorView.h"
#include "core/MessageSink.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "render/SheetPainter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <algorithm>
#include <climits>

CPrintController::CPrintController(QWidget* parent)
    : QObject(parent), m_parent(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

CPrintController::~CPrintController() = default;

int CPrintController::PageCount(const CEtikorDoc& document)
{
    return int(std::min<std::int64_t>(SheetCount(document), INT_MAX));
}

QString CPrintController::PrinterLabel(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    return file.isEmpty() ? printer.printerName() : QDir::toNativeSeparators(file);
}

// Qt's PDF engine does not look at its own writes, so a PDF file cut short
// by a full disk or a size limit would pass for printed: a whole PDF ends
// with its end-of-file mark. Anything but a PDF written to a regular file
// passes.
static bool PdfFileComplete(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    QFile file(printer.outputFileName());
    const QFileInfo info(file);
    if (!info.isFile())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8 || !file.seek(std::max<qint64>(0, file.size() - 64)))
        return false;
    return file.readAll().contains("%%EOF");
}

bool CPrintController::PrintPages(QPrinter& printer, const CEtikorDoc& document, int from, int to,
                                  const QPageRanges& only)
{
    const int last = PageCount(document);
    from = std::clamp(from, 1, last);
    to = std::clamp(to, from, last);

    const auto failedOn = [&printer](int page) {
        Messages::Warning(QStringLiteral("打印到打印机“%1”时第 %2 页出错。").arg(PrinterLabel(printer)).arg(page));
        return false;
    };
    QPainter painter;
    if (!painter.begin(&printer)) {
        Messages::Warning(QStringLiteral("打印机“%1”无法开始打印作业。").arg(PrinterLabel(printer)));
        return false;
    }
    const CSheetPainter sheets(document);
    int painted = 0;
    for (int page = from; page <= to; ++page) {
        if (!only.isEmpty() && !only.contains(page))
            continue;
        // A failed write (a full disk) shows here first, as the previous page goes out.
        if (painted != 0 && !printer.newPage())
            return failedOn(page);
        painted = page;
        sheets.PaintSheet(painter, page - 1);
    }
    // The last page goes out only when the job ends.
    if (!painter.end() || printer.printerState() == QPrinter::Error || !PdfFileComplete(printer))
        return failedOn(std::max(painted, from));
    return true;
}

bool CPrintController::PrintChosenPages(QPrinter& printer, const CEtikorDoc& document)
{
    const int pages = PageCount(document);
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return PrintPages(printer, document, 1, pages);
    // "1,3" is pages 1 and 3, not 1 to 3.
    return PrintPages(printer, document, printer.fromPage(), std::max(printer.fromPage(), printer.toPage()),
                      printer.pageRanges());
}

void CPrintController::OnFilePrint(CEtikorDoc& document)
{
    // The whole count goes to the dialog, however many sheets there are.
    const int pages = PageCount(document);
    QPrintDialog dialog(m_printer.get(), m_parent);
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (UserDialogs::RunPrintDialog(dialog) == QDialog::Accepted)
        PrintChosenPages(*m_printer, document);
}

void CPrintController::OnFilePrintPreview(CEtikorDoc& document)
{
    QPrintPreviewDialog dialog(m_printer.get(), m_parent);
    dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(document.GetTitle()));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document](QPrinter* printer) {
        // The preview itself draws into pictures and shows every page; any
        // other engine is its Print button, after its own print dialog chose
        // the pages.
        const QPaintEngine* engine = printer->paintEngine();
        if (engine && engine->type() == QPaintEngine::Picture)
            PrintPages(*printer, document, 1, PageCount(document));
        else
            PrintChosenPages(*printer, document);
    });
    UserDialogs::RunPreview(dialog);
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
    UserDialogs::RunPrintDialog(dialog);
}

bool CPrintController::PrintDirect(CEtikorDoc& document)
{
    return PrintPages(*m_printer, document, 1, PageCount(document));
}
