#pragma once

#include <QString>

#include <optional>

// The layout's numbers as the settings dialog shows and reads them: always
// with "." as the decimal point, whatever the user's locale.
namespace NumberText {

// As C's "%.*g": floats are shown with 6 significant digits, doubles with 15.
[[nodiscard]] QString Format(double value, int digits);

// Reads the number text begins with, as C's "%lf" does but with "." as the
// decimal point whatever the locale: leading white space skipped, an
// optional sign, decimal (or 0x hexadecimal) digits with an optional point
// and exponent; whatever follows is ignored. Too large gives infinity, too
// small 0, as "%lf" does. "inf" and "nan" are refused: no size is meant by
// them, and a NaN would upset every layout sum.
[[nodiscard]] std::optional<double> Read(const QString& text);

} // namespace NumberText
