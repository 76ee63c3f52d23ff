#include "sheets/SheetFit.h"

#include "settings/LayoutSettings.h"
#include "sheets/StockSheet.h"

#include <cmath>
#include <limits>

namespace {

// Inside the tolerance with room for the float sums of whoever checks.
constexpr double kReach = SheetFit::kToleranceMm - 0.01;

// One direction of the sheet: across (columns) or down (rows).
struct Axis
{
    double paper;
    double first; // the first label's corner
    double pitch;
    double label;
    int count;
};

struct AxisFit
{
    float offset;
    float label;
    float gap;
};

// Cells along one direction by the page grid's own rule.
std::uint32_t CellsAlong(const AxisFit& fit, float paper)
{
    const GridSettings settings{fit.label, fit.gap, 1, 0, paper, fit.offset, 1, 0};
    return ComputePageGrid(settings).cols;
}

// Whether the corners of the first and last cells, placed as the painter
// places them, lie where the sheet has them.
bool CornersHold(const AxisFit& fit, const Axis& axis)
{
    const double pitch = double(fit.label) + double(fit.gap);
    const double last = axis.count - 1;
    return std::fabs(double(fit.offset) - axis.first) <= kReach
        && std::fabs(double(fit.offset) + last * pitch - (axis.first + last * axis.pitch)) <= kReach;
}

bool Holds(const AxisFit& fit, const Axis& axis)
{
    return CellsAlong(fit, float(axis.paper)) == std::uint32_t(axis.count) && CornersHold(fit, axis);
}

// How far the lengths moved; a single label's gap leads nowhere, so moving it is free.
double Cost(const AxisFit& fit, const Axis& axis, double gap)
{
    const double gapMove = axis.count == 1 ? 0 : std::fabs(fit.gap - gap);
    return std::fabs(fit.offset - axis.first) + std::fabs(fit.label - axis.label) + gapMove;
}

// The label length, from those that keep the pitch, nearest the sheet's
// that gives the count: the room grows as the label shrinks into the gap.
std::optional<AxisFit> LabelFor(float offset, double pitch, const Axis& axis, double minGap)
{
    const double cell = std::floor(pitch);
    if (cell < 1)
        return std::nullopt;
    const double room = pitch + axis.paper - offset; // less the label
    // count cells need room - label >= count * cell > room - label - cell.
    const double most = room - axis.count * cell;
    const double least = room - (axis.count + 1) * cell;
    double label = std::min(axis.label, std::min(most, pitch - minGap));
    if (label <= least)
        label = least + 0.001;
    if (label <= 0 || label > most || pitch - label < minGap - 1e-9 || label > StockSheet::kMaxLengthMm)
        return std::nullopt;
    // Float rounding can put an edge value a step off: try it and its neighbours.
    for (const double nudge : {0.0, -0.0005, 0.0005, -0.002, 0.002}) {
        const float l = float(label + nudge);
        const AxisFit fit{offset, l, float(pitch - double(l))};
        if (fit.label > 0 && Holds(fit, axis))
            return fit;
    }
    return std::nullopt;
}

std::optional<AxisFit> Search(const Axis& axis, double gap, double minGap);

std::optional<AxisFit> FitAxis(const Axis& axis, bool& adjusted, bool& overlapping)
{
    // One label has no pitch to keep, only a gap to choose.
    const double gap = axis.count == 1 ? std::max(0.0, axis.pitch - axis.label) : axis.pitch - axis.label;
    const AxisFit plain{float(axis.first), float(axis.label), float(gap)};
    if (Holds(plain, axis))
        return plain;
    adjusted = true;
    if (std::optional<AxisFit> fit = Search(axis, gap, std::min(0.0, gap)))
        return fit;
    // Only a label longer than its pitch leaves less room: when the far
    // margin holds more than a whole cell, or the pitch loses much to the
    // cut, the labels overlap on paper as Etikor counts them.
    overlapping = true;
    return Search(axis, gap, -std::numeric_limits<double>::infinity());
}

// The fit nearest the sheet's own lengths with gaps of at least minGap.
std::optional<AxisFit> Search(const Axis& axis, double gap, double minGap)
{
    std::optional<AxisFit> best;
    double bestCost = std::numeric_limits<double>::infinity();
    const auto consider = [&](const std::optional<AxisFit>& fit) {
        if (fit && Cost(*fit, axis, gap) < bestCost) {
            bestCost = Cost(*fit, axis, gap);
            best = fit;
        }
    };
    if (axis.count == 1) {
        // One label has no pitch to keep: any cell from the label up will
        // do, the smallest first.
        consider(LabelFor(float(axis.first), axis.label + gap, axis, minGap));
        for (double cell = std::floor(axis.label + gap); bestCost > 0 && cell <= axis.paper + axis.label + 1; ++cell)
            consider(LabelFor(float(axis.first), cell + 0.5, axis, minGap));
        return best;
    }
    constexpr int kSteps = 9;
    for (int i = -kSteps; i <= kSteps; ++i) {
        const double offset = axis.first + kReach * i / kSteps;
        // The last corner allows the pitch to move by what the first leaves.
        const double span = axis.count - 1;
        const double low = (-kReach - (offset - axis.first)) / span;
        const double high = (kReach - (offset - axis.first)) / span;
        for (int j = 0; j <= 2 * kSteps; ++j)
            consider(LabelFor(float(offset), axis.pitch + low + (high - low) * j / (2 * kSteps), axis, minGap));
    }
    return best;
}

} // namespace

GridSettings SheetFit::Grid() const
{
    return GridSettings{m_idCx, m_idOffCx, m_idCy, m_idOffCy, m_pageCx, m_nOffx, m_pageCy, m_nOffy};
}

void SheetFit::ApplyTo(LayoutSettings& layout) const
{
    layout.m_pageCx = m_pageCx;
    layout.m_pageCy = m_pageCy;
    layout.m_nOffx = m_nOffx;
    layout.m_nOffy = m_nOffy;
    layout.m_idCx = m_idCx;
    layout.m_idCy = m_idCy;
    layout.m_idOffCx = m_idOffCx;
    layout.m_idOffCy = m_idOffCy;
}

std::optional<SheetFit> FitSheet(const StockSheet& sheet)
{
    if (!sheet.Usable() || !sheet.GeometryProblem().isEmpty())
        return std::nullopt;
    SheetFit fit;
    const std::optional<AxisFit> across = FitAxis(
        Axis{sheet.paperWidth, sheet.x0, sheet.dx, sheet.labelWidth, sheet.columns}, fit.adjusted, fit.overlapping);
    const std::optional<AxisFit> down = FitAxis(
        Axis{sheet.paperHeight, sheet.y0, sheet.dy, sheet.labelHeight, sheet.rows}, fit.adjusted, fit.overlapping);
    if (!across || !down)
        return std::nullopt;
    fit.m_pageCx = float(sheet.paperWidth);
    fit.m_pageCy = float(sheet.paperHeight);
    fit.m_nOffx = across->offset;
    fit.m_nOffy = down->offset;
    fit.m_idCx = across->label;
    fit.m_idCy = down->label;
    fit.m_idOffCx = across->gap;
    fit.m_idOffCy = down->gap;
    return fit;
}
