// Random bytes into both sheet readers (gLabels templates and paper sizes,
// Etikor's own sheet file). Every sheet that comes back must hold to the
// limits checked here on their own, an own line must read back as written
// (a roll one row a page),
// and a fit must give the page grid the sheet's columns and rows with every
// corner within the tolerance.

#include "FuzzSupport.h"
#include "labels/PageGrid.h"
#include "sheets/EtikorSheetFile.h"
#include "sheets/GlabelsReader.h"
#include "sheets/SheetFit.h"

#include <cmath>

namespace {

bool SaneLength(double mm, bool zeroAllowed)
{
    return std::isfinite(mm) && mm <= 10000 && (zeroAllowed ? mm >= 0 : mm > 0);
}

// The limits, written out again rather than asked of StockSheet.
void CheckSheet(const StockSheet& s)
{
    FUZZ_CHECK(!s.maker.isEmpty() && !s.part.isEmpty());
    if (!s.equivalentOf.isEmpty())
        return; // its geometry comes from the part it names
    FUZZ_CHECK(SaneLength(s.paperWidth, false) && SaneLength(s.paperHeight, s.roll));
    FUZZ_CHECK(SaneLength(s.labelWidth, false) && SaneLength(s.labelHeight, false));
    FUZZ_CHECK(SaneLength(s.cornerRadius, true) && SaneLength(s.dx, true) && SaneLength(s.dy, true));
    FUZZ_CHECK(std::isfinite(s.x0) && std::isfinite(s.y0));
    FUZZ_CHECK(s.columns >= 1 && s.rows >= 1 && std::int64_t(s.columns) * s.rows <= 10000);
    FUZZ_CHECK(s.Usable() || !s.unusableWhy.trimmed().isEmpty());

    const std::optional<SheetFit> fit = FitSheet(s);
    if (!fit)
        return;
    FUZZ_CHECK(s.Usable());
    const PageGrid grid = ComputePageGrid(fit->Grid());
    FUZZ_CHECK(grid.cols == std::uint32_t(s.columns) && grid.rows == std::uint32_t(s.rows));
    FUZZ_CHECK(fit->m_pageCx == float(s.paperWidth) && fit->m_pageCy == float(s.paperHeight));
    const double pitchX = double(fit->m_idCx) + fit->m_idOffCx;
    const double pitchY = double(fit->m_idCy) + fit->m_idOffCy;
    for (const int c : {0, s.columns - 1})
        FUZZ_CHECK(std::fabs(fit->m_nOffx + c * pitchX - (s.x0 + c * s.dx)) <= SheetFit::kToleranceMm);
    for (const int r : {0, s.rows - 1})
        FUZZ_CHECK(std::fabs(fit->m_nOffy + r * pitchY - (s.y0 + r * s.dy)) <= SheetFit::kToleranceMm);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString source = QStringLiteral("fuzz");

    PaperSizes papers = GlabelsReader::BuiltInPaperSizes();
    QString problem;
    if (GlabelsReader::ReadPaperSizes(bytes, papers, problem)) {
        for (const PaperSize& paper : std::as_const(papers))
            FUZZ_CHECK(SaneLength(paper.width, false) && SaneLength(paper.height, false));
    } else {
        FUZZ_CHECK(!problem.isEmpty());
    }
    (void)GlabelsReader::Kind(bytes);

    const SheetFileResult templates = GlabelsReader::ReadTemplates(bytes, papers, source);
    FUZZ_CHECK(templates.Clean() || !templates.problem.isEmpty());
    FUZZ_CHECK(templates.skipped == 0 || !templates.Clean());
    for (const StockSheet& sheet : templates.sheets)
        CheckSheet(sheet);

    const SheetFileResult own = EtikorSheetFile::Read(bytes, source);
    FUZZ_CHECK(own.skipped == 0 || !own.Clean());
    for (const StockSheet& sheet : own.sheets) {
        CheckSheet(sheet);
        // A roll is one row a page, as long as its first label reaches; a
        // continuous roll's pitch is its label.
        FUZZ_CHECK(!sheet.continuous || sheet.roll);
        if (sheet.roll) {
            FUZZ_CHECK(sheet.rows == 1 && sheet.paperHeight == sheet.y0 + sheet.labelHeight);
            FUZZ_CHECK(!sheet.continuous || sheet.dy == sheet.labelHeight);
        }
        // What Etikor writes, it reads back the same.
        const QString line = EtikorSheetFile::FormatLine(sheet);
        QString why;
        const std::optional<StockSheet> again = EtikorSheetFile::ReadLine(line, why);
        FUZZ_CHECK(again);
        FUZZ_CHECK(EtikorSheetFile::FormatLine(*again) == line);
    }
    return 0;
}
