#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

// A table file's bytes as UTF-8 text, by the label files' rules: where
// they come from (CLabelSource: files, pipes, "-", byte-order marks, the
// size limit) and how they are decoded (the chosen code page, or
// CAnsiCodePage's: UTF-8 unless it holds more malformed sequences than
// well-formed multi-byte ones, then code page 936).
struct RecordText
{
    std::string utf8;
    QByteArray codePage;      // what the bytes were decoded from
    QByteArray convertedFrom; // "UTF-16LE" and the like when a byte-order mark said so
    QString error;            // why the file could not be read; empty when it was
    bool cut = false;         // only the first part was read (Read's limit)

    // codePage empty: as label files are decoded. limit: at most so many
    // bytes are read, cut after the last line end in them (a preview of a
    // big file); 0 reads the whole file.
    [[nodiscard]] static RecordText Read(const QString& path, const QByteArray& codePage, std::uint64_t limit = 0);

    // The same decoding of bytes already in memory (no byte-order mark left).
    // fallBack: UTF-8 that is mostly malformed is read as code page 936.
    [[nodiscard]] static RecordText Decode(std::string bytes, const QByteArray& codePage, bool fallBack);
};
