#pragma once

#include "labels/SheetPlan.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// --start N and --copies K, read alike by every command that prints or
// exports sheets (--pdf, --png, -p, -pt): N is the first cell that carries
// a label, from 1 to the cells on one sheet; K the copies of each label,
// from 1 to SheetPlan::kMaxCopies.

// Whether the argument is one of them.
[[nodiscard]] bool IsSheetPlanOption(const QString& argument);

// Reads the option arguments[i] and its value into plan, leaving i on the
// value. Empty when the value is good; otherwise the usage error to report,
// which gives N's range as 1 to perPage, the cells on one sheet of the
// layout (0: none fit, or not known). That N lies on the sheet is checked
// once the document is read: see StartBeyondSheet.
[[nodiscard]] QString ReadSheetPlanOption(const QStringList& arguments, qsizetype& i, std::uint32_t perPage,
                                          SheetPlan& plan);

// The cells on one sheet of the layout in the profile.
[[nodiscard]] std::uint32_t CellsPerSheet();

// The refusal of a start past the last of perPage cells on a sheet; empty
// when it lies on the sheet or no cell fits (one blank sheet is made then).
[[nodiscard]] QString StartBeyondSheet(const SheetPlan& plan, std::uint32_t perPage);
