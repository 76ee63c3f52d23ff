// The export of a large document to PDF: labels of the default geometry
// (77 x 25 mm, 2 x 8 to a sheet), each with the logo, the title and its own
// text, through the same sheet painter the screen and the printer use.
// Besides the time it reports how much the process's memory grew during the
// export (the peak resident size, reset before each run), the size of the
// PDF and how many images it holds.

#include "BenchData.h"
#include "BenchMemory.h"
#include "labels/EtikorDoc.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"
#include "settings/SheetLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <memory>

namespace {

CBenchFolder* g_folder = nullptr;

void BM_ExportPdf(benchmark::State& state)
{
    const CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(0));
    const QString out = g_folder->Path(QStringLiteral("out.pdf"));
    std::int64_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        ResetPeakMemory();
        const std::int64_t before = StatusKib("VmRSS:");
        state.ResumeTiming();
        if (!ExportPdf(doc, SheetLayout::FromProfile(), out))
            state.SkipWithError("export failed");
        state.PauseTiming();
        growth = std::max(growth, StatusKib("VmHWM:") - before);
        state.ResumeTiming();
    }
    const QByteArray pdf = [&] {
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    state.counters["sheets"] = double(SheetCount(doc));
    state.counters["pdf_MiB"] = double(pdf.size()) / (1 << 20);
    state.counters["images_in_pdf"] = double(pdf.count("/Subtype /Image"));
    state.counters["mem_growth_MiB"] = double(growth) / 1024;
    state.counters["peak_rss_MiB"] = double(StatusKib("VmHWM:")) / 1024;
}

// The first, small run also pays for what is set up once (fonts, glyphs).
BENCHMARK(BM_ExportPdf)
    ->Arg(1000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The label font decides how much the PDF's text layer costs: WenQuanYi
// Micro Hei reads back as it is drawn, Noto Sans CJK SC shapes digits and
// shares glyphs with radicals, so its lines go through CPdfTextMap. Compare
// the two in one run, interleaved:
//   --benchmark_filter=BM_ExportPdfFont --benchmark_repetitions=3
//   --benchmark_enable_random_interleaving=true
const std::array<QString, 2> kFaces = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};

void BM_ExportPdfFont(benchmark::State& state)
{
    const QString& face = kFaces[size_t(state.range(0))];
    state.SetLabel(face.toStdString());
    if (!QFontDatabase::families().contains(face)) {
        state.SkipWithError("the face is not installed");
        return;
    }
    const CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(1));
    SheetLayout layout = SheetLayout::FromProfile();
    layout.sheet.m_logfont.SetFaceName(face);
    const QString out = g_folder->Path(QStringLiteral("out.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        if (!ExportPdf(doc, layout, out))
            state.SkipWithError("export failed");
    }
    state.counters["pdf_MiB"] = double(QFileInfo(out).size()) / (1 << 20);
}

BENCHMARK(BM_ExportPdfFont)
    ->ArgsProduct({{0, 1}, {100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);
    g_folder = &bench;

    SaveSheetLayout(bench);

    return RunBenchmarks(argc, argv);
}
