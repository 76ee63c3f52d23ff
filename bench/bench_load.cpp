// A big label file and a big document: a 2 GiB file of ten million labels
// is imported (time, memory against the labels' own storage), then the
// document is painted as the view shows it at its top, middle and end, its
// last sheet is drawn at printer resolution as preview and print do, and a
// run of sheets is written to a PDF as the export does.
// ETIKOR_BENCH_LOAD_MB sets the file size (default 2048).

#include "BenchData.h"
#include "labels/EtikorDoc.h"
#include "render/SheetGeometry.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"
#include "settings/SheetLayout.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident and peak resident memory of this process, in bytes.
struct Memory
{
    qint64 rss = 0;
    qint64 peak = 0;
};

Memory ReadMemory()
{
    Memory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            memory.rss = line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        else if (line.startsWith("VmHWM:"))
            memory.peak = line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return memory;
}

double MiB(qint64 bytes) { return double(bytes) / (1 << 20); }

double MedianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double PaintViewMs(const CEtikorDoc& doc, std::int64_t scrollY)
{
    QImage view(1920, 1080, QImage::Format_RGB32);
    view.setDotsPerMeterX(3780);
    view.setDotsPerMeterY(3780);
    std::vector<double> samples;
    for (int i = 0; i < 7; ++i) {
        view.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&view);
        CSheetPainter(doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, scrollY, view.height());
        painter.end();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    return MedianMs(samples);
}

} // namespace

int main(int argc, char** argv)
{
    CBenchMain bench(argc, argv, CBenchMain::Needs::Gui);

    LayoutSettings settings; // 2 x 8 labels of 77 x 25 mm on a 157 x 215 mm sheet
    settings.m_logfont.lfHeight = -12;
    settings.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    settings.m_titleRect = LabelRect{2, 1, 70, 6};
    settings.m_contextRect = LabelRect{2, 8, 70, 15};
    SaveLayoutSettings(settings);

    const qint64 targetBytes = qEnvironmentVariableIntValue("ETIKOR_BENCH_LOAD_MB") > 0
        ? qint64(qEnvironmentVariableIntValue("ETIKOR_BENCH_LOAD_MB")) << 20
        : qint64(2048) << 20;
    const QString path = bench.Path(QStringLiteral("big.etk"));
    QElapsedTimer timer;
    timer.start();
    {
        CChunkedFile file(path);
        const QByteArray filler(180, 'x');
        qint64 n = 0;
        while (file.Written() + file.Chunk().size() < targetBytes) {
            file.Chunk() += "Label " + QByteArray::number(n) + ' ' + filler + (n % 4 == 3 ? "\n" : ",");
            ++n;
            file.FlushIfFull();
        }
        if (!file.Finish()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const qint64 fileSize = QFile(path).size();
    std::printf("file: %.0f MiB written in %.1f s\n", MiB(fileSize), timer.elapsed() / 1000.0);

    CEtikorDoc doc;
    int progressCalls = 0;
    doc.SetImportProgress([&](std::uint64_t, std::uint64_t) {
        ++progressCalls;
        return true;
    });
    const Memory before = ReadMemory();
    timer.start();
    const CImportResult result = doc.ImportLabelFile(path);
    const double importSeconds = timer.elapsed() / 1000.0;
    const Memory after = ReadMemory();
    QFile::remove(path);
    if (!result.ok()) {
        std::fprintf(stderr, "import failed\n");
        return 1;
    }
    const qint64 storage = qint64(doc.m_labels.MemoryBytes());
    std::printf("import: %lld labels in %.2f s (%.0f MiB/s), %d progress reports\n",
                static_cast<long long>(doc.m_labels.size()), importSeconds, MiB(fileSize) / importSeconds,
                progressCalls);
    std::printf("memory: labels' storage %.0f MiB; resident grew %.0f MiB, peak grew %.0f MiB "
                "(peak beyond the labels: %.0f MiB)\n",
                MiB(storage), MiB(after.rss - before.rss), MiB(after.peak - before.peak),
                MiB(after.peak - before.peak - storage));

    const std::int64_t sheets = doc.m_nPages;
    const std::int64_t sheetHeight = MmToPixels(215, SheetScale::ForDpi(96, 96).mmPerPixelY);
    std::printf("document: %lld sheets of %u labels\n", static_cast<long long>(sheets), doc.m_nPerPage);
    std::printf("view paint 1920x1080: top %.2f ms, middle %.2f ms, end %.2f ms\n", PaintViewMs(doc, 0),
                PaintViewMs(doc, sheets / 2 * sheetHeight), PaintViewMs(doc, (sheets - 1) * sheetHeight));

    // The last sheet at printer resolution, as preview and print draw it.
    {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(157, 215), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        timer.start();
        CSheetPainter(doc, SheetLayout::FromProfile()).PaintSheet(painter, sheets - 1);
        std::printf("last sheet at 1200 dpi: %.2f ms\n", timer.nsecsElapsed() / 1e6);

        // A run of sheets from the end into the same PDF, as the export writes them.
        constexpr int kRun = 1000;
        timer.start();
        for (std::int64_t s = sheets - kRun; s < sheets; ++s) {
            writer.newPage();
            CSheetPainter(doc, SheetLayout::FromProfile()).PaintSheet(painter, s);
        }
        painter.end();
        const double perSheetMs = timer.nsecsElapsed() / 1e6 / kRun;
        std::printf("export: %d sheets in %.2f s (%.2f ms a sheet); the whole document at that rate: %.0f s\n", kRun,
                    perSheetMs * kRun / 1000.0, perSheetMs, perSheetMs * sheets / 1000.0);
    }
    return 0;
}
