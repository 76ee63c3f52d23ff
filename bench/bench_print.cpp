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

#include "BenchData.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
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

BENCHMARK(BM_ExportPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PrintJob)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
