#include "labels/LabelDecoder.h"

#include "labels/DoubleByteTable.h"
#include "labels/LabelList.h"
#include "labels/Simd.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsAscii(const char* bytes, std::size_t length)
{
    std::size_t i = 0;
    Simd::Bytes any = Simd::Zero();
    for (; i + 16 <= length; i += 16)
        any = Simd::Or(any, Simd::Load(bytes + i));
    if (Simd::TopBits(any) != 0)
        return false;
    unsigned char rest = 0;
    for (; i < length; ++i)
        rest |= static_cast<unsigned char>(bytes[i]);
    return rest < 0x80;
}

bool IsWindowsChinese(const QByteArray& name)
{
    const QByteArray n = name.toUpper();
    return n == "CP936" || n == "WINDOWS-936";
}

// Length of the start of a UTF-8 sequence at p that is well formed so far:
// the whole sequence (complete is then true), or the part before it breaks
// off, at least one byte.
std::size_t Utf8Prefix(const unsigned char* p, std::size_t n, bool& complete)
{
    const unsigned char b = p[0];
    std::size_t length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    complete = false;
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
        return 1;
    }
    std::size_t i = 1;
    for (; i < length && i < n; ++i) {
        const unsigned char c = p[i];
        if (i == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
            return i;
    }
    complete = i == length;
    return i;
}

} // namespace

CLabelDecoder::CLabelDecoder(const QByteArray& name)
    : m_name(name), m_decoder(IsWindowsChinese(name) ? "GB18030" : name.constData(), QStringDecoder::Flag::Stateless),
      m_euroAt80(IsWindowsChinese(name))
{
    // The decoder is remade under this name after errors.
    if (m_euroAt80)
        m_name = QByteArrayLiteral("GB18030");
    if (!m_decoder.isValid())
        return;
    // The ASCII shortcut holds only where bytes 0x01-0x7F decode to themselves
    // (not so in Shift_JIS, where 0x5C may be the yen sign).
    char ascii[127];
    for (int i = 0; i < 127; ++i)
        ascii[i] = char(i + 1);
    const QString decoded = m_decoder.decode(QByteArrayView(ascii, sizeof ascii));
    m_decoder.resetState();
    m_asciiIsIdentity = decoded.size() == 127;
    for (int i = 0; m_asciiIsIdentity && i < 127; ++i)
        m_asciiIsIdentity = decoded[i].unicode() == char16_t(i + 1);
    m_table = CDoubleByteTable::For(QByteArray(m_decoder.name()));
}

void CLabelDecoder::AppendField(const char* bytes, std::size_t length, std::size_t readable, CLabelList& labels)
{
    if (length <= 32 && readable >= 32 && m_asciiIsIdentity) {
        // One pass over 32 bytes finds both the first NUL and any byte above 0x7F.
        const Simd::Bytes lo = Simd::Load(bytes);
        const Simd::Bytes hi = Simd::Load(bytes + 16);
        const Simd::Bytes zero = Simd::Zero();
        const std::uint64_t inField = length == 32 ? ~0ull : (1ull << length) - 1;
        const std::uint64_t nuls = (std::uint64_t(Simd::TopBits(Simd::Equal(lo, zero)))
                                    | std::uint64_t(Simd::TopBits(Simd::Equal(hi, zero))) << 16)
            & inField;
        std::uint64_t high = (std::uint64_t(Simd::TopBits(lo)) | std::uint64_t(Simd::TopBits(hi)) << 16) & inField;
        if (nuls) {
            length = std::size_t(__builtin_ctzll(nuls));
            high &= (1ull << length) - 1;
        }
        if (high == 0) {
            labels.AppendLatin1Short(bytes, length);
            return;
        }
    }

    // The label ends at the first NUL.
    if (const void* nul = std::memchr(bytes, '\0', length))
        length = std::size_t(static_cast<const char*>(nul) - bytes);

    if (m_asciiIsIdentity && IsAscii(bytes, length)) {
        labels.AppendLatin1(bytes, length);
        return;
    }
    if (m_countUtf8)
        CountUtf8(reinterpret_cast<const unsigned char*>(bytes), length);
    if (m_table && AppendFromTable(bytes, length, labels))
        return;
    if (m_euroAt80 && std::memchr(bytes, 0x80, length)) {
        AppendWithEuro(bytes, length, labels);
        return;
    }
    AppendDecoded(bytes, length, labels);
}

void CLabelDecoder::CountUtf8(const unsigned char* bytes, std::size_t length)
{
    std::size_t i = 0;
    while (i < length) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        bool complete = false;
        i += Utf8Prefix(bytes + i, length - i, complete);
        ++(complete ? m_wellFormed : m_malformedSequences);
    }
}

void CLabelDecoder::AppendWithEuro(const char* bytes, std::size_t length, CLabelList& labels)
{
    // 0x80 is the euro sign only where a character begins; as the second
    // byte of a pair it belongs to that pair.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    QString text;
    std::size_t segment = 0;
    std::size_t i = 0;
    const auto flush = [&](std::size_t end) {
        if (end > segment) {
            QByteArray part(bytes + segment, qsizetype(end - segment));
            part.append(' '); // a sequence cut at the end shows as U+FFFD, not nothing
            QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
            QString decoded = decoder.decode(part);
            if (decoded.endsWith(u' '))
                decoded.chop(1);
            text += decoded;
            m_malformed = m_malformed || decoder.hasError();
        }
    };
    while (i < length) {
        const unsigned char b = p[i];
        if (b == 0x80) {
            flush(i);
            text += QChar(0x20AC);
            segment = ++i;
        } else if (b < 0x80 || b == 0xFF) {
            ++i;
        } else if (i + 1 < length && p[i + 1] >= 0x30 && p[i + 1] <= 0x39) {
            i += 4; // a four-byte sequence
        } else {
            i += 2;
        }
    }
    flush(length);
    labels.Append(text);
}

bool CLabelDecoder::AppendFromTable(const char* bytes, std::size_t length, CLabelList& labels)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = p + length;
    char16_t* const begin = labels.BeginWide(length);
    char16_t* out = begin;
    while (p < end) {
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        if (*p == 0x80 && m_euroAt80) {
            *out++ = u'\u20AC';
            ++p;
            continue;
        }
        const char16_t unit = p + 1 < end ? m_table->Lookup(p[0], p[1]) : 0;
        if (unit == 0) {
            // A four-byte GB18030 sequence or malformed bytes: the general decoder decides.
            labels.CancelWide();
            return false;
        }
        *out++ = unit;
        p += 2;
    }
    labels.CommitWide(std::size_t(out - begin));
    return true;
}

void CLabelDecoder::AppendDecoded(const char* bytes, std::size_t length, CLabelList& labels)
{
    if (!m_decoder.isValid()) {
        labels.AppendLatin1(bytes, 0);
        return;
    }
    const qsizetype room = m_decoder.requiredSpace(qsizetype(length));
    char16_t* const begin = labels.BeginWide(std::size_t(room));
    QChar* const end =
        m_decoder.appendToBuffer(reinterpret_cast<QChar*>(begin), QByteArrayView(bytes, qsizetype(length)));
    if (!m_decoder.hasError()) {
        labels.CommitWide(std::size_t(reinterpret_cast<char16_t*>(end) - begin));
        return;
    }
    m_malformed = true;
    // The ICU-backed decoders keep reporting an error once they met one, even
    // across resetState(), so the next field gets a decoder of its own.
    m_decoder = QStringDecoder(m_name.constData(), QStringDecoder::Flag::Stateless);
    // They also drop an unfinished multibyte sequence at the end of the input
    // without a trace. Decode once more with a space after it, so the cut
    // sequence shows as U+FFFD like any other malformed bytes.
    QByteArray probe(bytes, qsizetype(length));
    probe.append(' ');
    QString text = m_decoder.decode(probe);
    m_decoder = QStringDecoder(m_name.constData(), QStringDecoder::Flag::Stateless);
    if (!text.endsWith(u' ')) {
        labels.CommitWide(std::size_t(reinterpret_cast<char16_t*>(end) - begin));
        return;
    }
    text.chop(1);
    labels.CancelWide();
    labels.Append(text);
}
