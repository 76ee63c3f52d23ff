#pragma once

#include <optional>

// Whether the lock keys are on, for the status bar's indicators.
namespace LockKeyState {

enum class Key { Caps, Num, Scroll };

// nullopt when the platform cannot tell.
[[nodiscard]] std::optional<bool> IsOn(Key key);

} // namespace LockKeyState
