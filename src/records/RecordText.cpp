#include "records/RecordText.h"

#include "labels/AnsiCodePage.h"
#include "labels/LabelDecoder.h"
#include "labels/LabelList.h"
#include "labels/LabelSource.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <new>

#include <unistd.h>

namespace {

bool IsUtf8(const QByteArray& name)
{
    const QByteArray n = name.toUpper();
    return n == "UTF-8" || n == "UTF8";
}

// Pieces handed to the label decoder end at an LF or a NUL (which no code
// page the reader accepts has inside a character), so no character is cut;
// the decoder stops at a NUL, which goes through as it is.
template <typename Piece>
void ForEachPiece(const std::string& bytes, Piece&& piece)
{
    constexpr std::size_t kPiece = 64 * 1024;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = std::min(bytes.size(), at + kPiece);
        if (end < bytes.size()) {
            const void* lf = std::memchr(bytes.data() + end, '\n', bytes.size() - end);
            end = lf ? std::size_t(static_cast<const char*>(lf) - bytes.data()) + 1 : bytes.size();
        }
        std::size_t from = at;
        while (from < end) {
            const void* nul = std::memchr(bytes.data() + from, '\0', end - from);
            const std::size_t stop = nul ? std::size_t(static_cast<const char*>(nul) - bytes.data()) : end;
            piece(bytes.data() + from, stop - from, nul != nullptr);
            from = stop + (nul ? 1 : 0);
        }
        at = end;
    }
}

// Whether UTF-8 is the wrong guess: more malformed sequences than
// well-formed multi-byte ones, each malformed one what a U+FFFD stands for
// (a byte that cannot begin a sequence, or the longest start of one that
// breaks off), as the label decoder counts them. Counted in one pass
// without decoding.
bool MostlyMalformedUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::uint64_t wellFormed = 0;
    std::uint64_t malformed = 0;
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            lo = b == 0xE0 ? 0xA0 : 0x80;
            hi = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            lo = b == 0xF0 ? 0x90 : 0x80;
            hi = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            ++malformed;
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < length && i + k < n; ++k) {
            const unsigned char c = p[i + k];
            if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
                break;
        }
        if (k == length)
            ++wellFormed;
        else
            ++malformed;
        i += k;
    }
    return malformed > wellFormed;
}

std::string ToUtf8(const std::string& bytes, const QByteArray& codePage)
{
    CLabelDecoder decoder(codePage);
    CLabelList scratch;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    ForEachPiece(bytes, [&](const char* p, std::size_t n, bool nul) {
        if (n > 0) {
            decoder.AppendField(p, n, scratch);
            out += scratch.at(0).toStdString();
            scratch.Truncate(0);
        }
        if (nul)
            out += '\0';
    });
    return out;
}

} // namespace

RecordText RecordText::Decode(std::string bytes, const QByteArray& codePage, bool fallBack)
{
    RecordText text;
    text.codePage = codePage;
    if (IsUtf8(codePage) && fallBack && MostlyMalformedUtf8(bytes))
        text.codePage = CAnsiCodePage::kFallback;
    // UTF-8 stays as it is: a malformed byte shows as U+FFFD when a cell is read.
    text.utf8 = IsUtf8(text.codePage) ? std::move(bytes) : ToUtf8(bytes, text.codePage);
    return text;
}

RecordText RecordText::Read(const QString& path, const QByteArray& codePage, std::uint64_t limit)
{
    RecordText failed;
    CLabelSource source;
    if (!source.Open(path)) {
        failed.error = source.FailureReason();
        return failed;
    }
    const int fd = source.Duplicate();
    if (fd < 0) {
        failed.error = QCoreApplication::translate("RecordText", "无法读取。");
        return failed;
    }
    std::string bytes;
    const std::uint64_t whole = source.Size() > source.Skip() ? source.Size() - source.Skip() : 0;
    const bool cut = limit > 0 && whole > limit;
    try {
        bytes.resize(cut ? limit : whole);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        failed.error = QCoreApplication::translate("RecordText", "内存不足！");
        return failed;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(source.Skip() + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed.error = n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                 : QCoreApplication::translate("RecordText", "文件变短了。");
            ::close(fd);
            return failed;
        }
        got += std::size_t(n);
    }
    ::close(fd);
    // Whole lines only: no code page the reader accepts has an LF inside a
    // character, and a UTF-16 file is UTF-8 by now.
    if (cut) {
        const std::size_t lf = bytes.rfind('\n');
        bytes.resize(lf == std::string::npos ? 0 : lf + 1);
    }

    CodePageChoice choice = CAnsiCodePage::Current();
    if (!codePage.isEmpty())
        choice = CodePageChoice{codePage, false};
    // A file with a Unicode byte-order mark is UTF-8 now, whatever is set.
    if (!source.ConvertedFrom().isEmpty())
        choice = CodePageChoice{QByteArrayLiteral("UTF-8"), false};
    RecordText text = Decode(std::move(bytes), choice.name, choice.fallBackToGb18030);
    text.convertedFrom = source.ConvertedFrom();
    text.cut = cut;
    return text;
}
