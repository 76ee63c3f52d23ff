#pragma once

#include <QIcon>

// The tool bar's and menus' command images, drawn in code.
namespace ToolbarIcons {

// The image of a command of the standard tool bar; a null icon for others.
[[nodiscard]] QIcon ForCommand(int command);

} // namespace ToolbarIcons
