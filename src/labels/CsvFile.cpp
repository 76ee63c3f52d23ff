#include "labels/CsvFile.h"

#include "core/FileName.h"
#include "labels/FileReadError.h"
#include "labels/Simd.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kFieldLimit = CCsvFile::kFieldBufferSize; // a field this long is abandoned
// The short paths copy fields of up to this many bytes in two 16-byte steps.
constexpr std::uint32_t kShortField = 32;
// Slack after the window so 16-byte loads near its end stay inside the allocation.
constexpr std::uint32_t kWindowSlack = 64;

// Copies n plain bytes to field + len in 16-byte steps when the field
// buffer has room for the overshoot; the window's slack covers the source's.
inline void CopyRun(char* field, std::uint32_t len, const unsigned char* src, std::uint32_t n)
{
    if (n <= 64 && len + n + 16 <= CCsvFile::kFieldBufferSize) {
        for (std::uint32_t i = 0; i < n; i += 16)
            Simd::Copy16(field + len + i, src + i);
    } else {
        std::memcpy(field + len, src, n);
    }
}

CCsvFile::ReadAtFunction g_readAt = &::pread;

// The baseline x86-64 has no popcnt instruction; the compiler's fallback is a library call.
inline std::uint32_t PopCount(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return std::uint32_t((x * 0x0101010101010101ull) >> 56);
}

inline std::uint64_t Mask16(Simd::Bytes hits) { return Simd::TopBits(hits); }

ssize_t ReadAt(int fd, void* buffer, std::size_t count, std::uint64_t offset)
{
    ssize_t n;
    do {
        n = g_readAt(fd, buffer, count, off_t(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

void CCsvFile::SetReadAtForTesting(ReadAtFunction function) { g_readAt = function ? function : &::pread; }

void CCsvFile::FreeDeleter::operator()(unsigned char* p) const { std::free(p); }

CCsvFile::CCsvFile() = default;

CCsvFile::CCsvFile(std::uint32_t maxWindow) : m_nMaxWindow(std::max(maxWindow, kMinWindow)) { }

CCsvFile::~CCsvFile()
{
    if (m_file >= 0)
        ::close(m_file);
}

bool CCsvFile::Open(const QString& path)
{
    if (m_file >= 0)
        return false; // a reader serves one file
    // Read only. O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    const int fd = ::open(FileName::ToNative(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    return OpenDescriptor(fd, path);
}

bool CCsvFile::OpenDescriptor(int fd, const QString& path, std::uint32_t skip)
{
    if (m_file >= 0) {
        ::close(fd);
        return false;
    }
    m_path = path;
    m_file = fd;
    if (m_file < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(m_file, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    m_nFileLength = std::uint64_t(st.st_size);
    // Window offsets are 32-bit, so files of 4 GiB or more are refused.
    if (m_nFileLength > kMaxFileLength)
        return false;

    m_nBufSize = m_nFileLength >= m_nMaxWindow ? m_nMaxWindow : std::max(std::uint32_t(m_nFileLength), kMinWindow);
    m_pBuf.reset(static_cast<unsigned char*>(std::malloc(std::size_t(m_nBufSize) + kWindowSlack)));
    if (!m_pBuf)
        return false;
    std::memset(m_pBuf.get() + m_nBufSize, 0, kWindowSlack);

    const ssize_t n = ReadAt(m_file, m_pBuf.get(), m_nBufSize, skip);
    if (n <= 0)
        return false;
    m_nBufLen = std::uint32_t(n);
    m_nBufEnd = skip + std::uint32_t(n);
    m_nBufPos = 0;
    return true;
}

void CCsvFile::ThrowReadError(int errorNumber) const
{
    throw CFileReadError(m_path, errorNumber, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

bool CCsvFile::Refill()
{
    if (m_file < 0 || !m_pBuf)
        return false;
    // Stop at 4 GiB even when the file grew past it after Open.
    const std::uint32_t count = std::min<std::uint32_t>(m_nBufSize, 0xFFFFFFFFu - m_nBufEnd);
    if (count == 0)
        return false;
    const ssize_t n = ReadAt(m_file, m_pBuf.get(), count, m_nBufEnd);
    if (n < 0)
        ThrowReadError(errno);
    if (n == 0)
        return false; // end of file: the window stays as it was
    m_nBufLen = std::uint32_t(n);
    m_nBufPos = 0;
    m_nBufEnd += std::uint32_t(n);
    m_nMaskCount = 0;
    m_nPosCount = m_nPosIndex = 0;
    return true;
}

void CCsvFile::ScanBlocks(std::uint32_t firstBlock)
{
    const Simd::Bytes sep = Simd::Splat(m_chSep);
    const Simd::Bytes quote = Simd::Splat('"');
    const Simd::Bytes cr = Simd::Splat('\r');
    const Simd::Bytes lf = Simd::Splat('\n');
    const std::uint32_t blocksInWindow = (m_nBufLen + 63) / 64;
    const std::uint32_t count = std::min(kMaskWords, blocksInWindow - firstBlock);
    const unsigned char* p = m_pBuf.get() + std::size_t(firstBlock) * 64;
    const auto hits = [&](int i) {
        const Simd::Bytes v = Simd::Load(p + 16 * i);
        const Simd::Bytes any = Simd::Or(Simd::Or(Simd::Equal(v, sep), Simd::Equal(v, quote)),
                                         Simd::Or(Simd::Equal(v, cr), Simd::Equal(v, lf)));
        return Mask16(any);
    };
    std::uint32_t* out = m_positions.get();
    std::uint32_t base = firstBlock * 64;
    for (std::uint32_t w = 0; w < count; ++w, p += 64, base += 64) {
        std::uint64_t mask = hits(0) | hits(1) << 16 | hits(2) << 32 | hits(3) << 48;
        if (m_nBufLen - base < 64)
            mask &= (1ull << (m_nBufLen - base)) - 1; // slack past the file's bytes
        m_specialMasks[w] = mask;
        // Four positions unconditionally, the rest in a loop: a block of label
        // text holds about three, so the loop rarely runs.
        const std::uint32_t n = PopCount(mask);
        for (int i = 0; i < 4; ++i) {
            out[i] = base + std::uint32_t(__builtin_ctzll(mask | (1ull << 63)));
            mask &= mask - 1;
        }
        for (std::uint32_t i = 4; i < n; ++i) {
            out[i] = base + std::uint32_t(__builtin_ctzll(mask));
            mask &= mask - 1;
        }
        out += n;
    }
    m_nMaskFirst = firstBlock;
    m_nMaskCount = count;
    m_nPosCount = std::uint32_t(out - m_positions.get());
    m_nPosIndex = 0;
}

void CCsvFile::SyncPositions()
{
    if (m_nBufPos >= m_nBufLen) {
        m_nPosCount = m_nPosIndex = 0;
        return;
    }
    const std::uint32_t block = m_nBufPos >> 6;
    if (block - m_nMaskFirst >= m_nMaskCount) {
        ScanBlocks(block);
        m_nPosIndex = 0;
    } else if (m_nPosIndex > m_nPosCount || (m_nPosIndex > 0 && m_positions[m_nPosIndex - 1] >= m_nBufPos)) {
        m_nPosIndex = 0;
    }
    // Mostly a step or two forward from where the list stood.
    while (m_nPosIndex < m_nPosCount && m_positions[m_nPosIndex] < m_nBufPos)
        ++m_nPosIndex;
}

bool CCsvFile::ReadFieldShort(char* field, std::uint32_t& length)
{
    // Any field whose content is at most kShortField bytes and whose end is
    // in the list of special bytes, quotes and all, with 16-byte copies.
    // Anything else starts over in ReadFieldSlow, which also refills; nothing
    // of the reader's state has changed until a field is complete.
    if (m_quoteStyle == QuoteStyle::Standard)
        return ReadFieldShortStandard(field, length);
    const unsigned char* const window = m_pBuf.get();
    const std::uint32_t start = m_nBufPos;
    std::uint32_t pos = start;
    std::uint32_t index = m_nPosIndex;
    std::uint32_t len = 0;
    bool quoted = false;
    bool prevQuote = false;
    // Every quote flips quoting, so in a field that begins with a quote the
    // second one closes it; a third right after it makes a doubled quote.
    std::uint32_t quotes = 0;
    bool doubled = false;
    for (; index < m_nPosCount; ++index) {
        const std::uint32_t at = m_positions[index];
        const unsigned char c = window[at];
        if (quoted && c != '"')
            continue; // separators and line ends inside quotes are content
        const std::uint32_t run = at - pos;
        if (len + run > kShortField)
            break;
        // The field buffer is far longer than 64 bytes, and the window's slack covers the source.
        Simd::Copy16(field + len, window + pos);
        Simd::Copy16(field + len + 16, window + pos + 16);
        len += run;
        if (c == '"') {
            if (++quotes == 3 && run == 0)
                doubled = window[start] == '"';
            if (quoted && prevQuote && run == 0) {
                if (len == kShortField)
                    break;
                field[len++] = '"'; // "" inside quotes
                quoted = false;
            } else {
                quoted = !quoted;
            }
            prevQuote = true;
            pos = at + 1;
            continue;
        }
        m_bAbandoned = false;
        field[len] = '\0';
        length = len;
        m_nDoubledQuoteFields += doubled;
        if (c == static_cast<unsigned char>(m_chSep)) {
            m_nBufPos = at + 1;
            m_nPosIndex = index + 1;
            return true;
        }
        m_nBufPos = at; // a line end stays unread for NextLine
        m_nPosIndex = index;
        return len != 0;
    }
    const bool read = ReadFieldSlow(field, length);
    SyncPositions();
    return read;
}

bool CCsvFile::ReadFieldSlow(char* field, std::uint32_t& length)
{
    std::uint32_t len = 0;
    bool quoted = false;
    bool prevQuote = false;   // the byte consumed last was a quote
    std::uint32_t quotes = 0; // for the doubled quote, as in ReadFieldShort
    bool quoteFirst = false;
    bool doubled = false;
    m_bAbandoned = false;
    m_nFieldStart = Offset();

    for (;;) {
        if (m_nBufPos == m_nBufLen && !Refill()) {
            length = len;
            if (quoted) {
                m_bAbandoned = true; // still quoted at the end of the file
                return false;
            }
            if (len == 0)
                return false;
            field[len] = '\0';
            m_nDoubledQuoteFields += doubled;
            return true;
        }

        const unsigned char* p = m_pBuf.get() + m_nBufPos;
        const std::uint32_t avail = m_nBufLen - m_nBufPos;
        // While quoted, separators and line ends are content: only a quote stops the run.
        const std::uint32_t run = NextSpecial(m_nBufPos, quoted ? Stops::QuotesOnly : Stops::Any) - m_nBufPos;
        if (run != 0) {
            const std::uint32_t room = kFieldLimit - len;
            if (run >= room) {
                std::memcpy(field + len, p, room);
                m_nBufPos += room;
                length = kFieldLimit;
                m_bAbandoned = true;
                return false;
            }
            CopyRun(field, len, p, run);
            len += run;
            m_nBufPos += run;
            prevQuote = false;
            if (run == avail)
                continue;
        }

        const unsigned char c = p[run];
        if (c == '"') {
            if (++quotes == 1)
                quoteFirst = Offset() == m_nFieldStart;
            else if (quotes == 3 && prevQuote)
                doubled = quoteFirst;
            ++m_nBufPos;
            if (quoted && prevQuote) {
                // "" inside quotes: one quote of content, quoting off.
                quoted = false;
                field[len++] = '"';
                if (len == kFieldLimit) {
                    length = len;
                    m_bAbandoned = true;
                    return false;
                }
            } else {
                quoted = !quoted;
            }
            prevQuote = true;
            continue;
        }
        if (c == static_cast<unsigned char>(m_chSep)) {
            ++m_nBufPos;
            field[len] = '\0';
            length = len;
            m_nDoubledQuoteFields += doubled;
            return true;
        }
        // CR or LF ends the field; left unread so NextLine consumes the line end.
        length = len;
        if (len == 0)
            return false;
        field[len] = '\0';
        m_nDoubledQuoteFields += doubled;
        return true;
    }
}

bool CCsvFile::ReadFieldShortStandard(char* field, std::uint32_t& length)
{
    // As ReadFieldShort: fields up to kShortField bytes whose end is in the
    // list; nothing changes until the field is complete.
    const unsigned char* const window = m_pBuf.get();
    std::uint32_t pos = m_nBufPos;
    std::uint32_t index = m_nPosIndex;
    std::uint32_t len = 0;
    const auto slow = [&] {
        const bool read = ReadFieldSlowStandard(field, length);
        SyncPositions();
        return read;
    };

    if (index < m_nPosCount && m_positions[index] == pos && window[pos] == '"') {
        // Quoted up to the quote that no quote follows.
        ++pos;
        for (++index;; ++index) {
            // What follows the last listed byte is not known yet.
            if (index + 1 >= m_nPosCount)
                return slow();
            const std::uint32_t at = m_positions[index];
            if (window[at] != '"')
                continue;
            const std::uint32_t run = at - pos;
            if (len + run > kShortField)
                return slow();
            // The field buffer is far longer than 64 bytes, and the window's slack covers the source.
            Simd::Copy16(field + len, window + pos);
            Simd::Copy16(field + len + 16, window + pos + 16);
            len += run;
            if (m_positions[index + 1] != at + 1 || window[at + 1] != '"') {
                pos = at + 1;
                ++index;
                break;
            }
            if (len == kShortField)
                return slow();
            field[len++] = '"';
            pos = at + 2;
            ++index;
        }
    }

    // Plain text, quotes included, up to the separator or line end.
    for (; index < m_nPosCount; ++index) {
        const std::uint32_t at = m_positions[index];
        const unsigned char c = window[at];
        if (c == '"')
            continue;
        const std::uint32_t run = at - pos;
        if (len + run > kShortField)
            break;
        Simd::Copy16(field + len, window + pos);
        Simd::Copy16(field + len + 16, window + pos + 16);
        len += run;
        m_bAbandoned = false;
        field[len] = '\0';
        length = len;
        if (c == static_cast<unsigned char>(m_chSep)) {
            m_nBufPos = at + 1;
            m_nPosIndex = index + 1;
            return true;
        }
        m_nBufPos = at; // a line end stays unread for NextLine
        m_nPosIndex = index;
        return len != 0;
    }
    return slow();
}

bool CCsvFile::ReadFieldSlowStandard(char* field, std::uint32_t& length)
{
    // AtQuote: quoted, and the byte consumed last was a quote; the next byte
    // tells a doubled quote from the closing one, across a refill if need be.
    enum class State { Start, Quoted, AtQuote, Plain };
    State state = State::Start;
    std::uint32_t len = 0;
    m_bAbandoned = false;
    m_nFieldStart = Offset();

    for (;;) {
        if (m_nBufPos == m_nBufLen && !Refill()) {
            length = len;
            if (state == State::Quoted) {
                m_bAbandoned = true; // still quoted at the end of the file
                return false;
            }
            if (len == 0)
                return false;
            field[len] = '\0';
            return true;
        }

        const unsigned char* p = m_pBuf.get() + m_nBufPos;
        if (state == State::Start || state == State::AtQuote) {
            if (*p == '"') {
                ++m_nBufPos;
                if (state == State::AtQuote) {
                    field[len++] = '"';
                    if (len == kFieldLimit) {
                        length = len;
                        m_bAbandoned = true;
                        return false;
                    }
                }
                state = State::Quoted;
                continue;
            }
            // No opening quote, or past the closing one: plain text from here.
            state = State::Plain;
        }

        const std::uint32_t avail = m_nBufLen - m_nBufPos;
        const bool quoted = state == State::Quoted;
        const std::uint32_t run = NextSpecial(m_nBufPos, quoted ? Stops::QuotesOnly : Stops::NoQuotes) - m_nBufPos;
        if (run != 0) {
            const std::uint32_t room = kFieldLimit - len;
            if (run >= room) {
                std::memcpy(field + len, p, room);
                m_nBufPos += room;
                length = kFieldLimit;
                m_bAbandoned = true;
                return false;
            }
            CopyRun(field, len, p, run);
            len += run;
            m_nBufPos += run;
            if (run == avail)
                continue;
        }

        const unsigned char c = p[run];
        if (quoted) { // a quote: doubled or closing
            ++m_nBufPos;
            state = State::AtQuote;
            continue;
        }
        if (c == static_cast<unsigned char>(m_chSep)) {
            ++m_nBufPos;
            field[len] = '\0';
            length = len;
            return true;
        }
        // CR or LF ends the field; left unread so NextLine consumes the line end.
        length = len;
        if (len == 0)
            return false;
        field[len] = '\0';
        return true;
    }
}

bool CCsvFile::NextLineSlow()
{
    const bool more = NextLineSlowBody();
    SyncPositions();
    return more;
}

bool CCsvFile::NextLineSlowBody()
{
    for (;;) {
        if (m_nBufPos == m_nBufLen && !Refill())
            return false;
        const unsigned char* p = m_pBuf.get() + m_nBufPos;
        const void* lf = std::memchr(p, '\n', m_nBufLen - m_nBufPos);
        if (!lf) {
            m_nBufPos = m_nBufLen;
            continue;
        }
        m_nBufPos += std::uint32_t(static_cast<const unsigned char*>(lf) - p) + 1;
        return Offset() < m_nFileLength;
    }
}

std::uint64_t CCsvFile::LineNumberAt(std::uint64_t offset)
{
    std::uint64_t line = 1;
    if (m_file < 0)
        return line;
    std::vector<char> chunk(1 << 16);
    std::uint64_t at = 0;
    while (at < offset) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(chunk.size(), offset - at));
        const ssize_t n = ReadAt(m_file, chunk.data(), want, at);
        if (n <= 0)
            break;
        line += std::uint64_t(std::count(chunk.data(), chunk.data() + n, '\n'));
        at += std::uint64_t(n);
    }
    return line;
}
