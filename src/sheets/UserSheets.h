#pragma once

#include "sheets/SheetFileResult.h"

#include <QString>

struct LayoutSettings;

// The user's own sheets, kept in the profile's section "Sheets": one value
// per sheet under its name, holding the sheet as a line of Etikor's sheet
// file (EtikorSheetFile), so the profile stays readable.
namespace UserSheets {

inline const QString kSection = QStringLiteral("Sheets");
inline const QString kMaker = QStringLiteral("我的标签纸");

// The sheet the layout describes, named name: its paper, label and the
// columns and rows of the page grid. Nothing when the grid has no cell
// or the name is blank.
[[nodiscard]] std::optional<StockSheet> FromLayout(const LayoutSettings& layout, const QString& name,
                                                   const QString& description = QString());

// Stores the sheet under its part (replacing one of the same name) and puts
// the profile on disk; false when the profile file could not take it.
bool Save(const StockSheet& sheet);

// Removes the sheet of that name; false when there was none or the profile
// file could not take the change.
bool Remove(const QString& name);

// Every stored sheet, sorted by name; a value that is no sheet is left out
// and counted.
[[nodiscard]] SheetFileResult Load();

} // namespace UserSheets
