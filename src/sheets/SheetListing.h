#pragma once

#include <QString>
#include <QStringList>

class CSheetLibrary;
struct StockSheet;

// The lines of --list-sheets.
namespace SheetListing {

// One sheet as a line: "maker part", label size, columns × rows, paper,
// separated by tabs, and why it cannot be used when it cannot.
[[nodiscard]] QString Line(const StockSheet& sheet);

// The lines of the sheets the text finds (all of them for no text),
// sorted by maker and part.
[[nodiscard]] QStringList Lines(const CSheetLibrary& library, const QString& text);

} // namespace SheetListing
