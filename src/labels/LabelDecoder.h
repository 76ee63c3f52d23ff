#pragma once

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

class CLabelList;
class CDoubleByteTable;

// Turns the bytes of one field into a label: the bytes up to the first NUL,
// decoded leniently (malformed bytes become U+FFFD) from one code page.
// One decoder serves a whole import. Plain ASCII fields skip decoding, and
// GBK and GB18030, the code pages most label files here come in, go through
// a table built once from the general decoder, so both give the same text.
class CLabelDecoder
{
public:
    // name must be known (CAnsiCodePage::IsKnown). "CP936" is read as
    // Windows reads it: GBK with the euro sign at 0x80, and GB18030's
    // four-byte sequences understood.
    explicit CLabelDecoder(const QByteArray& name);

    // bytes must stay readable up to readable bytes (at least length): the
    // reader's field buffer lets short fields be checked in whole 16-byte steps.
    void AppendField(const char* bytes, std::size_t length, std::size_t readable, CLabelList& labels);
    void AppendField(const char* bytes, std::size_t length, CLabelList& labels)
    {
        AppendField(bytes, length, length, labels);
    }

    // Whether any field so far held bytes that are malformed in this code page.
    [[nodiscard]] bool SawMalformedInput() const { return m_malformed; }

    // Counting, for deciding whether a file is UTF-8: the well-formed
    // multi-byte UTF-8 sequences and the malformed ones (each one U+FFFD when
    // read as UTF-8: a byte that cannot begin a sequence, or the longest
    // start of one that breaks off) in the fields so far.
    void CountUtf8Sequences(bool on) { m_countUtf8 = on; }
    [[nodiscard]] std::uint64_t WellFormedMultiByte() const { return m_wellFormed; }
    [[nodiscard]] std::uint64_t MalformedSequences() const { return m_malformedSequences; }

    [[nodiscard]] QByteArray Name() const { return m_name; }

private:
    void AppendDecoded(const char* bytes, std::size_t length, CLabelList& labels);
    [[nodiscard]] bool AppendFromTable(const char* bytes, std::size_t length, CLabelList& labels);

    QByteArray m_name;
    QStringDecoder m_decoder;
    bool m_asciiIsIdentity = false;
    const CDoubleByteTable* m_table = nullptr;
    bool m_malformed = false;
    // Code page 936 as Windows has it: GB18030's decoding, but byte 0x80
    // standing alone is the euro sign.
    bool m_euroAt80 = false;
    bool m_countUtf8 = false;
    std::uint64_t m_wellFormed = 0;
    std::uint64_t m_malformedSequences = 0;

    void CountUtf8(const unsigned char* bytes, std::size_t length);
    void AppendWithEuro(const char* bytes, std::size_t length, CLabelList& labels);
};
