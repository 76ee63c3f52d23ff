// The whole import into a CEtikorDoc, twice into the same document: the
// labels must be the fields of the file, each decoded as the general decoder
// of the code page decodes the bytes before its first NUL, and the
// document's counts must add up.
//
// Input: one control byte, then the label file. Bits 0-2 choose the code
// page of the first import, bits 3-5 that of the second (UTF-8, GBK,
// GB18030, Big5, Shift_JIS, or the locale's, which may fall back from UTF-8
// to Windows' 936); bit 6 makes the second import's reads fail after the
// first. A file with a Unicode byte-order mark is read as its UTF-8 text.

#include "FuzzSupport.h"

#include "labels/AnsiCodePage.h"
#include "labels/EtikorDoc.h"
#include "labels/ImportResult.h"
#include "labels/PageGrid.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// nullptr: no override, so the profile (empty here) and then the locale decide.
const char* const kCodePages[] = {"UTF-8", "GBK", "GB18030", "Big5", "Shift_JIS", nullptr};
constexpr int kCodePageCount = int(sizeof kCodePages / sizeof kCodePages[0]);

// The general decoder of one code page, a fresh one after any error (the
// ICU-backed ones keep reporting an error once they met one).
class CGeneralDecoder
{
public:
    explicit CGeneralDecoder(const QByteArray& name) : m_name(name) { Renew(); }

    QString Decode(QByteArrayView bytes, bool& error)
    {
        QString text = m_decoder->decode(bytes);
        error = m_decoder->hasError();
        if (error)
            Renew();
        return text;
    }

private:
    void Renew() { m_decoder.emplace(m_name.constData(), QStringDecoder::Flag::Stateless); }

    QByteArray m_name;
    std::optional<QStringDecoder> m_decoder;
};

QByteArrayView LabelBytes(std::string_view field)
{
    const std::size_t nul = field.find('\0');
    return QByteArrayView(field.data(), qsizetype(nul == std::string_view::npos ? field.size() : nul));
}

// The label must be the field as the general decoder reads it. Where the
// bytes are malformed, the decoder may drop an unfinished sequence at the
// end; then the same bytes with a space after them show it as U+FFFD.
void CheckLabel(CGeneralDecoder& decoder, const QByteArray& codePage, std::string_view field, const QString& label)
{
    const QByteArrayView bytes = LabelBytes(field);
    bool error = false;
    const QString text = decoder.Decode(bytes, error);
    if (!error) {
        FUZZ_CHECK(label == text);
        return;
    }
    if (label == text)
        return;
    QStringDecoder probeDecoder(codePage.constData(), QStringDecoder::Flag::Stateless);
    QString probe = probeDecoder.decode(bytes.toByteArray() + ' ');
    FUZZ_CHECK(probe.endsWith(u' '));
    probe.chop(1);
    FUZZ_CHECK(label == probe);
}

// The rule for a file with no code page set: UTF-8 unless its labels hold
// more malformed UTF-8 sequences than well-formed multi-byte ones. Counted
// plainly by the table of well-formed sequences in the Unicode standard; a
// malformed sequence is the longest start of one that is still valid, or
// one byte (each is one U+FFFD).
bool MoreMalformedThanWellFormed(const fuzz::Fields& fields)
{
    std::uint64_t wellFormed = 0;
    std::uint64_t malformed = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QByteArrayView bytes = LabelBytes(fields.at(i));
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const qsizetype n = bytes.size();
        for (qsizetype at = 0; at < n;) {
            const unsigned char b = p[at];
            if (b < 0x80) {
                ++at;
                continue;
            }
            const int need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 1;
            qsizetype valid = 1;
            for (qsizetype k = 1; k < need && at + k < n; ++k) {
                const unsigned char c = p[at + k];
                const unsigned char lo = k == 1 ? (b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80) : 0x80;
                const unsigned char hi = k == 1 ? (b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF) : 0xBF;
                if (c < lo || c > hi)
                    break;
                valid = k + 1;
            }
            ++(need > 1 && valid == need ? wellFormed : malformed);
            at += valid;
        }
    }
    return malformed > wellFormed;
}

// What a file with a Unicode byte-order mark is read as: its text in UTF-8.
std::optional<QByteArray> FromByteOrderMark(std::string_view file)
{
    const auto at = [&](std::size_t i) { return i < file.size() ? static_cast<unsigned char>(file[i]) : 0x100; };
    std::optional<QStringConverter::Encoding> encoding;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return QByteArray(file.data() + 3, qsizetype(file.size() - 3));
    if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0)
        encoding = QStringConverter::Utf32LE;
    else if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)
        encoding = QStringConverter::Utf32BE;
    else if (at(0) == 0xFF && at(1) == 0xFE)
        encoding = QStringConverter::Utf16LE;
    else if (at(0) == 0xFE && at(1) == 0xFF)
        encoding = QStringConverter::Utf16BE;
    if (!encoding)
        return std::nullopt;
    QStringDecoder decoder(*encoding);
    QStringEncoder encoder(QStringConverter::Utf8);
    return encoder.encode(QString(decoder.decode(QByteArrayView(file.data(), qsizetype(file.size())))));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    for (const char* name : kCodePages)
        FUZZ_CHECK(!name || CAnsiCodePage::IsKnown(name));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<QByteArray> converted = FromByteOrderMark(file);
    const std::string_view text =
        converted ? std::string_view(converted->constData(), std::size_t(converted->size())) : file;
    fuzz::Fields expected;
    fuzz::ReadReference(text, expected);

    fuzz::Process& process = *fuzz::g_process;
    CEtikorDoc doc;
    std::int64_t total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const char* const name = kCodePages[((control >> (3 * pass)) & 7) % kCodePageCount];
        CAnsiCodePage::SetOverride(name ? QByteArray(name) : QByteArray());
        const CodePageChoice choice = CAnsiCodePage::Current();
        const bool failing = pass == 1 && (control & 0x40) != 0;
        process.labelFile.Serve(file);
        if (failing)
            process.labelFile.FailFrom(2);
        process.sink.Reset();

        const qint64 before = doc.m_labels.size();
        const std::uint32_t cols = doc.m_nCols, rows = doc.m_nRows, perPage = doc.m_nPerPage, pages = doc.m_nPages;
        const CImportResult result = doc.ImportLabelFile(process.labelFile.Path());

        FUZZ_CHECK(result.labelsAdded >= 0);
        FUZZ_CHECK(doc.m_labels.size() == before + result.labelsAdded);
        total += result.labelsAdded;
        FUZZ_CHECK(doc.m_labels.size() == total);
        FUZZ_CHECK(result.labelsAdded <= qint64(expected.size()));

        switch (result.status) {
        case CImportResult::Status::OpenFailed:
            FUZZ_CHECK(text.empty() || failing);
            FUZZ_CHECK(result.labelsAdded == 0);
            FUZZ_CHECK(process.sink.warnings == 1);
            break;
        case CImportResult::Status::ReadError:
            FUZZ_CHECK(failing);
            FUZZ_CHECK(process.sink.warnings == 1);
            break;
        case CImportResult::Status::OutOfMemory:
        case CImportResult::Status::Cancelled: // no progress callback here to cancel it
            FUZZ_CHECK(false);
            break;
        case CImportResult::Status::Ok:
            FUZZ_CHECK(result.labelsAdded == qint64(expected.size()));
            FUZZ_CHECK(result.abandonedFields == qint64(expected.abandonedAt.size()));
            if (!failing && !expected.abandonedAt.empty())
                FUZZ_CHECK(result.firstAbandonedLine == fuzz::ReferenceLineNumber(text, expected.abandonedAt[0]));
            FUZZ_CHECK(process.sink.warnings == 0);
            // One notice for dropped fields, one for fields the label rule read
            // although a spreadsheet meant "" there as a quote.
            FUZZ_CHECK(result.doubledQuoteFields == std::int64_t(expected.doubledQuoteFields));
            FUZZ_CHECK(process.sink.notices
                       == (expected.abandonedAt.empty() ? 0 : 1) + (expected.doubledQuoteFields == 0 ? 0 : 1));
            if (converted)
                FUZZ_CHECK(result.codePage == "UTF-8");
            else if (choice.fallBackToGb18030)
                FUZZ_CHECK((result.codePage == CAnsiCodePage::kFallback) == MoreMalformedThanWellFormed(expected));
            else
                FUZZ_CHECK(result.codePage == choice.name);
            break;
        }

        if (result.ok() || result.status == CImportResult::Status::ReadError) {
            // The grid of the empty profile's defaults: 2 columns, 8 rows.
            FUZZ_CHECK(doc.m_nCols == 2 && doc.m_nRows == 8 && doc.m_nPerPage == 16);
            FUZZ_CHECK(doc.m_nPages == ComputePageCount(doc.m_labels.size(), doc.m_nPerPage));
            const std::uint64_t labels = std::uint64_t(doc.m_labels.size());
            if (labels == 0) {
                FUZZ_CHECK(doc.m_nPages == 0);
            } else {
                FUZZ_CHECK(std::uint64_t(doc.m_nPages) * doc.m_nPerPage >= labels);
                FUZZ_CHECK(std::uint64_t(doc.m_nPages - 1) * doc.m_nPerPage < labels);
            }
        } else {
            // The counts wait for the next import that succeeds.
            FUZZ_CHECK(doc.m_nCols == cols && doc.m_nRows == rows && doc.m_nPerPage == perPage
                       && doc.m_nPages == pages);
        }

        // Each label added is its field as the code page reads it. Windows'
        // 936 is GB18030 but for a lone 0x80, the euro sign.
        if (result.labelsAdded > 0) {
            const bool windows936 = result.codePage == CAnsiCodePage::kFallback;
            const QByteArray reference = windows936 ? QByteArrayLiteral("GB18030") : result.codePage;
            CGeneralDecoder decoder(reference);
            for (qint64 i = 0; i < result.labelsAdded; ++i) {
                const QString label = doc.m_labels.at(before + i);
                FUZZ_CHECK(doc.m_labels.LengthAt(before + i) == label.size());
                const std::string_view field = expected.at(std::size_t(i));
                if (windows936 && LabelBytes(field).contains('\x80'))
                    FUZZ_CHECK(!label.isEmpty());
                else
                    CheckLabel(decoder, reference, field, label);
            }
        }
    }
    CAnsiCodePage::SetOverride({});
    return 0;
}
