#include "output/PrintQueue.h"

#include <QCoreApplication>
#include <QFile>

#include <cups/cups.h>

#include <iterator>

PrintJobResult QueuePrintFile(const QString& printer, const QString& file, const QString& title,
                              const PrintJobOptions& options)
{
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

PrintQueueState AskPrintQueue(const QString& printer)
{
    PrintQueueState state;
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         queue.constData())
        != HTTP_URI_STATUS_OK) {
        state.known = false;
        return state;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // takes the request
    const ipp_status_t status = cupsLastError();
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
    ippDelete(response);
    return state;
}
