#pragma once

#include "labels/QuoteStyle.h"
#include "labels/Simd.h"

#include <QString>

#include <algorithm>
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
// The standard quote style changes only the quotes: a field that begins
// with a quote is quoted up to its closing quote, and "" inside is one
// quote; after the closing quote the field goes on as plain text up to the
// separator or line end ("a"b gives ab). A quote anywhere else is plain
// text. So "" alone is an empty field, which, like any other, counts only
// when a separator ends it.
//
// Driven as: Open; ReadField until false; NextLine, and again while true.
// A read error after Open is thrown as CFileReadError.
class CCsvFile
{
public:
    static constexpr std::uint32_t kMaxWindow = 0x400000; // 4 MiB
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
    // The same on a regular file already open for reading; the reader owns
    // fd from now on, and reads it by offset from its start, or from skip
    // (past a byte-order mark). path names it in read errors.
    [[nodiscard]] bool OpenDescriptor(int fd, const QString& path, std::uint32_t skip = 0);

    // How quotes are read, from the first ReadField on; the label rule unless set.
    void SetQuoteStyle(QuoteStyle style) { m_quoteStyle = style; }

    // Writes the field's content and a NUL into field (kFieldBufferSize bytes)
    // and its length into length. False at the end of the line or file, and
    // for an abandoned field (see LastFieldAbandoned).
    [[nodiscard]] inline bool ReadField(char* field, std::uint32_t& length);

    // Skips to just after the next LF; true when a further line follows.
    [[nodiscard]] inline bool NextLine();

    // Whether the last ReadField that gave false abandoned a field.
    [[nodiscard]] bool LastFieldAbandoned() const { return m_bAbandoned; }
    // File offset where the field that the last ReadField abandoned began.
    [[nodiscard]] std::uint64_t FieldStartOffset() const { return m_nFieldStart; }
    // File offset of the next byte to read: how far the reading has come.
    [[nodiscard]] std::uint64_t Position() const { return Offset(); }
    // 1-based line number of a file offset: one more than the LFs before it.
    [[nodiscard]] std::uint64_t LineNumberAt(std::uint64_t offset);

    [[nodiscard]] std::uint64_t FileLength() const { return m_nFileLength; }

    // Under the label rule: how many fields given so far began with a quote
    // and held a doubled quote inside that quoting, the way a spreadsheet
    // writes a quote in a cell; the standard style may read them otherwise.
    // Always 0 under the standard style.
    [[nodiscard]] std::uint64_t DoubledQuoteFields() const { return m_nDoubledQuoteFields; }

    // How windows are read from the file: pread, unless a test puts a
    // failing one in its place (nullptr restores pread).
    using ReadAtFunction = ssize_t (*)(int fd, void* buffer, std::size_t count, off_t offset);
    static void SetReadAtForTesting(ReadAtFunction function);

private:
    [[nodiscard]] bool Refill();
    [[gnu::noinline]] [[nodiscard]] bool ReadFieldShort(char* field, std::uint32_t& length);
    [[gnu::noinline]] [[nodiscard]] bool ReadFieldSlow(char* field, std::uint32_t& length);
    [[gnu::noinline]] [[nodiscard]] bool ReadFieldShortStandard(char* field, std::uint32_t& length);
    [[gnu::noinline]] [[nodiscard]] bool ReadFieldSlowStandard(char* field, std::uint32_t& length);
    [[nodiscard]] bool EndsField(unsigned char c) const
    {
        return c == static_cast<unsigned char>(m_chSep) || c == '\r' || c == '\n';
    }
    [[gnu::noinline]] [[nodiscard]] bool NextLineSlow();
    [[nodiscard]] bool NextLineSlowBody();
    // Which special bytes NextSpecial stops at.
    enum class Stops { Any, QuotesOnly, NoQuotes };
    [[nodiscard]] std::uint32_t NextSpecial(std::uint32_t from, Stops stops);
    [[gnu::noinline]] void ScanBlocks(std::uint32_t firstBlock);
    void SyncPositions();

    [[noreturn]] void ThrowReadError(int errorNumber) const;
    [[nodiscard]] std::uint64_t Offset() const { return std::uint64_t(m_nBufEnd) - m_nBufLen + m_nBufPos; }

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
    QuoteStyle m_quoteStyle = QuoteStyle::Label;
    bool m_bAbandoned = false;
    std::uint64_t m_nFieldStart = 0;
    std::uint64_t m_nDoubledQuoteFields = 0;

    // The special bytes (separators, quotes, line ends) of a stretch of the
    // window, found in bulk, one bit a byte and one word per 64-byte block.
    // Word i stands for block m_nMaskFirst + i.
    static constexpr std::uint32_t kMaskWords = 64;
    std::uint32_t m_nMaskFirst = 0;
    std::uint32_t m_nMaskCount = 0;
    std::uint64_t m_specialMasks[kMaskWords] = {};

    // The same special bytes as a list of window offsets, in order. Every
    // path keeps m_nPosIndex at the first one at or after m_nBufPos, so the
    // common field is one load away.
    static constexpr std::uint32_t kMaxPositions = kMaskWords * 64;
    std::unique_ptr<std::uint32_t[]> m_positions{new std::uint32_t[kMaxPositions + 4]};
    std::uint32_t m_nPosCount = 0;
    std::uint32_t m_nPosIndex = 0;
};

// The hot paths of every import, inline in the caller's loop.

inline std::uint32_t CCsvFile::NextSpecial(std::uint32_t from, Stops stops)
{
    std::uint32_t block = from >> 6;
    if (block - m_nMaskFirst >= m_nMaskCount)
        ScanBlocks(block);
    std::uint64_t mask = m_specialMasks[block - m_nMaskFirst] & (~0ull << (from & 63u));
    for (;;) {
        while (mask == 0) {
            ++block;
            if (std::uint64_t(block) * 64 >= m_nBufLen)
                return m_nBufLen;
            if (block - m_nMaskFirst >= m_nMaskCount)
                ScanBlocks(block);
            mask = m_specialMasks[block - m_nMaskFirst];
        }
        // Bits past the valid bytes stand for slack, not file.
        const std::uint32_t at = std::min(block * 64 + std::uint32_t(__builtin_ctzll(mask)), m_nBufLen);
        // Inside quotes only a quote counts; separators and line ends there are
        // rare. Outside the standard style's quoting, quotes are plain and rare.
        if (stops == Stops::Any || at == m_nBufLen || (m_pBuf.get()[at] == '"') == (stops == Stops::QuotesOnly))
            return at;
        mask &= mask - 1;
    }
}

inline bool CCsvFile::ReadField(char* field, std::uint32_t& length)
{
    // The common field: no quote, at most 32 bytes, ended by the next special
    // byte of the list, alike in both quote styles. Anything else goes the
    // long way.
    if (m_nPosIndex < m_nPosCount) {
        const std::uint32_t pos = m_nBufPos;
        const std::uint32_t at = m_positions[m_nPosIndex];
        const std::uint32_t run = at - pos;
        const unsigned char* const window = m_pBuf.get();
        const unsigned char c = window[at];
        if (c != '"' && run <= 32) {
            // The field buffer is far longer than 32 bytes, and the window's slack covers the source.
            Simd::Copy16(field, window + pos);
            Simd::Copy16(field + 16, window + pos + 16);
            m_bAbandoned = false;
            field[run] = '\0';
            length = run;
            if (c == static_cast<unsigned char>(m_chSep)) {
                m_nBufPos = at + 1;
                ++m_nPosIndex;
                return true;
            }
            m_nBufPos = at; // a line end stays unread for NextLine
            return run != 0;
        }
    }
    return ReadFieldShort(field, length);
}

inline bool CCsvFile::NextLine()
{
    // Most lines end in LF or CR LF right where the last field stopped.
    if (m_nBufPos + 1 < m_nBufLen) {
        const unsigned char* p = m_pBuf.get() + m_nBufPos;
        // LF and CR LF come mixed in many files: decide without a branch.
        const unsigned lf = p[0] == '\n';
        const unsigned crlf = unsigned(p[0] == '\r') & unsigned(p[1] == '\n');
        if (lf | crlf) {
            m_nBufPos += 1 + crlf;
            m_nPosIndex = std::min(m_nPosIndex + 1 + crlf, m_nPosCount);
            return Offset() < m_nFileLength;
        }
    }
    return NextLineSlow();
}
