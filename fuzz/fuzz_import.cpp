// The whole import into a CEtikorDoc, twice into the same document: the
// labels must be the fields of the file, each decoded as the general decoder
// of the code page decodes the bytes before its first NUL, and the
// document's counts must add up.
//
// Input: one control byte, then the label file. Bits 0-2 choose the code
// page of the first import, bits 3-5 that of the second (UTF-8, GBK,
// GB18030, Big5, Shift_JIS, or the locale's, which may fall back from UTF-8
// to GB18030); bit 6 makes the second import's reads fail after the first.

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

bool AnyMalformed(const fuzz::Fields& fields, const QByteArray& codePage)
{
    CGeneralDecoder decoder(codePage);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        bool error = false;
        (void)decoder.Decode(LabelBytes(fields.at(i)), error);
        if (error)
            return true;
    }
    return false;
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
    fuzz::Fields expected;
    fuzz::ReadReference(file, expected);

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
            FUZZ_CHECK(file.empty() || failing);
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
                FUZZ_CHECK(result.firstAbandonedLine == fuzz::ReferenceLineNumber(file, expected.abandonedAt[0]));
            FUZZ_CHECK(process.sink.warnings == 0);
            FUZZ_CHECK(process.sink.notices == (expected.abandonedAt.empty() ? 0 : 1));
            if (choice.fallBackToGb18030)
                FUZZ_CHECK((result.codePage == CAnsiCodePage::kFallback) == AnyMalformed(expected, choice.name));
            else
                FUZZ_CHECK(result.codePage == choice.name);
            break;
        }

        if (result.ok()) {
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

        // Each label added is its field as the code page reads it.
        if (result.labelsAdded > 0) {
            CGeneralDecoder decoder(result.codePage);
            for (qint64 i = 0; i < result.labelsAdded; ++i) {
                const QString label = doc.m_labels.at(before + i);
                FUZZ_CHECK(doc.m_labels.LengthAt(before + i) == label.size());
                CheckLabel(decoder, result.codePage, expected.at(std::size_t(i)), label);
            }
        }
    }
    CAnsiCodePage::SetOverride({});
    return 0;
}
