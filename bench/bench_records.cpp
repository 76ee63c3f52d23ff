// Product lists read as tables of records, and their labels exported.
//
// BM_ReadTable reads a 6-column table of about 100 MB (ETIKOR_BENCH_RECORDS_MB
// for another size); BM_PythonDictReader reads the same file, in the same
// run, with Python's csv.DictReader, the way a script would. BM_TableMemory
// reads a million records of six short cells and reports what the table
// holds and how far the process grew. BM_RecordsPdf exports 100,000 records
// through a template to PDF; BM_LabelsPdf the same label texts read from a
// label file, for comparison.

#include "BenchData.h"
#include "BenchMemory.h"
#include "labels/EtikorDoc.h"
#include "records/RecordQuantity.h"
#include "records/RecordSet.h"
#include "records/RecordTable.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/SheetLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// Set by main to its own bench object before any benchmark runs; the functions below that make
// files must not be called earlier.
CBenchFolder* g_folder = nullptr;

// A table of products, one line of six short cells a record; written once.
QString ProductTable(std::int64_t bytes, const QString& name, std::int64_t* records = nullptr)
{
    // The records pointer is optional and receives the number of data lines, without the header.
    const QString path = g_folder->Path(name);
    std::int64_t count = 0;
    CChunkedFile file(path);
    file.Chunk() += "品名,规格,单价,单位,条码,数量\n";
    // Counts the bytes already written plus those still in the chunk, the header included. The
    // test comes before each append, so the file passes the wanted size by less than one line.
    while (file.Written() + file.Chunk().size() < bytes) {
        // Record 1000 reads 苹果3,500g,31.50,个,6910000001000,0. Starting the number at 10000000000
        // keeps the barcode at 13 digits, and no cell holds a comma or quote, so none needs
        // quoting.
        file.Chunk() += "苹果" + QByteArray::number(count % 997) + ",500g," + QByteArray::number(1 + count % 97)
            + ".50,个,69" + QByteArray::number(10000000000 + count) + "," + QByteArray::number(count % 5) + "\n";
        ++count;
        file.FlushIfFull();
    }
    if (!file.Finish())
        qFatal("cannot write the table");
    if (records)
        *records = count;
    return path;
}

// Unset, not a number, zero or negative all fall back to 100.
std::int64_t TableMegabytes()
{
    bool ok = false;
    const int mb = qEnvironmentVariableIntValue("ETIKOR_BENCH_RECORDS_MB", &ok);
    return ok && mb > 0 ? mb : 100;
}

const QString& BigTable()
{
    // The static is filled on the first call, so both readers share one file and it is written
    // once. The shift turns MiB into bytes in 64 bits: 100 gives 104,857,600, and sizes from 2048
    // up do not overflow an int.
    static const QString path = ProductTable(TableMegabytes() << 20, QStringLiteral("products.csv"));
    return path;
}

void BM_ReadTable(benchmark::State& state)
{
    // Fetched before the loop, so writing the file is not timed even when this benchmark is the
    // first to need it.
    const QString& path = BigTable();
    for (auto _ : state) {
        const auto table = CRecordTable::Read(path);
        if (!table)
            state.SkipWithError("read failed");
        // Keeps the compiler from dropping a read whose result is otherwise unused.
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PythonDictReader(benchmark::State& state)
{
    const QString& path = BigTable();
    for (auto _ : state) {
        QProcess python;
        QElapsedTimer timer;
        // Started before the process, so the interpreter's start-up and its import of csv count as
        // they would for a script. The benchmark uses manual time, so this timer's value is what
        // gets reported.
        timer.start();
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv,sys\n"
                                     "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                     "    rows = list(csv.DictReader(f))\n"
                                     "print(len(rows))"),
                      path});
        // -1 waits without limit; QProcess would otherwise give up after 30 seconds, which a large
        // table could exceed. A python3 that cannot be started also ends up here as a failure.
        if (!python.waitForFinished(-1) || python.exitCode() != 0)
            state.SkipWithError("python3 failed");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_PythonDictReader)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_TableMemory(benchmark::State& state)
{
    std::int64_t records = 0;
    const QString path = g_folder->Path(QStringLiteral("million.csv"));
    {
        // The inner block destroys the writer before the measurement, so its buffer is not part of
        // the memory compared below.
        CChunkedFile file(path);
        file.Chunk() += "品名,规格,单价,单位,条码,数量\n";
        // The counter outlives the loop, because the table read back must hold exactly this many
        // records.
        for (; records < state.range(0); ++records) {
            file.Chunk() += "苹果,500g,3.50,个,6901234567892," + QByteArray::number(records % 5) + "\n";
            file.FlushIfFull();
        }
        if (!file.Finish())
            qFatal("cannot write the table");
    }
    std::size_t held = 0;
    std::int64_t growth = 0;
    for (auto _ : state) {
        // Hands freed heap pages back to the system first. Otherwise the read could reuse pages
        // already counted as resident, and the growth would come out too small.
        malloc_trim(0);
        const std::int64_t before = StatusKib("VmRSS:");
        const auto table = CRecordTable::Read(path);
        if (!table || table->RecordCount() != records)
            state.SkipWithError("read failed");
        held = table->MemoryBytes();
        // Taken while the table is still in scope, so the growth includes what it holds.
        growth = StatusKib("VmRSS:") - before;
    }
    state.counters["table_MB"] = double(held) / 1e6;
    // KiB to decimal megabytes, the unit of table_MB, so the two counters compare directly.
    state.counters["rss_growth_MB"] = double(growth) * 1024 / 1e6;
}
BENCHMARK(BM_TableMemory)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The records whose labels read exactly as PriceLabelDocument's.
CEtikorDoc& PriceRecordDocument(std::int64_t count)
{
    // Built once and kept for the process: the count of the first call decides the size, and later
    // calls get the same document.
    static std::unique_ptr<CEtikorDoc> doc;
    if (!doc) {
        const QString path = g_folder->Path(QStringLiteral("price-records.csv"));
        CChunkedFile file(path);
        file.Chunk() += "物料号,价格\n";
        for (std::int64_t i = 0; i < count; ++i) {
            // Record 1000 becomes MAT-0001000,4.9. The price has one decimal here, and the
            // template's %.2f makes it 4.90.
            file.Chunk() +=
                "MAT-" + QByteArray::number(i).rightJustified(7, '0') + "," + QByteArray::number(1 + i % 997) + ".9\n";
            file.FlushIfFull();
        }
        // Read only after Finish has succeeded, so an incomplete file ends in the qFatal below
        // instead of a smaller document.
        const auto table = file.Finish() ? CRecordTable::Read(path) : nullptr;
        if (!table)
            qFatal("cannot make the table");
        doc = std::make_unique<CEtikorDoc>();
        doc->SetRecords(std::make_shared<CRecordSet>(table, *CRecordQuantity::FromColumn(*table, std::nullopt)));
    }
    return *doc;
}

// Both PDF benchmarks go through this one loop, so they differ only in the document and layout
// passed in. The callers build those first, which keeps that work out of the timing; each pass
// writes to the same path.
void ExportBench(benchmark::State& state, const CEtikorDoc& doc, const SheetLayout& layout)
{
    const QString out = g_folder->Path(QStringLiteral("out.pdf"));
    for (auto _ : state) {
        if (!ExportPdf(doc, layout, out))
            state.SkipWithError("export failed");
    }
    state.counters["sheets"] = double(SheetCount(doc));
}

void BM_LabelsPdf(benchmark::State& state)
{
    ExportBench(state, PriceLabelDocument(*g_folder, state.range(0)), SheetLayout::FromProfile());
}

void BM_RecordsPdf(benchmark::State& state)
{
    SheetLayout layout = SheetLayout::FromProfile();
    // Set on a local copy of the layout only, so the saved profile and the label file's benchmark
    // keep theirs.
    layout.records.text = QStringLiteral("物料号 ${物料号} 价格 ${价格:%.2f}元");
    CEtikorDoc& doc = PriceRecordDocument(state.range(0));
    // Done before the export, with the sheet settings of the same layout the export is given.
    doc.FollowLayout(layout.sheet);
    ExportBench(state, doc, layout);
}

// Labels first, so both pay for fonts and glyphs alike: a small run warms up.
BENCHMARK(BM_LabelsPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LabelsPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RecordsPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);
    g_folder = &bench;
    // Must come before the run, since the PDF benchmarks take their layout from the profile.
    SaveSheetLayout(bench);
    return RunBenchmarks(argc, argv);
}
