#pragma once

#include "labels/SheetPlan.h"
#include "render/SheetExport.h"
#include "thermal/ThermalFormat.h"

#include <QString>

class CEtikorDoc;
class QIODevice;
struct SheetLayout;

// Why a job of this layout cannot be written in that format ("" when it
// can): a page that comes to a single dot or less a side, or one too large
// to paint.
[[nodiscard]] QString ThermalRefusal(const SheetLayout& layout, const ThermalFormat& format);

// A job's pages as one label each in the printer's language, written page
// after page to out (a raw print queue, a socket, a file): each page is
// painted as CMonoPages paints it, written and let go, so memory does not
// grow with the number of labels. False, said through the message path,
// when the layout is refused or a write fails. The painter's tallies
// (labels without a barcode, blocks cut) are said after a job written whole.
bool WriteThermalLabels(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan,
                        const ThermalFormat& format, QIODevice& out, const ExportProgress& progress = {});

// The same bytes as a file at path ("-": standard output) through
// COutputFile: a regular file is replaced only once the whole job is
// written, so a failed run leaves no file of its own behind.
bool ExportThermal(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan, const ThermalFormat& format,
                   const QString& path, const ExportProgress& progress = {});
