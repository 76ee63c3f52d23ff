#include "app/LockKeyState.h"

namespace LockKeyState {

std::optional<bool> IsOn(Key)
{
    return std::nullopt;
}

} // namespace LockKeyState
