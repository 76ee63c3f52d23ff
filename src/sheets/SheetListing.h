#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CSheetLibrary;
struct StockSheet;

// The lines of --list-sheets.
namespace SheetListing {

// One sheet as a line: "maker part", label size, columns × rows, paper,
// separated by tabs, and why it cannot be used when it cannot.
[[nodiscard]] QString Line(const StockSheet& sheet);

// The paper as a line names it: its name, its size, or "卷纸 W mm".
[[nodiscard]] QString PaperText(const StockSheet& sheet);

// The label's size: "W×H mm".
[[nodiscard]] QString SizeText(const StockSheet& sheet);

// Sorts by maker, then part, ignoring case, with runs of digits compared
// as numbers ("5160" before "22807").
void SortByName(QList<const StockSheet*>& sheets);

// The lines of the sheets the text finds (all of them for no text),
// sorted by maker and part.
[[nodiscard]] QStringList Lines(const CSheetLibrary& library, const QString& text);

} // namespace SheetListing
