// Opening the print preview of a large document through File > Print
// preview's own path: the window made and shown, its first page painted
// (offscreen), and the memory the open window adds, which should not grow
// with the number of sheets.
//
// Run each size in a process of its own, so the first shows the same
// one-time set-up of Qt's widgets:
//   build/bench/bench_preview --benchmark_filter=BM_OpenPreview/10000/
//   build/bench/bench_preview --benchmark_filter=BM_OpenPreview/100000/

#include "BenchData.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "printing/PrintPreviewDlg.h"
#include "render/SheetPainter.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

CBenchFolder* g_folder = nullptr;

// The process's resident memory now and at its peak, in MiB.
double StatusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

void BM_OpenPreview(benchmark::State& state)
{
    CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(0));
    CPrintController printing;
    // No print queue: the sheet's paper on Qt's PDF engine.
    printing.Printer().setOutputFormat(QPrinter::PdfFormat);
    int pages = 0;
    int painted = 0;
    double added = 0;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        const double before = StatusMiB("VmRSS:");
        preview->show();
        preview->View()->viewport()->grab();
        pages = preview->PageCount();
        painted = preview->PaintedPages();
        added = std::max(added, StatusMiB("VmRSS:") - before);
        return int(QDialog::Accepted);
    };
    const double before = StatusMiB("VmRSS:");
    for (auto _ : state)
        printing.OnFilePrintPreview(doc);
    if (painted == 0)
        state.SkipWithError("nothing painted");
    state.counters["sheets"] = double(SheetCount(doc));
    state.counters["pages"] = pages;
    state.counters["painted"] = painted;
    // The most that showing the window and its first page added (the first
    // run, which also sets up Qt's widgets), and what all the runs left
    // behind; none of it should follow the sheets. Run each size in a
    // process of its own to compare them.
    state.counters["shown_MiB"] = added;
    state.counters["kept_MiB"] = StatusMiB("VmRSS:") - before;
    state.counters["resident_MiB"] = StatusMiB("VmRSS:");
    state.counters["peak_MiB"] = StatusMiB("VmHWM:");
}

BENCHMARK(BM_OpenPreview)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
