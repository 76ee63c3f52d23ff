// The stock-sheet library as the sheet picker opens it: every source read
// (gLabels' database, Etikor's own file, the profile), equivalents joined,
// each sheet fitted to the page grid; then the first search a user types.

#include "BenchData.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetLibrary.h"

#include <benchmark/benchmark.h>

namespace {

// The sources are worked out once, outside the timing. Each pass then makes a new library, so
// every load starts from an empty one, and destroying it counts too.
void BM_LoadLibrary(benchmark::State& state)
{
    const SheetSources sources = SheetSources::Default();
    for (auto _ : state) {
        CSheetLibrary library;
        library.Load(sources);
        benchmark::DoNotOptimize(library.Sheets().size());
    }
}

void BM_FirstSearch(benchmark::State& state)
{
    // Loaded before the loop, so only the search is timed; all passes search this same library.
    CSheetLibrary library;
    library.Load(SheetSources::Default());
    for (auto _ : state)
        benchmark::DoNotOptimize(library.Search(QStringLiteral("70x37")).size());
}

void BM_WordSearch(benchmark::State& state)
{
    // The same set-up as the search by size, with a query of two words instead.
    CSheetLibrary library;
    library.Load(SheetSources::Default());
    for (auto _ : state)
        benchmark::DoNotOptimize(library.Search(QStringLiteral("avery address")).size());
}

void BM_FitEverySheet(benchmark::State& state)
{
    CSheetLibrary library;
    library.Load(SheetSources::Default());
    for (auto _ : state) {
        // Starts again in each pass. A sheet adds 1 when its fit converts to true and 0 otherwise,
        // and handing over the sum keeps the fitting from being optimised away.
        int fitted = 0;
        for (const StockSheet& sheet : library.Sheets())
            fitted += bool(FitSheet(sheet));
        benchmark::DoNotOptimize(fitted);
    }
}

void BM_LookupMissing(benchmark::State& state)
{
    CSheetLibrary library;
    library.Load(SheetSources::Default());
    // Times the whole Find call; reading the size of nearest uses its result.
    for (auto _ : state)
        benchmark::DoNotOptimize(library.Find(QStringLiteral("Avery L7161")).nearest.size());
}

} // namespace

BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitEverySheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupMissing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Nothing is painted here, so Core is enough.
    CBenchMain bench(argc, argv, CBenchMain::Needs::Core);
    return RunBenchmarks(argc, argv);
}
