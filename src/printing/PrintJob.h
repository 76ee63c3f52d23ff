#pragma once

#include "settings/PrinterCalibration.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;

// Told after each page: how many are done, of how many; false cancels.
using PrintProgress = std::function<bool(int done, int total)>;
// Paints the page numbered from 1 with the paper's top-left corner at the
// device origin.
using PaintPage = std::function<void(QPainter& painter, int page)>;

// The pages from..to of a job, or only those of them that ranges hold.
struct PageChoice
{
    int from = 1;
    int to = 1;
    QPageRanges only;

    [[nodiscard]] bool Contains(int page) const
    {
        return page >= from && page <= to && (only.isEmpty() || only.contains(page));
    }
    [[nodiscard]] int Count() const;
};

// Where a printer's job goes: a print queue (the job is handed to the print
// system by us, so a refusal is seen) or a file.
enum class PrinterTarget { Queue, File };
[[nodiscard]] PrinterTarget TargetOf(const QPrinter& printer);

// The calibration that applies on this printer: its stored one for a print
// queue (and so for its preview); none for a file, which is the sheet's
// geometric truth.
[[nodiscard]] PrinterCalibration CalibrationFor(const QPrinter& printer);

// What a message calls the printer: the file it writes, if it writes one.
[[nodiscard]] QString PrinterLabel(const QPrinter& printer);

// Paints one page on a painter whose device origin is the printable area's
// top-left corner (a printer's), as a job puts it on paper: the page from
// the paper's own corner, so the layout's offsets are measured from the
// paper's edge on every printer, then scaled and moved by calibration from
// there, at the device's resolution, and cut at the printable area. The job
// and the print preview both paint through it, so the preview shows what
// prints.
void PaintPrintPage(QPainter& painter, int page, const PaintPage& paint, const PrinterCalibration& calibration,
                    const QPageLayout& layout);

// What calibration does to a page painted at a resolution, from the paper's
// corner: scaled, then moved.
[[nodiscard]] QTransform CalibrationTransform(const PrinterCalibration& calibration, double dpiX, double dpiY);

// Whether the print queue takes jobs now, asked before a job is made: false,
// said through the message path, when it is unknown or refuses them; a
// paused queue takes the job, which waits, and the user is told so.
[[nodiscard]] bool QueueTakesJobs(const QString& printer);

// Paints the chosen pages on the printer, one after the other, each placed
// as PaintPrintPage places it. For
// a print queue the pages go to a private file first and are handed over
// as one job titled as the printer's document name only when all are
// painted, so a cancelled job leaves nothing queued. Failures (the job
// cannot start, a page fails, the print system refuses the job) are
// reported through the message path, naming the printer, and give false; a
// cancel gives false quietly and leaves no output behind.
bool RunPrintJob(QPrinter& printer, const PageChoice& pages, const PaintPage& paint,
                 const PrinterCalibration& calibration, const PrintProgress& progress = {});
