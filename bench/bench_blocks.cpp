// Price tags with text blocks: 65 to an A4 sheet (5 x 13 of 38.1 x 21.2 mm),
// each with four blocks (the name, shrunk to fit; a fixed "特价"; a fixed
// unit; the whole label on one line at the right) and a QR code, against
// the same tags with the label text alone and the QR code, as before
// blocks. A full-HD view repainted (the blocks' layouts kept from the first
// paint), and 100,000 tags to PDF.
//   build/bench/bench_blocks

#include "BenchData.h"
#include "labels/EtikorDoc.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/SheetLayout.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

CBenchFolder* g_folder = nullptr;

SheetLayout PriceTags(bool blocks)
{
    SheetLayout layout;
    LayoutSettings& sheet = layout.sheet;
    sheet.m_pageCx = 210;
    sheet.m_pageCy = 297;
    sheet.m_nOffx = 4.7f;
    sheet.m_nOffy = 10.7f;
    sheet.m_idCx = 38.1f;
    sheet.m_idCy = 21.2f;
    sheet.m_idOffCx = 2.5f;
    sheet.m_idOffCy = 0;
    sheet.m_strIDTitle.clear();
    sheet.m_logfont.lfHeight = -11;
    sheet.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    layout.barcode.m_type = BarcodeType::Qr;
    layout.barcode.m_rect = LabelRect{26, 9, 11, 11};
    if (!blocks) {
        sheet.m_contextRect = LabelRect{1, 1, 36, 8};
        return layout;
    }
    TextBlock name;
    name.rect = LabelRect{1, 1, 36, 8};
    name.text = QStringLiteral("${1}");
    name.pointSize = 9;
    name.shrink = true;
    name.minPointSize = 5;
    TextBlock offer;
    offer.rect = LabelRect{1, 10, 12, 6};
    offer.text = QStringLiteral("特价");
    offer.pointSize = 12;
    offer.bold = true;
    offer.color = 0x0000FF;
    TextBlock unit;
    unit.rect = LabelRect{14, 10, 11, 5};
    unit.text = QStringLiteral("每件");
    unit.pointSize = 8;
    unit.hAlign = BlockHAlign::Right;
    TextBlock line;
    line.rect = LabelRect{1, 16, 24, 4};
    line.text = QStringLiteral("${文本}");
    line.pointSize = 5;
    line.fit = BlockFit::OneLine;
    line.hAlign = BlockHAlign::Right;
    layout.blocks = {name, offer, unit, line};
    return layout;
}

void BM_ViewRepaint(benchmark::State& state)
{
    const bool blocks = state.range(0) != 0;
    state.SetLabel(blocks ? "four blocks" : "label text only");
    const SheetLayout layout = PriceTags(blocks);
    CEtikorDoc& doc = PriceLabelDocument(*g_folder, 2000);
    doc.FollowLayout(layout.sheet);
    QImage view(1920, 1080, QImage::Format_RGB32);
    view.setDotsPerMeterX(3780);
    view.setDotsPerMeterY(3780);
    for (auto _ : state) {
        view.fill(Qt::white);
        QPainter painter(&view);
        CSheetPainter(doc, layout).PaintScreen(painter, 0, 0, view.height());
    }
    state.counters["labels_per_sheet"] = double(doc.m_nPerPage);
}

BENCHMARK(BM_ViewRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPdf(benchmark::State& state)
{
    const bool blocks = state.range(0) != 0;
    state.SetLabel(blocks ? "four blocks" : "label text only");
    const SheetLayout layout = PriceTags(blocks);
    CEtikorDoc& doc = PriceLabelDocument(*g_folder, state.range(1));
    doc.FollowLayout(layout.sheet);
    const QString out = g_folder->Path(QStringLiteral("tags.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        if (!ExportPdf(doc, layout, out))
            state.SkipWithError("export failed");
    }
    state.counters["sheets"] = double(SheetCount(doc));
    state.counters["pdf_MiB"] = double(QFile(out).size()) / (1 << 20);
}

BENCHMARK(BM_ExportPdf)->ArgsProduct({{0, 1}, {100000}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);
    g_folder = &bench;
    return RunBenchmarks(argc, argv);
}
