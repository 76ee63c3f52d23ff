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

// Hands a file of the printer's own commands (ZPL, TSPL) to the print
// system as one job on printer, titled title, in the raw format, so the
// bytes reach the printer unchanged, through a raw queue or a driver's
// alike. The print system's refusal (a queue rejecting jobs, no such queue)
// comes back as the error, and a job cut short is cancelled. The file is
// only read; the caller removes it.
[[nodiscard]] PrintJobResult QueueRawFile(const QString& printer, const QString& file, const QString& title);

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

// The paper a queue can print on, in hundredths of a millimetre: the widest
// is its largest custom width when it takes sizes of its own, else its
// widest listed size; the narrowest and shortest are its smallest custom
// size's.
// 0 when the print system could not say (error then says why, or nothing
// when the queue lists no sizes).
struct PrintQueueMedia
{
    int widest = 0;
    int narrowest = 0;
    int shortest = 0;
    bool custom = false;                     // it takes sizes of its own, from narrowest x shortest to widest
    std::vector<std::pair<int, int>> listed; // its listed sizes: width, length
    int dpi = 0;                             // the resolution its driver rasterises at unless told otherwise
    QString error;
};

// Asks the print system (as QueuePrintFile reaches it) for printer's paper sizes.
[[nodiscard]] PrintQueueMedia AskPrintQueueMedia(const QString& printer);
