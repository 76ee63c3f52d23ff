#pragma once

#include <QString>

class CSheetLibrary;
struct ChosenSheet;
struct LayoutSettings;
struct SheetFit;
struct StockSheet;

// A stock sheet made the layout: from the picker, from --sheet.
namespace SheetChoice {

// The layout's record of the sheet: its name and its label as sold.
[[nodiscard]] ChosenSheet Of(const StockSheet& sheet);

// Puts the sheet's fit (the eight lengths) and its record into the layout,
// leaving the rest alone; false, changing nothing, when it cannot be laid out.
bool ApplyTo(const StockSheet& sheet, LayoutSettings& layout);

// What the fit changed, in a line for the user; empty when it kept the
// sheet's own lengths.
[[nodiscard]] QString FitNote(const StockSheet& sheet, const SheetFit& fit);

// --sheet: the sheet named "maker part" (or by an alias) put into the
// layout. Empty when done; otherwise why not (unknown, or cannot be laid
// out) with the nearest usable names, one a line.
[[nodiscard]] QString ApplyNamed(const CSheetLibrary& library, const QString& name, LayoutSettings& layout);
// The same, looked up in the library of SheetSources::Default().
[[nodiscard]] QString ApplyNamed(const QString& name, LayoutSettings& layout);

} // namespace SheetChoice
