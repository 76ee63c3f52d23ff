#pragma once

#include "layoutfile/LayoutFileContent.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Writes a layout file (the format is described in README.md, 版式文件):
// UTF-8, "Etikor layout 1" on the first line, then sections of
// "key = value" lines, every field written, the logo as base64.
namespace LayoutFileWriter {

[[nodiscard]] QByteArray Write(const LayoutFileContent& content);

// Writes the file through COutputFile, so a failed write leaves whatever
// was at path as it was. Nothing when written, else why, naming the file.
[[nodiscard]] std::optional<QString> Save(const QString& path, const LayoutFileContent& content);

} // namespace LayoutFileWriter
