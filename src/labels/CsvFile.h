#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include <sys/types.h>

// Reads a label file one field at a time, as raw bytes.
//
// The format: "," separates fields, a quote byte flips quoting (a quote that
// ends quoting right after another quote is kept as one quote), CR or LF
// outside quoting ends the line and everything up to the next LF is skipped.
// A field ended by a line end or the end of the file counts only when it has
// content. A field that reaches 1,048,576 bytes, or is still quoted at the
// end of the file, is abandoned.
//
// Driven as: Open; ReadField until false; NextLine, and again while true.
// A read error after Open is thrown as CFileReadError.
class CCsvFile
{
public:
    static constexpr std::uint32_t kMaxWindow = 0x400000;     // 4 MiB
    static constexpr std::uint32_t kMinWindow = 64;
    static constexpr std::uint32_t kFieldBufferSize = 0x100000; // the caller's field buffer
    static constexpr std::uint64_t kMaxFileLength = 0xFFFFFFFFull;

    CCsvFile();
    // Tests shrink the window to exercise refills on small files.
    explicit CCsvFile(std::uint32_t maxWindow);
    virtual ~CCsvFile();

    CCsvFile(const CCsvFile&) = delete;
    CCsvFile& operator=(const CCsvFile&) = delete;

    // True when the file is open and its first window holds at least one byte.
    [[nodiscard]] bool Open(const QString& path);

    // Writes the field's content and a NUL into field (kFieldBufferSize bytes)
    // and its length into length. False at the end of the line or file, and
    // for an abandoned field (see LastFieldAbandoned).
    [[nodiscard]] bool ReadField(char* field, std::uint32_t& length);

    // Skips to just after the next LF; true when a further line follows.
    [[nodiscard]] bool NextLine();

    // Whether the last ReadField that gave false abandoned a field.
    [[nodiscard]] bool LastFieldAbandoned() const { return m_bAbandoned; }
    // File offset where the field that the last ReadField abandoned began.
    [[nodiscard]] std::uint64_t FieldStartOffset() const { return m_nFieldStart; }
    // 1-based line number of a file offset: one more than the LFs before it.
    [[nodiscard]] std::uint64_t LineNumberAt(std::uint64_t offset);

    [[nodiscard]] std::uint64_t FileLength() const { return m_nFileLength; }

    // How windows are read from the file: pread, unless a test puts a
    // failing one in its place (nullptr restores pread).
    using ReadAtFunction = ssize_t (*)(int fd, void* buffer, std::size_t count, off_t offset);
    static void SetReadAtForTesting(ReadAtFunction function);

private:
    [[nodiscard]] bool Refill();
    [[nodiscard]] bool ReadFieldSlow(char* field, std::uint32_t& length);
    [[nodiscard]] std::uint32_t NextSpecial(std::uint32_t from, bool quotesOnly);
    void ScanBlock(std::uint32_t block);
    [[noreturn]] void ThrowReadError(int errorNumber) const;
    [[nodiscard]] std::uint64_t Offset() const
    {
        return std::uint64_t(m_nBufEnd) - m_nBufLen + m_nBufPos;
    }

    struct FreeDeleter
    {
        void operator()(unsigned char* p) const;
    };

    int m_file = -1;
    QString m_path;
    std::uint64_t m_nFileLength = 0;
    std::unique_ptr<unsigned char, FreeDeleter> m_pBuf;
    std::uint32_t m_nMaxWindow = kMaxWindow;
    std::uint32_t m_nBufSize = 0;
    std::uint32_t m_nBufLen = 0;
    std::uint32_t m_nBufPos = 0;
    std::uint32_t m_nBufEnd = 0;
    char m_chSep = ',';
    bool m_bAbandoned = false;
    std::uint64_t m_nFieldStart = 0;

    // The special bytes of one 64-byte block of the window, found in bulk,
    // one bit a byte: separators, quotes and line ends, and quotes alone.
    static constexpr std::uint32_t kNoBlock = 0xFFFFFFFFu;
    std::uint32_t m_nMaskBlock = kNoBlock;
    std::uint64_t m_nSpecialMask = 0;
    std::uint64_t m_nQuoteMask = 0;
};
