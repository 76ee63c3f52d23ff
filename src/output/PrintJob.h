#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// IPP job options as name and value ("copies", "2").
using PrintJobOptions = std::vector<std::pair<QByteArray, QByteArray>>;

// What the print system said to a job.
struct PrintJobResult
{
    int jobId = 0;
    QString error; // the print system's reason when it took no job

    [[nodiscard]] bool Accepted() const { return jobId > 0; }
};

// Hands a finished print file (a PDF) to the print system (CUPS, the server
// CUPS_SERVER names, else the user's) as one job on printer, titled title.
// A printer name's instance part ("queue/instance") is the user's set of
// options, already in options; the job goes to the queue. The file is only
// read; the caller removes it.
[[nodiscard]] PrintJobResult SubmitPrintJob(const QString& printer, const QString& file, const QString& title,
                                            const PrintJobOptions& options);
