#pragma once

#include "layoutfile/LayoutFileContent.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What reading a layout file gave: the layout, or why not.
struct LayoutFileResult
{
    std::optional<LayoutFileContent> content;
    QString error;       // naming the file and, where there is one, the line; empty when read
    QStringList unknown; // keys and sections this version does not know, ignored

    // The notice naming the ignored keys once; empty when there are none.
    [[nodiscard]] QString UnknownNotice(const QString& source) const;
};

// Reads a layout file (the format is described in README.md, 版式文件). A
// key the file lacks keeps its default; a key or section this version does
// not know is ignored and named in `unknown`, so a file from a later 1.x
// still opens. Refused, with nothing read: a first line other than
// "Etikor layout N", a later format version, text that is not UTF-8, a
// file without its closing "[end]" line (cut short), a line that is not
// "key = value", a value outside its field's bounds (lengths within
// ±10000 mm, paper and label sizes above 0, the text blocks' own rules),
// more than kMaxTextBlocks blocks, a logo that is not base64 of an image.
namespace LayoutFileReader {

// source names the file in messages.
[[nodiscard]] LayoutFileResult Read(const QByteArray& bytes, const QString& source);
// path "-" is standard input.
[[nodiscard]] LayoutFileResult ReadPath(const QString& path);

} // namespace LayoutFileReader
