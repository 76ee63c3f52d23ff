#pragma once

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstddef>
#include <cstdint>
#include <optional>

// A label file's bytes written into a nameless temporary file (removed when
// closed), for a stream the reader cannot read by offset or a text that had
// to become UTF-8 first.
//
// What the reader never looks at is left out. In a stretch without a
// separator, quote, CR or LF every byte is field content, so the field is
// abandoned by its first 1 MiB and the reader skips to the next LF: only that
// first 1 MiB is kept. An endless device such as /dev/zero then costs 1 MiB of
// disk on its way to the size limit, not 4 GiB. Every line end is kept, so
// the labels, the fields abandoned and their line numbers are those of the
// stream itself.
class CLabelSpool
{
public:
    enum class Status {
        Ok,
        TooLarge, // the stream, or the UTF-8 it became, reached the limit
        Failed,   // the temporary file could not be made or written: Error()
    };

    // Refuses from limit bytes on, counted before anything is left out.
    explicit CLabelSpool(std::uint64_t limit);
    ~CLabelSpool();
    CLabelSpool(const CLabelSpool&) = delete;
    CLabelSpool& operator=(const CLabelSpool&) = delete;

    [[nodiscard]] Status Create();
    // What follows is decoded from encoding and written as UTF-8.
    void ConvertFrom(QStringConverter::Encoding encoding);

    // A byte-order mark the reader skips: written as it is, part of no field.
    [[nodiscard]] Status AppendMark(const char* data, std::size_t size);
    [[nodiscard]] Status Append(const char* data, std::size_t size);
    // At the end of the stream: what a converter still holds.
    [[nodiscard]] Status Finish();

    // The label file's length, with what was left out.
    [[nodiscard]] std::uint64_t Length() const { return m_length; }
    // What the temporary file holds.
    [[nodiscard]] std::uint64_t Kept() const { return m_kept; }
    // The system's error number when a call gave Failed.
    [[nodiscard]] int Error() const { return m_error; }

    // The file, rewound, for the caller to own; -1 on failure (Error()).
    [[nodiscard]] int Release();

private:
    Status Keep(const char* data, std::size_t size);
    Status Write(const char* data, std::size_t size);
    Status Fail(int error);

    std::uint64_t m_limit;
    int m_fd = -1;
    int m_error = 0;
    std::uint64_t m_read = 0;   // bytes handed in, before any conversion
    std::uint64_t m_length = 0; // bytes of the label file
    std::uint64_t m_kept = 0;
    std::uint64_t m_run = 0; // bytes since the last separator, quote or line end
    std::optional<QStringDecoder> m_decoder;
    QStringEncoder m_encoder{QStringConverter::Utf8};
};
