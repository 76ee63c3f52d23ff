// Importing label files into a document: 100 MB of short ASCII labels beside
// Python's csv module reading the same file into a list, GBK decoding through
// the table beside the general decoder, and the memory one million labels take.
// ETIKOR_BENCH_MB changes the size of the ASCII file.

#include "BenchData.h"
#include "labels/AnsiCodePage.h"
#include "labels/EtikorDoc.h"
#include "labels/LabelDecoder.h"
#include "labels/LabelList.h"

#include <QProcess>
#include <QStringDecoder>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <sys/resource.h>

namespace {

// The inputs, made once by main before the benchmarks run. The GBK fields stay in memory until the
// process ends, so they are part of any peak reported here.
QString g_asciiPath;
std::int64_t g_asciiSize = 0;
std::vector<QByteArray> g_gbkFields;

double PeakRssMiB()
{
    // Linux gives ru_maxrss in KiB, hence the division. It is the highest value since the process
    // started and never falls, so it also reflects the setup and whatever benchmarks ran earlier.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ImportAsciiFile(benchmark::State& state)
{
    CAnsiCodePage::SetOverride({});
    qint64 labels = 0;
    std::size_t memory = 0;
    for (auto _ : state) {
        // The document lives for one iteration, so two imports are never in memory together, and
        // freeing the labels is timed along with the import. The counts must be taken before it
        // goes.
        CEtikorDoc doc;
        if (!doc.ImportLabelFile(g_asciiPath).ok()) {
            state.SkipWithError("import failed");
            return;
        }
        labels = doc.m_labels.size();
        memory = doc.m_labels.MemoryBytes();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * g_asciiSize);
    state.counters["labels"] = double(labels);
    state.counters["labels_MiB"] = double(memory) / (1 << 20);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// Python's csv module reading the same file into one list of labels; the
// script times itself, so interpreter start-up is not counted.
void BM_PythonCsvModule(benchmark::State& state)
{
    // Latin-1 gives every byte a character, so decoding cannot fail, and newline='' leaves the
    // line ends to the csv module. The output is the seconds and the label count with a space
    // between.
    static const QString script = QStringLiteral("import csv, sys, time\n"
                                                 "t = time.perf_counter()\n"
                                                 "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                                 "    labels = [field for row in csv.reader(f) for field in row]\n"
                                                 "print(time.perf_counter() - t, len(labels))\n");
    double labels = 0;
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, g_asciiPath});
        // The -1 waits without a time limit. A python3 that cannot be started also makes the wait
        // fail and ends up here.
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError("python3 failed");
            return;
        }
        const QList<QByteArray> parts = python.readAllStandardOutput().trimmed().split(' ');
        // The registration's UseManualTime needs this call in each iteration; the time is the
        // script's own, not that of the process.
        state.SetIterationTime(parts.value(0).toDouble());
        labels = parts.value(1).toDouble();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * g_asciiSize);
    state.counters["labels"] = labels;
}

// The decoder is chosen at compile time, so neither variant pays for a test per field.
template <bool kTable>
void DecodeGbkFields(benchmark::State& state)
{
    // Stateless makes each decode call independent, so an incomplete character at the end of one
    // field cannot affect the next.
    QStringDecoder general("GBK", QStringDecoder::Flag::Stateless);
    std::int64_t bytes = 0;
    for (const QByteArray& f : g_gbkFields)
        bytes += f.size();
    for (auto _ : state) {
        CLabelList labels;
        if constexpr (kTable) {
            CLabelDecoder decoder("GBK");
            for (const QByteArray& f : g_gbkFields)
                decoder.AppendField(f.constData(), std::size_t(f.size()), labels);
        } else {
            // decode returns a lazy result; converting it to QString is what does the decoding.
            for (const QByteArray& f : g_gbkFields)
                labels.Append(QString(general.decode(f)));
        }
        benchmark::DoNotOptimize(labels.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
    state.counters["fields"] = double(g_gbkFields.size());
}

void BM_DecodeGbkTable(benchmark::State& state) { DecodeGbkFields<true>(state); }
void BM_DecodeGbkGeneralDecoder(benchmark::State& state) { DecodeGbkFields<false>(state); }

void BM_MillionLabelsOf12Chars(benchmark::State& state)
{
    std::size_t memory = 0;
    for (auto _ : state) {
        CLabelList labels;
        // Exactly "MAT-", eight digits and the terminator: 42 becomes MAT-00000042. The million
        // texts come to 12,000,000 Latin-1 bytes, about 11.4 MiB, a base to read labels_MiB
        // against.
        char text[13];
        for (int i = 0; i < 1000000; ++i) {
            std::snprintf(text, sizeof text, "MAT-%08d", i);
            labels.AppendLatin1(text, 12);
        }
        memory = labels.MemoryBytes();
        benchmark::DoNotOptimize(labels.size());
    }
    state.counters["labels_MiB"] = double(memory) / (1 << 20);
}

BENCHMARK(BM_ImportAsciiFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
// The fixed count keeps the library from starting further interpreters to find a suitable number
// of iterations.
BENCHMARK(BM_PythonCsvModule)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DecodeGbkTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeGbkGeneralDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionLabelsOf12Chars)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Core);
    const char* mb = std::getenv("ETIKOR_BENCH_MB");
    g_asciiPath = bench.Path(QStringLiteral("ascii.etk"));
    // The size is in millions of bytes, not mebibytes. Each label takes 12 bytes with its
    // separator, so the default 100 gives about 8.3 million labels.
    if (!WriteShortAsciiLabelFile(g_asciiPath, std::int64_t(mb ? std::atoll(mb) : 100) * 1000 * 1000))
        return 1;
    g_asciiSize = QFile(g_asciiPath).size();

    // 200,000 GBK price labels of 4 to 12 Chinese characters and a price.
    QStringEncoder toGbk("GBK");
    const QString hanzi = QStringLiteral("苹果香蕉橙子西瓜牛奶酸奶面包大米食用油鸡蛋物料号价格商品规格产地");
    for (int i = 0; i < 200000; ++i) {
        QString text;
        // The steps of 7 and 3 vary the characters, and the remainder wraps them within the 32
        // available. For i = 10 there are 4 + 1 = 5 characters, starting at index 70 % 32 = 6,
        // followed by " 10.0元".
        for (int k = 0; k < 4 + i % 9; ++k)
            text += hanzi[(i * 7 + k * 3) % hanzi.size()];
        text += QStringLiteral(" %1.%2元").arg(i % 100).arg(i % 10);
        g_gbkFields.push_back(toGbk.encode(text));
    }

    return RunBenchmarks(argc, argv);
}
