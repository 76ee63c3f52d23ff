/*
 * Sends one finished print file to CUPS as a job and turns the answer into a PrintJobResult whose
 * jobId is above zero only when the job was taken.
 */
#include "output/PrintJob.h"

#include <QFile>

#include <cups/cups.h>

PrintJobResult SubmitPrintJob(const QString& printer, const QString& file, const QString& title,
                              const PrintJobOptions& options)
{
    // The entries point into options without copying, so options must stay unchanged until
    // cupsPrintFile2 returns.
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
        // A refused job ends as exactly 0, never negative.
        result.jobId = 0;
        result.error = QString::fromUtf8(cupsLastErrorString());
        if (result.error.isEmpty())
            result.error = QStringLiteral("打印系统没有接受作业。");
    }
    return result;
}
