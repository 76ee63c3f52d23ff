#include "printing/PrintJob.h"

#include "core/HeapTuning.h"
#include "core/MessageSink.h"
#include "output/PrintQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>

namespace {

// The print dialog's printer options (the driver's choices) live in this
// engine property of Qt's print-system engine, as name, value, name, ...
constexpr auto kPrinterOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Qt's PDF engine does not look at its own writes, so a PDF cut short by a
// full disk or a size limit would pass for printed: a whole PDF ends with
// its end-of-file mark. Anything but a regular file passes.
bool PdfFileComplete(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(file).isFile())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8 || !file.seek(std::max<qint64>(0, file.size() - 64)))
        return false;
    return file.readAll().contains("%%EOF");
}

// The options Qt's own print-system engine would send with the job.
PrintJobOptions JobOptions(QPrinter& printer)
{
    PrintJobOptions options;
    options.emplace_back("media", printer.pageLayout().pageSize().key().toUtf8());
    const int copies = printer.copyCount();
    if (copies > 1) {
        options.emplace_back("copies", QByteArray::number(copies));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    const QStringList chosen = printer.printEngine()->property(kPrinterOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplace_back(chosen[i].toUtf8(), chosen[i + 1].toUtf8());
    return options;
}

// While a job goes to its private file, the printer writes there; it is
// pointed back at its queue however the job ends.
class CPrivateOutput
{
public:
    explicit CPrivateOutput(QPrinter& printer) : m_printer(printer)
    {
        // Not ".pdf": that name would switch the printer to Qt's plain PDF
        // engine, which knows nothing of the queue's paper and margins.
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/etikor-job-XXXXXX.job"));
        if (m_file.open()) {
            m_file.close();
            m_printer.setOutputFileName(m_file.fileName());
        }
    }
    ~CPrivateOutput() { m_printer.setOutputFileName(QString()); }

    [[nodiscard]] bool Ready() const
    {
        return !m_file.fileName().isEmpty() && m_printer.outputFileName() == m_file.fileName();
    }
    [[nodiscard]] QString FileName() const { return m_file.fileName(); }

private:
    QPrinter& m_printer;
    QTemporaryFile m_file;
};

} // namespace

// Asked before anything is painted, so a queue that refuses jobs says so
// at once, in its administrator's words rather than the scheduler's. A
// paused queue takes the job, which waits; the user is told so.
bool QueueTakesJobs(const QString& printer)
{
    const PrintQueueState queue = AskPrintQueue(printer);
    if (!queue.known) {
        Messages::Warning(QCoreApplication::translate("PrintJob", "找不到打印机“%1”。").arg(printer));
        return false;
    }
    if (!queue.accepting) {
        const QString reason = queue.message.isEmpty()
            ? QCoreApplication::translate("PrintJob", "打印机现在不接受新的作业。")
            : queue.message;
        Messages::Warning(
            QCoreApplication::translate("PrintJob", "打印机“%1”没有接受打印作业：%2").arg(printer, reason));
        return false;
    }
    if (queue.stopped) {
        const QString reason = queue.message.isEmpty()
            ? QString()
            : QCoreApplication::translate("PrintJob", "原因：%1").arg(queue.message);
        Messages::Warning(QCoreApplication::translate("PrintJob", "打印机“%1”已暂停，作业将在打印机恢复工作后打印。%2")
                              .arg(printer, reason));
    }
    return true;
}

int PageChoice::Count() const
{
    if (to < from)
        return 0;
    if (only.isEmpty())
        return to - from + 1;
    int count = 0;
    for (const QPageRanges::Range& range : only.toRangeList()) {
        const int first = std::max(range.from, from);
        const int last = std::min(range.to, to);
        if (last >= first)
            count += last - first + 1;
    }
    return count;
}

PrinterTarget TargetOf(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty())
        return PrinterTarget::Queue;
    return PrinterTarget::File;
}

PrinterCalibration CalibrationFor(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return {};
    return ReadPrinterCalibration(printer.printerName());
}

void PaintPrintPage(QPainter& painter, int page, const PaintPage& paint, const PrinterCalibration& calibration,
                    const QPageLayout& layout)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0)
        return;
    // A printer's origin is the corner of its printable area, in whole
    // device pixels, as Qt's engine places it. Taking that corner off puts
    // the paper's corner at the origin, so no printer's margins move a label.
    const QRect printable = layout.paintRectPixels(device->logicalDpiX());
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), printable.size()), Qt::IntersectClip);
    painter.translate(-printable.topLeft());
    painter.setTransform(CalibrationTransform(calibration, device->logicalDpiX(), device->logicalDpiY()), true);
    paint(painter, page);
    painter.restore();
}

QTransform CalibrationTransform(const PrinterCalibration& calibration, double dpiX, double dpiY)
{
    const double pixelsPerMmX = dpiX / 25.4;
    const double pixelsPerMmY = dpiY / 25.4;
    // Scaled first, then moved: the offset is measured on the paper.
    return QTransform::fromTranslate(calibration.offsetXMm * pixelsPerMmX, calibration.offsetYMm * pixelsPerMmY)
        .scale(calibration.scaleXPercent / 100, calibration.scaleYPercent / 100);
}

QString PrinterLabel(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    return file.isEmpty() ? printer.printerName() : QDir::toNativeSeparators(file);
}

bool RunPrintJob(QPrinter& printer, const PageChoice& pages, const PaintPage& paint,
                 const PrinterCalibration& calibration, const PrintProgress& progress)
{
    const QString label = PrinterLabel(printer);
    const PrinterTarget target = TargetOf(printer);
    std::optional<CPrivateOutput> privateOutput;
    if (target == PrinterTarget::Queue) {
        if (!QueueTakesJobs(printer.printerName()))
            return false;
        privateOutput.emplace(printer);
        if (!privateOutput->Ready()) {
            Messages::Warning(
                QCoreApplication::translate("PrintJob", "打印机“%1”无法开始打印作业：无法创建临时文件。").arg(label));
            return false;
        }
    }
    const QString outputFile = printer.outputFileName();
    // Printing goes through the same PDF engine as the export, with the same page buffers.
    KeepPageBuffersInHeap();

    // Nothing of a job that did not finish is kept: a file cut short would
    // pass for the whole.
    const auto dropOutput = [&] {
        if (target == PrinterTarget::File && QFileInfo(outputFile).isFile())
            QFile::remove(outputFile);
    };
    const auto failedOn = [&](std::int64_t page) {
        dropOutput();
        Messages::Warning(
            QCoreApplication::translate("PrintJob", "打印到打印机“%1”时第 %2 页出错。").arg(label).arg(page));
        return false;
    };
    QPainter painter;
    if (!painter.begin(&printer)) {
        Messages::Warning(QCoreApplication::translate("PrintJob", "打印机“%1”无法开始打印作业。").arg(label));
        return false;
    }
    const int total = pages.Count();
    std::int64_t painted = 0;
    int done = 0;
    // 64-bit: the last page may be the largest int.
    for (std::int64_t page = pages.from; page <= pages.to; ++page) {
        if (!pages.Contains(int(page)))
            continue;
        // A failed write (a full disk) shows here first, as the previous page goes out.
        if (painted != 0 && !printer.newPage()) {
            painter.end();
            return failedOn(page);
        }
        painted = page;
        PaintPrintPage(painter, int(page), paint, calibration, printer.pageLayout());
        ++done;
        if (progress && !progress(done, total)) {
            painter.end();
            dropOutput();
            return false;
        }
    }
    // The last page goes out only when the job ends.
    if (!painter.end() || printer.printerState() == QPrinter::Error || !PdfFileComplete(outputFile))
        return failedOn(std::max<std::int64_t>(painted, pages.from));
    if (target != PrinterTarget::Queue)
        return true;

    const PrintJobResult job =
        QueuePrintFile(printer.printerName(), outputFile, printer.docName(), JobOptions(printer));
    if (!job.Accepted()) {
        Messages::Warning(
            QCoreApplication::translate("PrintJob", "打印机“%1”没有接受打印作业：%2").arg(label, job.error));
        return false;
    }
    Messages::Notice(QCoreApplication::translate("PrintJob", "已把 %1 页发送到打印机“%2”（作业 %3）")
                         .arg(done)
                         .arg(label)
                         .arg(job.jobId));
    return true;
}
