#pragma once

#include "sheets/SheetFileResult.h"

#include <QString>

// Etikor's own sheet file: UTF-8 text, one sheet a line, fields between
// '|', all lengths in millimetres:
//
//   maker | part | description | paper | label W×H | columns×rows | x0,y0 | dx,dy | radius [| aliases]
//
// paper is A4, A5, Letter (or US-Letter) or W×H; "×" may also be written
// "x", "X" or "*"; aliases are other part numbers, separated by commas.
// Blank lines and lines starting with '#' are skipped. A bad line is left
// out on its own and counted.
namespace EtikorSheetFile {

// The file's comment block, for files Etikor writes.
[[nodiscard]] QString Header();

[[nodiscard]] SheetFileResult Read(const QByteArray& bytes, const QString& source);

// One line for the sheet (no line end); numbers as short as they read back.
[[nodiscard]] QString FormatLine(const StockSheet& sheet);

// The sheet of one line; why not, when it is no sheet.
[[nodiscard]] std::optional<StockSheet> ReadLine(QStringView line, QString& why);

} // namespace EtikorSheetFile
