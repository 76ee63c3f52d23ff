/*
 * Talks to CUPS over its default connection, both to submit jobs and to ask about a queue. A
 * finished file goes out in one call, while raw printer commands go through create, start, write
 * and finish, in that order, and the job is cancelled when a step after its creation fails. The
 * two queries share one request builder and turn the reply's attributes into a plain struct, where
 * a field keeps its default when its attribute is absent. A failed job comes back with jobId 0 and
 * a text.
 */
#include "output/PrintQueue.h"

#include <QCoreApplication>
#include <QFile>

#include <cups/cups.h>

#include <algorithm>
#include <iterator>

PrintJobResult QueuePrintFile(const QString& printer, const QString& file, const QString& title,
                              const PrintJobOptions& options)
{
    // Each entry borrows the name and value bytes held in options, so the array is good only while
    // options lives; the const_cast merely fits CUPS's struct.
    std::vector<cups_option_t> cupsOptions;
    cupsOptions.reserve(options.size());
    for (const auto& [name, value] : options)
        cupsOptions.push_back(cups_option_t{const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});

    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    const QByteArray path = QFile::encodeName(file);
    const QByteArray jobTitle = title.toUtf8();
    PrintJobResult result;
    result.jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), path.constData(), jobTitle.constData(),
                                  int(cupsOptions.size()), cupsOptions.empty() ? nullptr : cupsOptions.data());
    if (result.jobId <= 0) {
        result.jobId = 0;
        result.error = QString::fromUtf8(cupsLastErrorString());
        if (result.error.isEmpty())
            result.error = QCoreApplication::translate("PrintQueue", "打印系统没有接受作业。");
    }
    return result;
}

PrintJobResult QueueRawFile(const QString& printer, const QString& file, const QString& title)
{
    PrintJobResult result;
    // Takes CUPS's own words first and the fallback only when there are none. It fills result in
    // place and returns a copy, so a caller can return it directly.
    const auto refused = [&result](const QString& fallback) {
        result.jobId = 0;
        result.error = QString::fromUtf8(cupsLastErrorString());
        if (result.error.isEmpty())
            result.error = fallback;
        return result;
    };
    // Opened before any job is created, so an unreadable file leaves nothing behind in the queue.
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        result.error = QCoreApplication::translate("PrintQueue", "无法读取作业文件：%1").arg(source.errorString());
        return result;
    }
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    result.jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), jobTitle.constData(), 0, nullptr);
    if (result.jobId <= 0)
        return refused(QCoreApplication::translate("PrintQueue", "打印系统没有接受作业。"));
    // The job is made first and its document sent after; one that does not
    // arrive whole is taken back, so half a job never prints.
    const int jobId = result.jobId;
    // jobId is a copy because refused() sets result.jobId to 0 and the cancel still needs the
    // number. The reason is taken before cancelling, since that request sets CUPS's last error
    // anew.
    const auto cancelled = [&](const QString& fallback) {
        const PrintJobResult failed = refused(fallback);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), jobId, 0);
        return failed;
    };
    // The closing 1 says that no further document follows in this job. HTTP_STATUS_CONTINUE means
    // CUPS is ready for the data.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), jobId, jobTitle.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        return cancelled(QCoreApplication::translate("PrintQueue", "打印系统没有接受作业。"));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(buffer.data(), buffer.size());
        // The failure lies in the local file, so the text comes from source and not from CUPS's
        // last error, which is what cancelled() would use. The document is still finished first,
        // to close the request already begun.
        if (got < 0) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), jobId, 0);
            result.jobId = 0;
            result.error = QCoreApplication::translate("PrintQueue", "无法读取作业文件：%1").arg(source.errorString());
            return result;
        }
        if (got == 0)
            break;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer.constData(), size_t(got)) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
            return cancelled(QCoreApplication::translate("PrintQueue", "作业没有完整送到打印系统。"));
        }
    }
    // IPP statuses from 0 to IPP_STATUS_OK_CONFLICTING (2) are successes; only a higher one counts
    // as a failure.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) > IPP_STATUS_OK_CONFLICTING)
        return cancelled(QCoreApplication::translate("PrintQueue", "作业没有完整送到打印系统。"));
    return result;
}

namespace {

// A Get-Printer-Attributes request for printer's queue asking for wanted;
// null when the name makes no address.
template <std::size_t N>
ipp_t* PrinterAttributesRequest(const QString& printer, const char* const (&wanted)[N])
{
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    // The name is percent-encoded, so a queue called Lab 1 gives the path /printers/Lab%201.
    // localhost only fills the address inside the request; the server asked is the one behind
    // CUPS_HTTP_DEFAULT.
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         queue.constData())
        != HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(N), nullptr, wanted);
    return request;
}

} // namespace

PrintQueueState AskPrintQueue(const QString& printer)
{
    PrintQueueState state;
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message"};
    ipp_t* request = PrinterAttributesRequest(printer, wanted);
    if (!request) {
        state.known = false;
        return state;
    }
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // takes the request
    const ipp_status_t status = cupsLastError();
    // Checked before the general failure test: a missing queue is an answer, given as known =
    // false with error left empty.
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        state.known = false;
    } else if (!response || status > IPP_STATUS_OK_CONFLICTING) {
        state.error = QString::fromUtf8(cupsLastErrorString());
    } else {
        if (ipp_attribute_t* printerState = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(accepting, 0) != 0;
        if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_ZERO))
            state.message = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
    }
    // Reached on the failure paths too; ippDelete accepts a null response.
    ippDelete(response);
    return state;
}

PrintQueueMedia AskPrintQueueMedia(const QString& printer)
{
    PrintQueueMedia media;
    static const char* const wanted[] = {"media-size-supported", "printer-resolution-default"};
    ipp_t* request = PrinterAttributesRequest(printer, wanted);
    if (!request) {
        media.error = QCoreApplication::translate("PrintQueue", "找不到打印机“%1”。").arg(printer);
        return media;
    }
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // takes the request
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        media.error = QString::fromUtf8(cupsLastErrorString());
        return media;
    }
    // A driver taking sizes of its own may still list wider ones (the Zebra
    // lists A4) that its printhead would cut: its custom range is its width.
    int listedWidest = 0;
    if (ipp_attribute_t* sizes = ippFindAttribute(response, "media-size-supported", IPP_TAG_BEGIN_COLLECTION)) {
        // Each size's width and length: a number, or for custom sizes a range.
        const auto smallest = [](int& kept, int value) { kept = kept == 0 ? value : std::min(kept, value); };
        for (int i = 0; i < ippGetCount(sizes); ++i) {
            ipp_t* size = ippGetCollection(sizes, i);
            ipp_attribute_t* width = ippFindAttribute(size, "x-dimension", IPP_TAG_ZERO);
            ipp_attribute_t* length = ippFindAttribute(size, "y-dimension", IPP_TAG_ZERO);
            if (!width || !length)
                continue;
            int upper = 0;
            // Only a pair of ranges makes a custom size and only a pair of plain integers a listed
            // one; an entry mixing the two is left out.
            if (ippGetValueTag(width) == IPP_TAG_RANGE && ippGetValueTag(length) == IPP_TAG_RANGE) {
                media.custom = true;
                // smallest() takes 0 as not yet set, because a plain minimum would stay at 0 for
                // good: 2500 and then 1900 move it from 0 to 2500 to 1900.
                smallest(media.narrowest, ippGetRange(width, 0, &upper));
                media.widest = std::max(media.widest, upper);
                smallest(media.shortest, ippGetRange(length, 0, &upper));
            } else if (ippGetValueTag(width) == IPP_TAG_INTEGER && ippGetValueTag(length) == IPP_TAG_INTEGER) {
                media.listed.emplace_back(ippGetInteger(width, 0), ippGetInteger(length, 0));
                listedWidest = std::max(listedWidest, ippGetInteger(width, 0));
            }
        }
    }
    // With a custom range up to 10800 and a listed width of 21000, widest stays 10800 and the
    // listed size remains in listed; without the custom range it becomes 21000.
    if (!media.custom)
        media.widest = listedWidest;
    if (ipp_attribute_t* resolution = ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int across = 0;
        const int dots = ippGetResolution(resolution, 0, &across, &units);
        // Dots per centimetre become dots per inch: 80 gives 203.2, rounded to 203. Without the
        // attribute dpi stays 0.
        media.dpi = units == IPP_RES_PER_CM ? qRound(dots * 2.54) : dots;
    }
    ippDelete(response);
    return media;
}
