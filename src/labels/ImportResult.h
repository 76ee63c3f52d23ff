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
    QString errorText;
    std::int64_t labelsAdded = 0;
    // Fields the format drops (over 1 MiB, or quoting still on at the end of the file).
    std::int64_t abandonedFields = 0;
    std::uint64_t firstAbandonedLine = 0;
    QByteArray codePage; // the code page the labels were decoded from

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};
