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
[[nodiscard]] PrintJobResult QueuePrintFile(const QString& printer, const QString& file, const QString& title,
                                            const PrintJobOptions& options);

// What the print system says of a queue before a job is painted for it.
struct PrintQueueState
{
    bool known = true;     // false: the print system has no such queue
    bool accepting = true; // false: new jobs are refused
    bool stopped = false;  // paused: jobs wait until it is started again
    QString message;       // the administrator's reason, as written (printer-state-message)
    QString error;         // set when the print system could not be asked
};

// Asks the print system (as QueuePrintFile reaches it) about printer. When
// it cannot be asked, error says why and the rest says all is well: the job
// itself will then tell.
[[nodiscard]] PrintQueueState AskPrintQueue(const QString& printer);
