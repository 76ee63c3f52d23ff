#pragma once

class QWidget;

// 文件 > 导出版式... and 导入版式...: the profile's layout to a layout file
// and back. Files are chosen and the import confirmed through UserDialogs;
// what goes wrong is told through the message path.
namespace LayoutFileCommands {

// Writes the profile's layout, logo included, to a file the user names.
void Export(QWidget* window);

// Reads a layout file the user names and, once confirmed, stores it as the
// profile's layout; its logo goes into the user's data folder. Returns
// whether the stored layout changed (then the window has every document
// follow it). A file that cannot be read, or a profile that cannot take
// it, is told and changes nothing.
[[nodiscard]] bool Import(QWidget* window);

} // namespace LayoutFileCommands
