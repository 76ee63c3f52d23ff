#pragma once

#include "settings/LabelRect.h"

#include <QString>

#include <optional>

// How values are written in a layout file, one line each after "key = ":
// texts escaped so any text comes back as it was, lengths in millimetres
// with "." whatever the locale, rectangles as four lengths.
namespace LayoutFileText {

// "\\" for a backslash, "\n", "\r", "\t", "\s" for a space at either end
// (the reader trims blanks around a value), "\xHH" for any other control
// character. Everything else, "=" and "#" included, is written as it is.
[[nodiscard]] QString Escape(const QString& text);
// The text Escape wrote; nullopt for an unknown or cut-short escape.
[[nodiscard]] std::optional<QString> Unescape(QStringView value);

// As short as reads back exactly: floats with 9 significant digits at most, doubles 17.
[[nodiscard]] QString Length(double value, bool single);
// A plain decimal number (sign, digits, point, exponent) and nothing else;
// nullopt for anything else or for what is not finite.
[[nodiscard]] std::optional<double> ReadNumber(QStringView value);

// "x y width height".
[[nodiscard]] QString Rect(const LabelRect& rect);
[[nodiscard]] std::optional<LabelRect> ReadRect(QStringView value);

} // namespace LayoutFileText
