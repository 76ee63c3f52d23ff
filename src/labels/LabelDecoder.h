#pragma once

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>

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
    // name must be known (CAnsiCodePage::IsKnown).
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

    [[nodiscard]] QByteArray Name() const { return m_name; }

private:
    void AppendDecoded(const char* bytes, std::size_t length, CLabelList& labels);
    [[nodiscard]] bool AppendFromTable(const char* bytes, std::size_t length, CLabelList& labels);

    QByteArray m_name;
    QStringDecoder m_decoder;
    bool m_asciiIsIdentity = false;
    const CDoubleByteTable* m_table = nullptr;
    bool m_malformed = false;
};
