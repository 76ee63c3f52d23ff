/*
 * Copies and validates the numbers that describe a sheet's layout. GeometryProblem returns the
 * first problem it meets, checking paper, label, count and then position.
 */
#include "sheets/StockSheet.h"

#include <QCoreApplication>

#include <cmath>

namespace {

bool Length(double value, bool zeroAllowed)
{
    return std::isfinite(value) && value <= StockSheet::kMaxLengthMm && (zeroAllowed ? value >= 0 : value > 0);
}

} // namespace

void StockSheet::CopyGeometry(const StockSheet& other)
{
    paperName = other.paperName;
    paperWidth = other.paperWidth;
    paperHeight = other.paperHeight;
    roll = other.roll;
    continuous = other.continuous;
    labelWidth = other.labelWidth;
    labelHeight = other.labelHeight;
    cornerRadius = other.cornerRadius;
    columns = other.columns;
    rows = other.rows;
    x0 = other.x0;
    y0 = other.y0;
    dx = other.dx;
    dy = other.dy;
    // The reason travels with the geometry: a sheet sharing a layout that cannot be used is
    // unusable too.
    unusableWhy = other.unusableWhy;
}

QString StockSheet::GeometryProblem() const
{
    // A roll has no sheet length to check.
    if (!Length(paperWidth, false) || !Length(paperHeight, roll))
        return QCoreApplication::translate("StockSheet", "纸张尺寸无效");
    if (!Length(labelWidth, false) || !Length(labelHeight, false) || !Length(cornerRadius, true))
        return QCoreApplication::translate("StockSheet", "标签尺寸无效");
    // Widened before multiplying: 100000 × 100000 would overflow an int. Counts that pass also
    // keep LabelsPerSheet within range.
    if (columns < 1 || rows < 1 || qint64(columns) * rows > kMaxCells)
        return QCoreApplication::translate("StockSheet", "标签数目无效（每张 1 至 %1 个）").arg(kMaxCells);
    // Offsets may be negative, hence fabs. The negated comparison also refuses NaN, for which
    // every <= is false.
    if (!(std::fabs(x0) <= kMaxLengthMm) || !(std::fabs(y0) <= kMaxLengthMm) || !Length(dx, true) || !Length(dy, true))
        return QCoreApplication::translate("StockSheet", "标签位置无效");
    return {};
}
