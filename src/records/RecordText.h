#pragma once

#include <QByteArray>
#include <QString>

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

    // codePage empty: as label files are decoded.
    [[nodiscard]] static RecordText Read(const QString& path, const QByteArray& codePage);

    // The same decoding of bytes already in memory (no byte-order mark left).
    // fallBack: UTF-8 that is mostly malformed is read as code page 936.
    [[nodiscard]] static RecordText Decode(std::string bytes, const QByteArray& codePage, bool fallBack);
};
