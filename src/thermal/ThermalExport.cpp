/*
 * Turns a label job into printer commands, page by page, for an open device or a named file. Both
 * entry points ask ThermalRefusal first and then share WritePages, which paints a page, encodes it
 * as ZPL or TSPL and writes it before the next one is painted. Problems come back from the helpers
 * as text, and the entry points report them: through Messages::Warning for a device, through
 * CannotWrite with the path for a file. The painter's tallies are told last, once the job is
 * written.
 */
#include "thermal/ThermalExport.h"

#include "core/HeapTuning.h"
#include "core/MessageSink.h"
#include "output/OutputFile.h"
#include "settings/SheetLayout.h"
#include "thermal/MonoPages.h"
#include "thermal/TsplWriter.h"
#include "thermal/ZplWriter.h"

#include <QCoreApplication>
#include <QIODevice>

#include <optional>

namespace {

// Writes every page; the reason for the first failure, or nothing.
std::optional<QString> WritePages(CMonoPages& pages, const SheetLayout& layout, const ThermalFormat& format,
                                  QIODevice& out, const ExportProgress& progress)
{
    QByteArray bytes;
    const std::int64_t total = pages.PageCount();
    for (std::int64_t p = 0; p < total; ++p) {
        const QImage page = pages.Page(p);
        // Both callers have already refused pages without dots, so a null image here is reported
        // as a lack of memory.
        if (page.isNull())
            return QCoreApplication::translate("ThermalExport", "内存不足，无法容纳 %1 × %2 点的标签。")
                .arg(pages.PageDots().width())
                .arg(pages.PageDots().height());
        bytes.resize(0); // keeps its room for the next page
        if (format.language == ThermalLanguage::Zpl)
            AppendZplLabel(bytes, page, layout.sheet.m_media);
        else
            AppendTsplLabel(bytes, page, layout.sheet);
        // A short count is a failure just as -1 is: the rest of the label is not sent again.
        if (out.write(bytes) != bytes.size())
            return out.errorString();
        // The callback may be empty, as it is by default. It counts pages already written, so the
        // last call gives total of total.
        if (progress)
            progress(p + 1, total);
    }
    return std::nullopt;
}

void TellFailures(const CMonoPages& pages)
{
    if (const QString message = pages.Painter().FailureMessage(); !message.isEmpty())
        Messages::Notice(message);
}

} // namespace

QString ThermalRefusal(const SheetLayout& layout, const ThermalFormat& format)
{
    const LayoutSettings& sheet = layout.sheet;
    const QSize dots = MonoPageDots(sheet, format.dpi);
    // An empty size from MonoPageDots is caught here too, so the product below has sides of at
    // least 2.
    if (dots.width() <= 1 || dots.height() <= 1)
        return QCoreApplication::translate("ThermalExport",
                                           "标签（%1 × %2 毫米）在 %3 dpi 下每边须多于一个点，这样的标签印不出来。")
            .arg(sheet.m_pageCx)
            .arg(sheet.m_pageCy)
            .arg(format.dpi);
    // Widened before multiplying: 50000 × 50000 dots is 2,500,000,000, more than a 32-bit int
    // holds.
    if (std::int64_t(dots.width()) * dots.height() > kMaxSheetPixels)
        return QCoreApplication::translate(
                   "ThermalExport", "标签太大（%1 × %2 点）：一页最多 %3 百万点，请降低分辨率（现在是 %4 dpi）。")
            .arg(dots.width())
            .arg(dots.height())
            .arg(kMaxSheetPixels / 1000000)
            .arg(format.dpi);
    return {};
}

bool WriteThermalLabels(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan,
                        const ThermalFormat& format, QIODevice& out, const ExportProgress& progress)
{
    if (const QString refusal = ThermalRefusal(layout, format); !refusal.isEmpty()) {
        Messages::Warning(refusal);
        return false;
    }
    CMonoPages pages(doc, layout, plan, format.dpi);
    // Pages written before a failure have already gone to out and are not taken back.
    if (const std::optional<QString> problem = WritePages(pages, layout, format, out, progress)) {
        Messages::Warning(QCoreApplication::translate("ThermalExport", "无法写出给标签打印机的数据：%1").arg(*problem));
        return false;
    }
    TellFailures(pages);
    return true;
}

bool ExportThermal(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan, const ThermalFormat& format,
                   const QString& path, const ExportProgress& progress)
{
    if (const QString refusal = ThermalRefusal(layout, format); !refusal.isEmpty()) {
        CannotWrite(path, refusal);
        return false;
    }
    if (const std::optional<QString> problem = OutputProblem(path)) {
        CannotWrite(path, *problem);
        return false;
    }
    KeepPageBuffersInHeap();
    CMonoPages pages(doc, layout, plan, format.dpi);
    COutputFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        CannotWrite(path, file.ErrorReason());
        return false;
    }
    if (const std::optional<QString> problem = WritePages(pages, layout, format, file, progress)) {
        // The file's own reason wins when the file failed; otherwise the text from WritePages is
        // kept, such as the one about memory.
        CannotWrite(path, file.Failed() ? file.ErrorReason() : *problem);
        return false;
    }
    // Commit can fail after every write has succeeded, so the tallies and the true result wait for
    // it.
    if (!file.Commit()) {
        CannotWrite(path, file.ErrorReason());
        return false;
    }
    TellFailures(pages);
    return true;
}
