/*
 * Turns a document's labels into printer commands in a temporary file, then delivers that file
 * either to a socket address or to a print queue as a raw job. ThermalFormatFor decides whether a
 * printer gets such commands and in which language; PrintThermalLabels takes the chosen format and
 * does the work. The order is check the destination, write one copy, append the further copies,
 * close, send, so a failure before the last step leaves the printer untouched.
 */
#include "printing/ThermalPrinting.h"

#include "core/MessageSink.h"
#include "output/PrintQueue.h"
#include "output/PrinterSocket.h"
#include "settings/ThermalPrinterSettings.h"
#include "thermal/ThermalExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <climits>

namespace {

// Appends the file's first size bytes to its end, copies − 1 times: the
// whole job again for each further copy asked for.
bool RepeatJob(QFile& file, int copies)
{
    // Taken once, before anything is appended, so each pass rereads only the first copy while the
    // file grows. With 150000 bytes and 3 copies, two passes each move 65536, 65536 and 18928
    // bytes, ending at 450000.
    const qint64 size = file.size();
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (int copy = 1; copy < copies; ++copy) {
        for (qint64 at = 0; at < size;) {
            if (!file.seek(at))
                return false;
            const qint64 got = file.read(buffer.data(), std::min<qint64>(buffer.size(), size - at));
            // Reading and writing share one file position, hence the seek to the end before each
            // write. A read of 0 bytes counts as failure, as the loop would otherwise never
            // advance.
            if (got <= 0 || !file.seek(file.size()) || file.write(buffer.constData(), got) != got)
                return false;
            at += got;
        }
    }
    return file.flush();
}

} // namespace

std::optional<ThermalFormat> ThermalFormatFor(const QString& printer)
{
    const ThermalPrinterSettings settings = ReadThermalPrinterSettings(printer);
    ThermalFormat format;
    format.dpi = settings.dpi;
    // A marked language wins even for a socket address; only an address left on Driver falls
    // through to the ZPL default below.
    switch (settings.language) {
    case PrinterLanguage::Zpl:
        format.language = ThermalLanguage::Zpl;
        return format;
    case PrinterLanguage::Tspl:
        format.language = ThermalLanguage::Tspl;
        return format;
    case PrinterLanguage::Driver:
        break;
    }
    // An address has no driver to print through.
    if (IsSocketAddress(printer)) {
        format.language = ThermalLanguage::Zpl;
        return format;
    }
    return std::nullopt;
}

bool PrintThermalLabels(const CEtikorDoc& document, const SheetLayout& layout, const SheetPlan& plan,
                        const QString& printer, const ThermalFormat& format, const QString& title, int copies,
                        const PrintProgress& progress)
{
    const bool socket = IsSocketAddress(printer);
    // Refused before a label is written: an address that cannot be reached, a queue that takes no jobs.
    if (socket) {
        QString error;
        if (!ParseSocketAddress(printer, &error)) {
            Messages::Warning(error);
            return false;
        }
    } else if (!QueueTakesJobs(printer)) {
        return false;
    }

    QTemporaryFile job(QDir::tempPath() + QStringLiteral("/etikor-job-XXXXXX.job"));
    if (!job.open()) {
        Messages::Warning(
            QCoreApplication::translate("PrintJob", "打印机“%1”无法开始打印作业：无法创建临时文件。").arg(printer));
        return false;
    }
    bool cancelled = false;
    // The callback returns nothing, so a cancel cannot stop the writer through it: the flag is
    // kept, progress is not asked again, and the job is dropped once the writer returns.
    const ExportProgress written = [&](std::int64_t done, std::int64_t total) {
        if (progress && !cancelled)
            cancelled =
                !progress(int(std::min<std::int64_t>(done, INT_MAX)), int(std::min<std::int64_t>(total, INT_MAX)));
    };
    // The writer says what went wrong.
    if (!WriteThermalLabels(document, layout, plan, format, job, written) || cancelled)
        return false;
    if (!RepeatJob(job, std::max(1, copies))) {
        Messages::Warning(QCoreApplication::translate("ThermalPrinting", "无法写出给打印机“%1”的作业：%2")
                              .arg(printer, job.errorString()));
        return false;
    }
    // Closing keeps the file on disk for sending by name; it is deleted when job goes out of
    // scope, on every return path.
    job.close();

    if (socket) {
        const SocketSendResult sent = SendToSocket(printer, job.fileName());
        if (!sent.Sent()) {
            Messages::Warning(sent.error);
            return false;
        }
        Messages::Notice(QCoreApplication::translate("ThermalPrinting", "已把 %1 字节的标签发送到打印机 %2")
                             .arg(sent.sent)
                             .arg(printer));
        return true;
    }
    const PrintJobResult queued = QueueRawFile(printer, job.fileName(), title);
    if (!queued.Accepted()) {
        Messages::Warning(
            QCoreApplication::translate("PrintJob", "打印机“%1”没有接受打印作业：%2").arg(printer, queued.error));
        return false;
    }
    Messages::Notice(QCoreApplication::translate("ThermalPrinting", "已把标签发送到打印机“%1”（作业 %2）")
                         .arg(printer)
                         .arg(queued.jobId));
    return true;
}
