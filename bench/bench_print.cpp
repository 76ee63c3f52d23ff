// Printing a large document against exporting it: the same sheets through
// the same painter, once into a PDF file (the export), once as a print job
// handed to the print system. The print runs only when a print system is
// reachable (CUPS_SERVER) and ETIKOR_BENCH_PRINTER names a queue there; a
// held queue (cupsdisable) takes the job without printing it, so the
// print system's filters do not run during the measurement.
//
// Run e.g. with the test's private scheduler:
//   bash tests/printsystem/cups-scheduler.sh start /tmp/etikor-bench-cups
//   CUPS_SERVER=/tmp/etikor-bench-cups/cups.sock ETIKOR_BENCH_PRINTER=etikor-ps build/bench/bench_print
//
// A label printer's job of roll labels (BM_ThermalJob) goes as ZPL to the
// raw queue ETIKOR_BENCH_RAW_PRINTER, held too, and as a PDF job to
// ETIKOR_BENCH_ROLL_PRINTER (held etikor-letter, which takes any paper):
//   lpadmin -p etikor-bench-raw -E -v socket://127.0.0.1:9 && cupsdisable etikor-bench-raw etikor-letter

#include "BenchData.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "printing/ThermalPrinting.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/SheetLayout.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CBenchFolder* g_folder = nullptr;

void BM_ExportPdf(benchmark::State& state)
{
    const CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(0));
    const QString out = g_folder->Path(QStringLiteral("out.pdf"));
    for (auto _ : state) {
        if (!ExportPdf(doc, SheetLayout::FromProfile(), out))
            state.SkipWithError("export failed");
    }
    state.counters["sheets"] = double(SheetCount(doc));
}

void BM_PrintJob(benchmark::State& state)
{
    const QString queue = qEnvironmentVariable("ETIKOR_BENCH_PRINTER");
    if (queue.isEmpty() || QPrinterInfo::printerInfo(queue).isNull()) {
        state.SkipWithError("no print queue: set CUPS_SERVER and ETIKOR_BENCH_PRINTER");
        return;
    }
    const CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(0));
    int dpi = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        dpi = printer.resolution();
        printer.setPrinterName(queue);
        UseSheetPaper(printer, LoadLayoutSettings());
        if (!PrintSheets(printer, doc, SheetLayout::FromProfile(), 1, PrintPageCount(doc)))
            state.SkipWithError("print failed");
    }
    state.counters["sheets"] = double(SheetCount(doc));
    state.counters["dpi"] = dpi;
}

// 10,000 roll labels (bench_thermal's 40 x 30 mm layout, one label a
// page) as a label printer's job: ZPL to the raw queue, against the same
// labels as a PDF job to ETIKOR_BENCH_ROLL_PRINTER, a queue that takes any
// paper size (the PostScript queue has no 40 x 30 mm paper). Each queue is
// held, so the job ends when the print system has taken it.
void BM_ThermalJob(benchmark::State& state)
{
    const bool zpl = state.range(0) == 0;
    state.SetLabel(zpl ? "ZPL 203 dpi, raw queue" : "PDF job");
    const char* variable = zpl ? "ETIKOR_BENCH_RAW_PRINTER" : "ETIKOR_BENCH_ROLL_PRINTER";
    const QString queue = qEnvironmentVariable(variable);
    if (queue.isEmpty() || QPrinterInfo::printerInfo(queue).isNull()) {
        state.SkipWithError(zpl ? "no raw queue: set CUPS_SERVER and ETIKOR_BENCH_RAW_PRINTER"
                                : "no roll queue: set CUPS_SERVER and ETIKOR_BENCH_ROLL_PRINTER");
        return;
    }
    const CEtikorDoc& doc = RollDocument(*g_folder, state.range(1));
    const SheetLayout layout = RollLayout();
    for (auto _ : state) {
        bool ok = false;
        if (zpl) {
            ok = PrintThermalLabels(doc, layout, SheetPlan{}, queue, ThermalFormat{}, doc.GetTitle());
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(queue);
            UseSheetPaper(printer, layout.sheet);
            ok = PrintSheets(printer, doc, layout, 1, PrintPageCount(doc));
        }
        if (!ok)
            state.SkipWithError("print failed");
    }
    state.counters["labels"] = double(doc.LabelCount());
    state.counters["pages"] = double(SheetCount(doc));
}

BENCHMARK(BM_ExportPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PrintJob)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ThermalJob)
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CBenchMain bench(argc, argv, CBenchMain::Needs::Core); // the private profile first
    QApplication app(argc, argv);
    g_folder = &bench;
    SaveSheetLayout(bench);
    return RunBenchmarks(argc, argv);
}
