#pragma once

#include "labels/SheetPlan.h"

#include <QString>

#include <cstdint>
#include <optional>

// --start N and --copies K, read alike by every command that prints or
// exports sheets (--pdf, --png, -p, -pt): N is the first cell that carries
// a label, from 1 to the cells on one sheet; K the copies of each label,
// from 1 to SheetPlan::kMaxCopies.

// Each reads its value (nothing: the option ended the arguments) into plan.
// Empty when the value is good; otherwise the usage error to report.

// The message gives N's range as 1 to perPage, the cells on one sheet of
// the layout (0: none fit, or not known). That N lies on the sheet is
// checked once the document is read: see StartBeyondSheet.
[[nodiscard]] QString ReadSheetStart(const std::optional<QString>& value, std::uint32_t perPage, SheetPlan& plan);
[[nodiscard]] QString ReadSheetCopies(const std::optional<QString>& value, SheetPlan& plan);

// The cells on one sheet of the layout in the profile.
[[nodiscard]] std::uint32_t CellsPerSheet();

// The refusal of a start past the last of perPage cells on a sheet; empty
// when it lies on the sheet or no cell fits (one blank sheet is made then).
[[nodiscard]] QString StartBeyondSheet(const SheetPlan& plan, std::uint32_t perPage);

// The refusal of a start past the first cell on a roll: a roll has no used
// part to skip, its next label is where the printer stands. Empty for a
// sheet, or a start of 1.
[[nodiscard]] QString StartOnRoll(const SheetPlan& plan, bool roll);
