/*
 * Keeps labels back to back in one byte buffer and finds each through an array of end offsets, a
 * label starting where the one before ends. Appending grows the text first and records the end
 * second; if recording throws, the text shrinks back so the two stay in step. BeginWide must be
 * followed by CommitWide or CancelWide before another append, as a single member remembers where
 * the pending label began.
 */
#include "labels/LabelList.h"

#include <cstring>

CLabelList::Span CLabelList::SpanOf(qint64 index) const
{
    const std::uint64_t entry = m_ends[std::size_t(index)];
    const bool wide = (entry & 1u) != 0;
    std::size_t begin = index == 0 ? 0 : std::size_t(m_ends[std::size_t(index) - 1] >> 1);
    // After "abc" (entry 6, end 3), a wide label of two units starts at 4 and ends at 8 (entry
    // 17): it spans 4 bytes, and offset 3 is padding.
    if (wide)
        begin = (begin + 1) & ~std::size_t(1);
    return {begin, std::size_t(entry >> 1) - begin, wide};
}

QString CLabelList::at(qint64 index) const
{
    const Span span = SpanOf(index);
    const char* bytes = m_text.data() + span.begin;
    if (!span.wide)
        return QString::fromLatin1(bytes, qsizetype(span.bytes));
    return QString(reinterpret_cast<const QChar*>(bytes), qsizetype(span.bytes / 2));
}

qsizetype CLabelList::LengthAt(qint64 index) const
{
    const Span span = SpanOf(index);
    return qsizetype(span.wide ? span.bytes / 2 : span.bytes);
}

void CLabelList::AppendLatin1(const char* bytes, std::size_t length)
{
    char* to = m_text.Extend(length);
    if (length)
        std::memcpy(to, bytes, length);
    try {
        m_ends.PushBack(std::uint64_t(m_text.size()) << 1);
    } catch (...) {
        m_text.Shrink(m_text.size() - length);
        throw;
    }
}

void CLabelList::Append(QStringView text)
{
    // One character above U+00FF makes the whole label wide; an empty text stays narrow and still
    // gets an entry.
    bool narrow = true;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            narrow = false;
            break;
        }
    }
    if (narrow) {
        const std::size_t n = std::size_t(text.size());
        const std::size_t before = m_text.size();
        char* to = m_text.Extend(n);
        for (std::size_t i = 0; i < n; ++i)
            to[i] = char(text[qsizetype(i)].unicode());
        try {
            m_ends.PushBack(std::uint64_t(m_text.size()) << 1);
        } catch (...) {
            m_text.Shrink(before);
            throw;
        }
        return;
    }
    char16_t* to = BeginWide(std::size_t(text.size()));
    std::memcpy(to, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    CommitWide(std::size_t(text.size()));
}

char16_t* CLabelList::BeginWide(std::size_t maxUnits)
{
    // The size before padding is kept, so cancelling or a failed commit drops the padding byte
    // too.
    m_wideBegin = m_text.size();
    const std::size_t pad = m_wideBegin & 1u;
    char* at = m_text.Extend(pad + maxUnits * sizeof(char16_t));
    return reinterpret_cast<char16_t*>(at + pad);
}

void CLabelList::CommitWide(std::size_t units)
{
    const std::size_t begin = (m_wideBegin + 1) & ~std::size_t(1);
    const std::size_t end = begin + units * sizeof(char16_t);
    m_text.Shrink(end);
    try {
        m_ends.PushBack((std::uint64_t(end) << 1) | 1u);
    } catch (...) {
        m_text.Shrink(m_wideBegin);
        throw;
    }
}

void CLabelList::Truncate(qint64 count)
{
    if (count <= 0) {
        m_ends.Shrink(0);
        m_text.Shrink(0);
        return;
    }
    if (count >= size())
        return;
    // The ends go first; the last one left then tells where the text stops.
    m_ends.Shrink(std::size_t(count));
    m_text.Shrink(std::size_t(m_ends[std::size_t(count) - 1] >> 1));
}

std::size_t CLabelList::MemoryBytes() const { return m_ends.capacity() * sizeof(std::uint64_t) + m_text.capacity(); }
