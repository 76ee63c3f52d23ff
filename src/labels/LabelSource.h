#pragma once

#include "labels/LabelSpool.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Where an import reads a label file's bytes from: always a regular file
// the reader can read by offset, as often as the import needs to.
//
// - A regular file is read where it is.
// - Standard input ("-"), a pipe, a FIFO or a character device: read to its
//   end into a temporary file first (CLabelSpool), when streams are allowed,
//   that is for the commands for scripts. Of a stretch the reader would
//   abandon as one field, only what it reads is kept, so an endless device
//   costs little disk; a stream is refused as soon as it reaches the limit.
//   The window's File > Open never waits on a FIFO without a writer: it
//   refuses them.
// - A file that begins with a UTF-16 (or UTF-32) byte-order mark is
//   converted to UTF-8 into a temporary file (from a stream, on its way
//   into the one above); the labels are then read by the same rules and
//   decoded as UTF-8, whatever code page is set. One
//   that begins with the UTF-8 mark (a spreadsheet's "CSV UTF-8") is read
//   as UTF-8 from just after it, so a quoted first cell is still quoted.
// Whatever it comes from, 4 GiB or more is refused.
class CLabelSource
{
public:
    static inline const QString kStandardInput = QStringLiteral("-");

    // Whether pipes and devices are read (the commands for scripts) or
    // refused (the window). Off until a command turns it on.
    static void SetStreamsAllowed(bool allowed);
    [[nodiscard]] static bool StreamsAllowed();

    // Sizes from this many bytes on are refused: 4 GiB, unless a test lowers
    // it to see the refusal without a stream of 4 GiB (0 restores it).
    static void SetSizeLimitForTesting(std::uint64_t bytes);

    CLabelSource() = default;
    ~CLabelSource();
    CLabelSource(const CLabelSource&) = delete;
    CLabelSource& operator=(const CLabelSource&) = delete;

    // False with FailureReason() set when the bytes cannot be had.
    [[nodiscard]] bool Open(const QString& path);

    // A new descriptor on the bytes for one reader, which owns it; -1 on failure.
    [[nodiscard]] int Duplicate() const;

    [[nodiscard]] std::uint64_t Size() const { return m_size; }
    // Bytes before the labels: the UTF-8 byte-order mark, or none.
    [[nodiscard]] std::uint32_t Skip() const { return m_skip; }
    // Why Open failed, in a sentence for the user.
    [[nodiscard]] const QString& FailureReason() const { return m_reason; }
    // The encoding named by a byte-order mark ("UTF-16LE", "UTF-8", ...),
    // whose text is now UTF-8; empty for a file without one.
    [[nodiscard]] const QByteArray& ConvertedFrom() const { return m_convertedFrom; }

private:
    bool Fail(const QString& reason);
    bool FailErrno(int errorNumber);
    bool Spool(int from);
    bool Spooled(const CLabelSpool& spool, CLabelSpool::Status status);
    bool TakeSpool(CLabelSpool& spool);
    bool ReadByteOrderMark();

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint32_t m_skip = 0;
    QString m_reason;
    QByteArray m_convertedFrom;
};
