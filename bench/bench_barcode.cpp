// What a QR code on every label costs: one paint of a full 1920 x 1080 view
// of 38 x 21 mm price labels, and the PDF export of 100,000 labels of the
// default geometry, each without and with a QR code of its own text.
// The paint is measured with the symbols already made (the view repainting)
// and with none made yet (the first paint of a screen of new labels).

#include "BenchData.h"
#include "barcode/BarcodeCache.h"
#include "labels/EtikorDoc.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"
#include "settings/SheetLayout.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

CBenchFolder* g_folder = nullptr;

enum Barcode { kNone, kQrMade, kQrFresh };

void SaveQr(bool on, const LabelRect& rect)
{
    BarcodeSettings settings;
    settings.m_type = on ? BarcodeType::Qr : BarcodeType::None;
    settings.m_rect = rect;
    SaveBarcodeSettings(settings);
    CBarcodeCache::ForThread().Clear();
}

void SavePriceLabelSheet()
{
    LayoutSettings settings;
    settings.m_nOffx = 10;
    settings.m_nOffy = 10;
    settings.m_idCx = 38;
    settings.m_idCy = 21;
    settings.m_idOffCx = 2;
    settings.m_idOffCy = 0;
    settings.m_pageCx = 210;
    settings.m_pageCy = 297;
    settings.m_logfont.lfHeight = -11;
    settings.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    settings.m_contextRect = LabelRect{20, 1, 17, 19};
    SaveLayoutSettings(settings);
}

void BM_PaintFullHdView(benchmark::State& state)
{
    const auto barcode = Barcode(state.range(0));
    SavePriceLabelSheet();
    const CEtikorDoc& doc = PriceLabelDocument(*g_folder, 2000);
    SaveQr(barcode != kNone, LabelRect{1, 1, 18, 18});
    QImage view(1920, 1080, QImage::Format_RGB32);
    view.setDotsPerMeterX(3780);
    view.setDotsPerMeterY(3780);
    for (auto _ : state) {
        if (barcode == kQrFresh) {
            state.PauseTiming();
            CBarcodeCache::ForThread().Clear();
            state.ResumeTiming();
        }
        view.fill(Qt::white);
        QPainter painter(&view);
        CSheetPainter(doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, 0, view.height());
    }
    state.counters["labels_per_sheet"] = double(doc.m_nPerPage);
}

void BM_ExportPdf(benchmark::State& state)
{
    SaveSheetLayout(*g_folder);
    const CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(0));
    SaveQr(state.range(1) != kNone, LabelRect{55, 2, 21, 21});
    const QString out = g_folder->Path(QStringLiteral("out.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        CBarcodeCache::ForThread().Clear();
        state.ResumeTiming();
        if (!ExportPdf(doc, SheetLayout::FromProfile(), out))
            state.SkipWithError("export failed");
    }
    QFile pdf(out);
    state.counters["pdf_MiB"] = double(pdf.size()) / (1 << 20);
}

// One price label's QR code made from its text, without the cache.
void BM_MakeQrSymbol(benchmark::State& state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        const BarcodeRequest request{
            QStringLiteral("物料号 MAT-%1 价格 %2.90元").arg(i, 7, 10, QChar(u'0')).arg(1 + i % 997), BarcodeType::Qr,
            BarcodeLevel::M, true};
        benchmark::DoNotOptimize(MakeBarcodeSymbol(request));
        ++i;
    }
}

BENCHMARK(BM_MakeQrSymbol)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PaintFullHdView)
    ->ArgName("barcode")
    ->Arg(kNone)
    ->Arg(kQrMade)
    ->Arg(kQrFresh)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_ExportPdf)
    ->ArgNames({"labels", "barcode"})
    ->Args({100000, kNone})
    ->Args({100000, kQrFresh})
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
