// The label-file reader, driven the way the document drives it, must give
// exactly the fields of a plain byte-by-byte reading of the format in its
// quote style, whatever its window size and however its reads are cut, and
// count the fields with a spreadsheet's doubled quote as that reading does;
// a read error must surface as CFileReadError after a prefix of those fields.
//
// The input is the label file, except that an input starting with byte 0x02
// is read in the standard quote style, the rest of it taken as follows, and
// one starting with byte 0x01 stands for a big file: 0x01, filler byte,
// extra, split, rest. The file is rest[0, split) + (1 MiB - 128 + extra)
// filler bytes + rest[split, end), so fields around the 1 MiB limit come
// from small inputs.

#include "FuzzSupport.h"

#include "labels/CsvFile.h"
#include "labels/FileReadError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kFieldBufferSize = CCsvFile::kFieldBufferSize;

struct Reading
{
    fuzz::Fields fields;
    std::vector<std::uint64_t> lines; // LineNumberAt of each abandoned field
    std::uint64_t doubledQuoteFields = 0;
    bool opened = false;
    bool readError = false;
};

// The caller's field buffer, exactly as long as the reader may use, so a
// write past it shows up under AddressSanitizer.
char* FieldBuffer()
{
    static char* const buffer = static_cast<char*>(std::malloc(kFieldBufferSize));
    return buffer;
}

// window 0: the default reader. The result goes to a reading kept for the
// process, whose memory is used again.
const Reading& Read(std::uint32_t window, std::size_t fileLength, QuoteStyle style)
{
    static Reading out;
    out.fields.Clear();
    out.lines.clear();
    out.doubledQuoteFields = 0;
    out.opened = out.readError = false;
    CCsvFile reader = window == 0 ? CCsvFile() : CCsvFile(window);
    reader.SetQuoteStyle(style);
    out.opened = reader.Open(fuzz::g_process->labelFile.Path());
    if (!out.opened)
        return out;
    FUZZ_CHECK(reader.FileLength() == fileLength);
    out.fields.bytes.reserve(fileLength);
    char* const field = FieldBuffer();
    // Every true ReadField and every NextLine consumes at least one byte.
    const std::uint64_t maxCalls = 3 * (std::uint64_t(fileLength) + 2);
    std::uint64_t calls = 0;
    try {
        do {
            std::uint32_t length = 0;
            for (;;) {
                FUZZ_CHECK(++calls <= maxCalls);
                if (!reader.ReadField(field, length))
                    break;
                FUZZ_CHECK(length < kFieldBufferSize);
                FUZZ_CHECK(field[length] == '\0');
                out.fields.Append(std::string_view(field, length));
                FUZZ_CHECK(out.fields.bytes.size() <= fileLength);
            }
            if (reader.LastFieldAbandoned()) {
                const std::uint64_t at = reader.FieldStartOffset();
                FUZZ_CHECK(at < fileLength);
                FUZZ_CHECK(out.fields.abandonedAt.empty() || at > out.fields.abandonedAt.back());
                out.fields.abandonedAt.push_back(at);
                out.lines.push_back(reader.LineNumberAt(at));
            }
            FUZZ_CHECK(++calls <= maxCalls);
        } while (reader.NextLine());
    } catch (const CFileReadError& error) {
        FUZZ_CHECK(error.ErrorNumber() == EIO);
        out.readError = true;
    }
    out.doubledQuoteFields = reader.DoubledQuoteFields();
    return out;
}

bool SameFields(const fuzz::Fields& a, const fuzz::Fields& b)
{
    return a.bytes == b.bytes && a.ends == b.ends && a.abandonedAt == b.abandonedAt;
}

// a is where reading b stopped early: its fields and abandoned offsets lead b's.
bool IsPrefix(const fuzz::Fields& a, const fuzz::Fields& b)
{
    if (a.size() > b.size() || a.abandonedAt.size() > b.abandonedAt.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return std::equal(a.abandonedAt.begin(), a.abandonedAt.end(), b.abandonedAt.begin());
}

void CheckAgrees(const Reading& got, const fuzz::Fields& expected, const std::vector<std::uint64_t>& lines)
{
    FUZZ_CHECK(got.opened);
    FUZZ_CHECK(!got.readError);
    FUZZ_CHECK(SameFields(got.fields, expected));
    FUZZ_CHECK(got.lines == lines);
    FUZZ_CHECK(got.doubledQuoteFields == expected.doubledQuoteFields);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string big;
    const std::uint64_t h = fuzz::Hash(data, size);
    const QuoteStyle style = size >= 1 && data[0] == 0x02 ? QuoteStyle::Standard : QuoteStyle::Label;
    if (style == QuoteStyle::Standard) {
        ++data;
        --size;
    }
    std::string_view file(reinterpret_cast<const char*>(data), size);
    const bool isBig = size >= 4 && data[0] == 0x01;
    if (isBig) {
        const std::string_view rest = file.substr(4);
        const std::size_t split = data[3] % (rest.size() + 1);
        big.assign(rest.substr(0, split));
        big.append(kFieldBufferSize - 128 + data[2], char(data[1]));
        big.append(rest.substr(split));
        file = big;
    }

    static fuzz::Fields expected;
    fuzz::ReadReference(file, expected, style);
    std::vector<std::uint64_t> lines;
    for (const std::uint64_t at : expected.abandonedAt)
        lines.push_back(fuzz::ReferenceLineNumber(file, at));

    fuzz::CServedFile& served = fuzz::g_process->labelFile;
    served.Serve(file);
    if (file.empty()) {
        FUZZ_CHECK(!Read(0, 0, style).opened);
        return 0;
    }

    // Below 64 the reader takes 64.
    const std::uint32_t window = std::uint32_t(h % 400);

    // A big file once, in one window or in many small ones: each read of a
    // megabyte takes tens of milliseconds here.
    if (isBig) {
        CheckAgrees(Read(h & 1 ? 0 : window, file.size(), style), expected, lines);
        return 0;
    }

    // The whole file in one window, then many small ones.
    CheckAgrees(Read(0, file.size(), style), expected, lines);
    CheckAgrees(Read(window, file.size(), style), expected, lines);

    CheckAgrees(Read(CCsvFile::kMinWindow, file.size(), style), expected, lines);

    // Reads that give less than asked for.
    served.Serve(file);
    served.CutReads(std::uint32_t(1 + (h >> 16) % 160), h);
    CheckAgrees(Read(std::uint32_t(h >> 32) % 2 ? 0 : window, file.size(), style), expected, lines);

    // A read that fails part way: the fields before it, then CFileReadError.
    const std::uint32_t calls = served.Calls();
    if (calls >= 2) {
        served.Serve(file);
        served.CutReads(std::uint32_t(1 + (h >> 16) % 160), h);
        served.FailFrom(2 + std::uint32_t((h >> 40) % (calls - 1)));
        const Reading& failed = Read(std::uint32_t(h >> 32) % 2 ? 0 : window, file.size(), style);
        FUZZ_CHECK(failed.opened);
        if (failed.readError) {
            FUZZ_CHECK(IsPrefix(failed.fields, expected));
            FUZZ_CHECK(failed.doubledQuoteFields <= expected.doubledQuoteFields);
        } else {
            FUZZ_CHECK(SameFields(failed.fields, expected)); // only a line count's read failed
            FUZZ_CHECK(failed.doubledQuoteFields == expected.doubledQuoteFields);
        }
    }
    return 0;
}
