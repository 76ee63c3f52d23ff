#pragma once

#include <QString>

#include <cstdint>

// What one import of a label file came to. The user has already been told
// through the message path; callers look at it for exit codes and tests.
struct CImportResult
{
    enum class Status {
        Ok,
        OpenFailed,  // cannot open, empty, not a regular file, 4 GiB or more
        OutOfMemory, // the document is as it was
        ReadError,   // the labels read before the error stay
        Cancelled,   // the user stopped it; the labels read so far stay
    };

    Status status = Status::Ok;
    QString errorText; // a read error's message, or why the file could not be opened
    std::int64_t labelsAdded = 0;
    // Fields the format drops (over 1 MiB, or quoting still on at the end of the file).
    std::int64_t abandonedFields = 0;
    std::uint64_t firstAbandonedLine = 0;
    // Read by the label-file rule: fields that began with a quote and held a
    // doubled quote inside it, as spreadsheets write a quote in a cell.
    std::int64_t doubledQuoteFields = 0;
    QByteArray codePage;      // the code page the labels were decoded from
    QByteArray convertedFrom; // "UTF-16LE" and the like when a byte-order mark said so

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};
