#pragma once

#include "layoutfile/LayoutFileContent.h"

#include <QString>

#include <optional>

// The logo between a layout and a layout file. The layout names its logo by
// path (the painter loads it from there); the file carries the image's bytes.
namespace LayoutLogo {

// The layout with its logo file's bytes, for writing. A logo path that names
// no readable file is left out, and problem says so (the layout is still
// worth keeping); a layout without a logo has none.
[[nodiscard]] LayoutFileContent WithLogo(const SheetLayout& layout, QString* problem);

// Writes the file's logo into folder under a name made from its content
// (so importing the same logo twice keeps one file, and two logos of one
// name never clash) and points the layout there; no logo: no path. Nothing
// when done, else why, naming the file.
[[nodiscard]] std::optional<QString> Place(LayoutFileContent& content, const QString& folder);

} // namespace LayoutLogo
