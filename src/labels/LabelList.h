#pragma once

#include "labels/GrowBuffer.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>

// The labels of a document in import order: reads as an indexed list of
// UTF-16 strings with a 64-bit count, stored compactly in one text buffer.
// A label whose characters all lie below U+0100 keeps one byte a character;
// others keep their UTF-16. QStrings are built only when asked for.
class CLabelList
{
public:
    [[nodiscard]] qint64 size() const { return qint64(m_ends.size()); }
    [[nodiscard]] bool isEmpty() const { return m_ends.size() == 0; }

    [[nodiscard]] QString at(qint64 index) const;
    [[nodiscard]] QString operator[](qint64 index) const { return at(index); }
    [[nodiscard]] qsizetype LengthAt(qint64 index) const;

    // Appending throws std::bad_alloc when memory runs out; the list keeps
    // the labels it had.
    void Append(QStringView text);
    // Bytes that stand for the characters U+0000 to U+00FF.
    void AppendLatin1(const char* bytes, std::size_t length);

    // The common short label: length at most 32, and bytes readable for 32
    // bytes whatever the length. Copies in two 16-byte steps.
    void AppendLatin1Short(const char* bytes, std::size_t length)
    {
        char* to = m_text.ExtendWithSlack(length, 32 - length);
        std::memcpy(to, bytes, 16);
        std::memcpy(to + 16, bytes + 16, 16);
        try {
            m_ends.PushBack(std::uint64_t(m_text.size()) << 1);
        } catch (...) {
            m_text.Shrink(m_text.size() - length);
            throw;
        }
    }

    // Decoders write UTF-16 straight into the list: reserve room for at most
    // maxUnits code units, fill them, then commit how many were written.
    [[nodiscard]] char16_t* BeginWide(std::size_t maxUnits);
    void CommitWide(std::size_t units);
    // Gives back what BeginWide reserved, appending nothing.
    void CancelWide() { m_text.Shrink(m_wideBegin); }

    // Drops the labels from index count on.
    void Truncate(qint64 count);

    // Heap bytes held, for the memory figures.
    [[nodiscard]] std::size_t MemoryBytes() const;

private:
    struct Span
    {
        std::size_t begin;
        std::size_t bytes;
        bool wide;
    };
    [[nodiscard]] Span SpanOf(qint64 index) const;

    // Entry i: the byte offset just past label i, shifted left once, with the
    // low bit set when the label is UTF-16. A wide label starts at an even
    // offset, so the byte before it may be padding.
    CGrowBuffer<std::uint64_t> m_ends;
    CGrowBuffer<char> m_text;
    std::size_t m_wideBegin = 0; // between BeginWide and CommitWide
};
