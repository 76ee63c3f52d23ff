#pragma once

#include "labels/SheetPlan.h"
#include "printing/PrintJob.h"
#include "settings/SheetLayout.h"
#include "thermal/ThermalFormat.h"

#include <QString>

#include <optional>

class CEtikorDoc;

// Label printers that speak only their own command language get the labels
// as those commands instead of a painted PDF: through their raw print queue,
// or straight to their socket:// address.

// The format a printer's labels are written in: ZPL or TSPL at its dots per
// inch when it is marked so (the calibration dialog); a socket:// address
// never marked counts as ZPL at 203 dpi, the language most label printers
// on the raw port speak. Nothing for a printer printed through its driver.
[[nodiscard]] std::optional<ThermalFormat> ThermalFormatFor(const QString& printer);

// Writes the document's labels under the plan in format into a private
// file, the whole job copies times over before anything is sent (so a
// cancel or a failure sends nothing), then hands the file to the print
// queue printer as a raw job titled title, or sends it to printer when it
// is a socket:// address. True only once the print system took the job or
// the printer took every byte; any failure is said through the message
// path, naming the printer. Progress is told after each label written; a
// cancel there gives false quietly.
bool PrintThermalLabels(const CEtikorDoc& document, const SheetLayout& layout, const SheetPlan& plan,
                        const QString& printer, const ThermalFormat& format, const QString& title, int copies = 1,
                        const PrintProgress& progress = {});
