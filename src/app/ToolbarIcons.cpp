#include "app/ToolbarIcons.h"

namespace ToolbarIcons {

QIcon ForCommand(int)
{
    return {};
}

} // namespace ToolbarIcons
