#include "render/ZoomSteps.h"

#include <algorithm>
#include <array>

namespace ZoomSteps {

namespace {

constexpr std::array kSteps{0.1, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};

} // namespace

double Next(double zoom, int direction)
{
    // A zoom a hair from a step counts as on it.
    if (direction > 0) {
        const auto next =
            std::find_if(kSteps.begin(), kSteps.end(), [zoom](double step) { return step > zoom * (1 + 1e-9); });
        return next == kSteps.end() ? kMax : *next;
    }
    const auto previous =
        std::find_if(kSteps.rbegin(), kSteps.rend(), [zoom](double step) { return step < zoom * (1 - 1e-9); });
    return previous == kSteps.rend() ? kMin : *previous;
}

} // namespace ZoomSteps
