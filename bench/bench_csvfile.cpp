// The label file reader, in both quote styles, against a plain
// byte-at-a-time loop over the label rules and against memchr over the same
// bytes, on a generated 256 MiB file. ETIKOR_BENCH_MB changes the size.

#include "BenchData.h"
#include "labels/CsvFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The generated file's path and length, shared by the benchmarks here. main must set both before
// RunBenchmarks, since the benchmarks open the path and derive their byte rates from the length.
QString g_path;
std::int64_t g_size = 0;

// Each iteration reads the whole file, so three iterations over 256 MiB count as 768 MiB
// processed. The fields counter is the count of a single pass, not a sum over the iterations.
void SetThroughput(benchmark::State& state, std::uint64_t fields)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * g_size);
    state.counters["fields"] = double(fields);
}

void ReadEveryField(benchmark::State& state, QuoteStyle style)
{
    const std::unique_ptr<char[]> field(new char[CCsvFile::kFieldBufferSize]);
    std::uint64_t fields = 0;
    for (auto _ : state) {
        // A new reader per iteration starts at the top of the file, so opening the file is part of
        // the measured time, as it is in ForEachWindow.
        CCsvFile file;
        file.SetQuoteStyle(style);
        if (!file.Open(g_path)) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        std::uint64_t bytes = 0;
        fields = 0;
        std::uint32_t length = 0;
        // ReadField runs until the current line has no more fields, and only then does NextLine
        // move on. The first line needs no NextLine before it, hence the do loop.
        do {
            while (file.ReadField(field.get(), length)) {
                ++fields;
                bytes += length;
            }
        } while (file.NextLine());
        benchmark::DoNotOptimize(bytes);
    }
    SetThroughput(state, fields);
}

void BM_CsvFile(benchmark::State& state) { ReadEveryField(state, QuoteStyle::Label); }
// The same file read as a spreadsheet means it.
void BM_CsvFileStandard(benchmark::State& state) { ReadEveryField(state, QuoteStyle::Standard); }

// Reads the file in 4 MiB windows, as the reader does, and hands each to visit.
template <typename Visit>
bool ForEachWindow(Visit visit)
{
    // Returns false when the file cannot be opened, in which case visit is never called.
    const int fd = ::open(g_path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    // One buffer serves all the windows, so the pointer given to visit holds good only until visit
    // returns. Windows cut the file at arbitrary bytes, so a visitor must carry an unfinished
    // field or line over by itself.
    std::vector<char> window(CCsvFile::kMaxWindow);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, window.data(), window.size(), offset);
        if (n <= 0)
            break;
        visit(window.data(), std::size_t(n));
        offset += n;
    }
    ::close(fd);
    return true;
}

// The same format rules, one byte at a time through a chain of branches.
void BM_ByteAtATime(benchmark::State& state)
{
    const std::unique_ptr<char[]> field(new char[CCsvFile::kFieldBufferSize]);
    std::uint64_t fields = 0;
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        fields = 0;
        std::uint32_t len = 0;
        // These live outside the visitor so that a field, a pair of quotes or a CR LF split
        // between two windows is still read as one.
        bool quoted = false, prevQuote = false, skipToLf = false;
        const auto endField = [&] {
            ++fields;
            bytes += len;
            // The terminator always fits: a field that reaches kFieldBufferSize is abandoned at
            // once, so len is at most one less here.
            field[len] = 0;
            len = 0;
            quoted = prevQuote = false;
        };
        // A field that fills the buffer is dropped uncounted, together with the rest of its line
        // up to the next LF.
        const auto abandon = [&] {
            len = 0;
            quoted = prevQuote = false;
            skipToLf = true;
        };
        const bool ok = ForEachWindow([&](const char* p, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                const char c = p[i];
                if (skipToLf) {
                    skipToLf = c != '\n';
                    continue;
                }
                if (c == '"') {
                    // A quote directly after the opening one adds a quote character and ends the
                    // quoting. Elsewhere in a quoted field a doubled quote only switches quoting
                    // off and on again: "AB""CD" gives ABCD, and "AB,CD" keeps its comma.
                    if (quoted && prevQuote) {
                        field[len++] = '"';
                        quoted = false;
                    } else {
                        quoted = !quoted;
                    }
                    prevQuote = true;
                    if (len == CCsvFile::kFieldBufferSize)
                        abandon();
                    continue;
                }
                prevQuote = false;
                if (!quoted && c == ',') {
                    endField();
                    continue;
                }
                if (!quoted && (c == '\r' || c == '\n')) {
                    // An empty field before a comma is counted, but an empty one at the end of a
                    // line is not, so blank lines add nothing.
                    if (len)
                        endField();
                    // After a CR everything up to and including the next LF is skipped, which
                    // makes CR LF a single line end.
                    skipToLf = c == '\r';
                    continue;
                }
                field[len++] = c;
                if (len == CCsvFile::kFieldBufferSize)
                    abandon();
            }
        });
        if (!ok) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        // A last line without a line break still yields its field, unless a quote is left open.
        if (!quoted && len)
            endField();
        benchmark::DoNotOptimize(bytes);
    }
    SetThroughput(state, fields);
}

// A floor for any reader: memchr for the separator over the same windows.
void BM_Memchr(benchmark::State& state)
{
    std::uint64_t separators = 0;
    for (auto _ : state) {
        separators = 0;
        const bool ok = ForEachWindow([&](const char* p, std::size_t n) {
            const char* end = p + n;
            // A hit on the window's last byte leaves p equal to end, and the next search over zero
            // bytes finds nothing and ends the loop.
            while (const void* hit = std::memchr(p, ',', std::size_t(end - p))) {
                ++separators;
                p = static_cast<const char*>(hit) + 1;
            }
        });
        if (!ok) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        benchmark::DoNotOptimize(separators);
    }
    // These are raw commas, including those inside quotes and without the last field of each line,
    // so the number differs from the field counts of the other benchmarks.
    SetThroughput(state, separators);
}

BENCHMARK(BM_CsvFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvFileStandard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ByteAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must outlive the run, because the temporary folder holding the generated file is removed
    // with it. Nothing here paints, so Core is enough.
    CBenchMain bench(argc, argv, CBenchMain::Needs::Core);
    const char* mb = std::getenv("ETIKOR_BENCH_MB");
    g_size = std::int64_t(mb ? std::atoll(mb) : 256) << 20;
    g_path = bench.Path(QStringLiteral("mixed.etk"));
    if (!WriteMixedLabelFile(g_path, g_size))
        return 1;
    // The writer checks the size only after flushing chunks of a mebibyte or a little more, so the
    // file can exceed the target. The rates use its real length.
    g_size = QFile(g_path).size();

    return RunBenchmarks(argc, argv);
}
