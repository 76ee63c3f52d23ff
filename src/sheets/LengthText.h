#pragma once

#include <QStringView>

#include <optional>

// Lengths as label databases write them: a number with a unit (pt, mm, cm,
// in) or a bare number in points.
namespace LengthText {

inline constexpr double kMmPerPoint = 25.4 / 72.0;

// The length in millimetres; nothing when it is not a finite number with a
// known unit. A unit without a number, or nothing at all, is 0: gLabels
// reads them so, and its own database has x0="" and round="in".
[[nodiscard]] std::optional<double> ToMm(QStringView text);

} // namespace LengthText
