// What a settings read costs next to painting a sheet. The view reads the
// title and three rectangles for every label it paints, afresh each time, so
// a read has to be a small share of a label's painting.

#include "BenchData.h"
#include "settings/LayoutSettings.h"
#include "settings/SettingsAccessor.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLabelsPerSheet = 16;

void BM_ReadProfileFloat(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLayoutFloat(LayoutKeys::kIdCx));
}

void BM_ReadLabelRect(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLabelRect(LayoutKeys::kContextRect));
}

// The four reads the view makes for every label.
void ReadPerLabel()
{
    benchmark::DoNotOptimize(ReadTitle());
    benchmark::DoNotOptimize(ReadLabelRect(LayoutKeys::kImageRect));
    benchmark::DoNotOptimize(ReadLabelRect(LayoutKeys::kTitleRect));
    benchmark::DoNotOptimize(ReadLabelRect(LayoutKeys::kContextRect));
}

void BM_ReadsForOneLabel(benchmark::State& state)
{
    for (auto _ : state)
        ReadPerLabel();
}

// A sheet of 16 labels at 96 dpi: frame, title and text in each cell.
void PaintSheet(bool withReads)
{
    static QImage image(593, 812, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 12));
    for (int i = 0; i < kLabelsPerSheet; ++i) {
        if (withReads)
            ReadPerLabel();
        const int x = 298 * (i % 2);
        const int y = 98 * (i / 2);
        painter.drawRect(x, y, 291, 94);
        painter.drawText(QRect(x + 7, y + 3, 158, 25), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("k71 张"));
        painter.drawText(QRect(x + 7, y + 34, 270, 45), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("苹果 富士 %1.80元/斤").arg(i));
    }
}

void BM_PaintSheet(benchmark::State& state)
{
    for (auto _ : state)
        PaintSheet(false);
}

void BM_PaintSheetWithReads(benchmark::State& state)
{
    for (auto _ : state)
        PaintSheet(true);
}

BENCHMARK(BM_ReadProfileFloat);
BENCHMARK(BM_ReadLabelRect);
BENCHMARK(BM_ReadsForOneLabel);
BENCHMARK(BM_PaintSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSheetWithReads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);

    // A saved profile, so reads find all fifteen keys on disk.
    LayoutSettings settings;
    settings.m_contextRect = LabelRect{2, 9, 70, 12};
    SaveLayoutSettings(settings);

    return RunBenchmarks(argc, argv);
}
