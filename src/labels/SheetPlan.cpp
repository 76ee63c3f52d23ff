#include "labels/SheetPlan.h"

#include <algorithm>
#include <limits>

std::optional<std::int64_t> SheetPlan::LabelAt(std::int64_t cell, std::int64_t labelCount) const
{
    const std::int64_t filled = cell - (std::max<std::int64_t>(start, 1) - 1);
    if (cell < 0 || filled < 0)
        return std::nullopt;
    const std::int64_t label = filled / std::max(copies, 1);
    if (label >= labelCount)
        return std::nullopt;
    return label;
}

std::int64_t SheetPlan::UsedCells(std::int64_t labelCount) const
{
    if (labelCount <= 0)
        return 0;
    std::int64_t cells = 0;
    // Beyond 2^63 cells nothing could be painted anyway; the count stops there.
    if (__builtin_mul_overflow(labelCount, std::int64_t(std::max(copies, 1)), &cells)
        || __builtin_add_overflow(cells, std::max<std::int64_t>(start, 1) - 1, &cells))
        return std::numeric_limits<std::int64_t>::max();
    return cells;
}

std::int64_t SheetPlan::SheetsNeeded(std::int64_t labelCount, std::uint32_t perPage) const
{
    if (perPage == 0)
        return 0;
    const std::int64_t cells = UsedCells(labelCount);
    return cells / perPage + (cells % perPage != 0 ? 1 : 0);
}
