#pragma once

// The zooms the document view and print preview step through, from 10 %
// to 800 %, so both answer the same keys the same way.
namespace ZoomSteps {

constexpr double kMin = 0.1;
constexpr double kMax = 8.0;

// The next step above the zoom (direction > 0) or below it; past the last
// step, its end.
[[nodiscard]] double Next(double zoom, int direction);

} // namespace ZoomSteps
