// One paint of a full 1920 x 1080 view of small labels: 10 x 5 mm labels on
// a 210 x 297 mm sheet (17 x 49 to a sheet), logo, title and text in every
// label, at 96 dpi, through the same painter the view uses.

#include "BenchData.h"
#include "labels/EtikorDoc.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"
#include "settings/SheetLayout.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Points at the document local to main, which sets it before the benchmarks run, so it may only be
// used while RunBenchmarks is running.
CEtikorDoc* g_doc = nullptr;

void BM_PaintFullHdView(benchmark::State& state)
{
    QImage view(1920, 1080, QImage::Format_RGB32);
    // 3780 dots per metre x 0.0254 = 96.01, so the image reports 96 dpi rather than its own
    // default resolution.
    view.setDotsPerMeterX(3780);
    view.setDotsPerMeterY(3780);
    for (auto _ : state) {
        view.fill(Qt::white);
        // Made and destroyed in each pass, so its set-up, the white fill and the fresh read of the
        // layout all count in the measured time.
        QPainter painter(&view);
        CSheetPainter(*g_doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, 0, view.height());
    }
    state.counters["labels_per_sheet"] = double(g_doc->m_nPerPage);
}

BENCHMARK(BM_PaintFullHdView)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);

    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(QColor(0, 120, 200, 200));
    const QString logoPath = bench.Path(QStringLiteral("logo.png"));
    logo.save(logoPath);

    LayoutSettings settings;
    // The pitch is 10 + 2 = 12 mm across and 5 + 1 = 6 mm down: 210 / 12 gives 17 columns and 297
    // / 6 gives 49 rows, 833 labels a sheet.
    settings.m_idCx = 10;
    settings.m_idCy = 5;
    settings.m_idOffCx = 2;
    settings.m_idOffCy = 1;
    settings.m_pageCx = 210;
    settings.m_pageCy = 297;
    settings.m_strIDImg = logoPath;
    settings.m_logfont.lfHeight = -8;
    settings.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    settings.m_imageRect = LabelRect{0.2, 0.2, 2.5, 2.5};
    settings.m_titleRect = LabelRect{3, 0.1, 7, 2.4};
    settings.m_contextRect = LabelRect{3, 2.5, 7, 2.4};
    SaveLayoutSettings(settings);

    QByteArray labels;
    // Ten labels a line, A-0 to A-4999; the last one ends its line too, and 5000 labels fill six
    // sheets and start a seventh.
    for (int i = 0; i < 5000; ++i)
        labels += "A-" + QByteArray::number(i) + (i % 10 == 9 ? "\n" : ",");
    const QString labelPath = bench.Path(QStringLiteral("small.etk"));
    QFile file(labelPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(labels) != labels.size())
        return 1;
    // Puts the buffered bytes in the file before the import opens the same path.
    file.close();

    CEtikorDoc doc;
    if (!doc.ImportLabelFile(labelPath).ok())
        return 1;
    g_doc = &doc;

    return RunBenchmarks(argc, argv);
}
