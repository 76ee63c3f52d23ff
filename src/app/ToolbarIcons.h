#pragma once

#include <QIcon>

class QPainter;

// The tool bar's and menus' command images, drawn in code on a 16-unit grid.
// A command's row in the command table names its drawing.
namespace ToolbarIcons {

using Drawing = void (*)(QPainter&);

void DrawNew(QPainter& p);
void DrawOpen(QPainter& p);
void DrawSave(QPainter& p);
void DrawCut(QPainter& p);
void DrawCopy(QPainter& p);
void DrawPaste(QPainter& p);
void DrawPrint(QPainter& p);
void DrawAbout(QPainter& p);
void DrawFitWidth(QPainter& p);
void DrawFitPage(QPainter& p);

// The drawing at each tool bar size; a null icon for none.
[[nodiscard]] QIcon Render(Drawing draw);
// The image of the command's row; a null icon for a command without one.
[[nodiscard]] QIcon ForCommand(int command);

} // namespace ToolbarIcons
