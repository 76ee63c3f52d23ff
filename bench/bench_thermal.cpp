// Roll labels for a thermal printer: 40 x 30 mm, one label a page, each
// with its text and an EAN-13 of its own, written as ZPL, as TSPL and, for
// comparison, as a PDF, at 1,000, 10,000 and 30,000 labels. Besides the time it
// reports how much the process's memory grew during the job (the peak
// resident size, reset before each run): the thermal writers keep one page
// at a time, so it must not grow with the labels.

#include "BenchData.h"
#include "BenchMemory.h"
#include "labels/EtikorDoc.h"
#include "render/SheetExport.h"
#include "settings/SheetLayout.h"
#include "thermal/ThermalExport.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

CBenchFolder* g_folder = nullptr;

enum Output { Zpl, Tspl, Pdf };

void BM_RollLabels(benchmark::State& state)
{
    const auto output = Output(state.range(0));
    state.SetLabel(output == Zpl ? "ZPL 203 dpi" : output == Tspl ? "TSPL 203 dpi" : "PDF");
    const CEtikorDoc& doc = RollDocument(*g_folder, state.range(1));
    const SheetLayout layout = RollLayout();
    const QString out = g_folder->Path(QStringLiteral("roll.out"));
    std::int64_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        ResetPeakMemory();
        const std::int64_t before = StatusKib("VmRSS:");
        state.ResumeTiming();
        const bool ok = output == Pdf
            ? ExportPdf(doc, layout, out)
            : ExportThermal(doc, layout, {},
                            ThermalFormat{output == Zpl ? ThermalLanguage::Zpl : ThermalLanguage::Tspl, 203}, out);
        if (!ok)
            state.SkipWithError("export failed");
        state.PauseTiming();
        growth = std::max(growth, StatusKib("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["labels"] = double(doc.LabelCount());
    state.counters["out_MiB"] = double(QFileInfo(out).size()) / (1 << 20);
    state.counters["mem_growth_MiB"] = double(growth) / 1024;
}

// The first, small run also pays for what is set up once (fonts, glyphs).
// The barcode cache keeps the symbols of the last few thousand labels, so
// the first run past that fills it; 30,000 shows the growth stops there.
BENCHMARK(BM_RollLabels)
    ->ArgsProduct({{Zpl, Tspl, Pdf}, {1000, 10000, 30000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);
    g_folder = &bench;
    return RunBenchmarks(argc, argv);
}
