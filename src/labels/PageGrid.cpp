#include "labels/PageGrid.h"

#include "settings/LayoutSettings.h"

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero into [0, UINT32_MAX]; NaN gives 0.
std::uint32_t TruncateToCount(float value)
{
    if (!(value >= 1.0f))
        return 0;
    if (value >= 4294967296.0f)
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(value);
}

std::uint32_t CellsAlong(float label, float gap, float paper, float offset)
{
    // The cell is cut to whole millimetres before it divides.
    const float cellSum = label + gap;
    if (!(cellSum >= 1.0f))
        return 0;
    const float cell = cellSum >= 2147483648.0f ? 2147483648.0f : float(std::int32_t(cellSum));
    const float room = gap + (paper - offset);
    return TruncateToCount(room / cell);
}

} // namespace

GridSettings GridSettings::FromProfile()
{
    return GridSettings{
        ReadLayoutFloat(LayoutKeys::kIdCx),   ReadLayoutFloat(LayoutKeys::kIdOffCx),
        ReadLayoutFloat(LayoutKeys::kIdCy),   ReadLayoutFloat(LayoutKeys::kIdOffCy),
        ReadLayoutFloat(LayoutKeys::kPageCx), ReadLayoutFloat(LayoutKeys::kOffx),
        ReadLayoutFloat(LayoutKeys::kPageCy), ReadLayoutFloat(LayoutKeys::kOffy),
    };
}

GridSettings GridSettings::FromLayout(const LayoutSettings& l)
{
    return GridSettings{l.m_idCx, l.m_idOffCx, l.m_idCy, l.m_idOffCy, l.m_pageCx, l.m_nOffx, l.m_pageCy, l.m_nOffy};
}

PageGrid ComputePageGrid(const GridSettings& s)
{
    PageGrid grid;
    grid.cols = CellsAlong(s.m_idCx, s.m_idOffCx, s.m_pageCx, s.m_nOffx);
    grid.rows = CellsAlong(s.m_idCy, s.m_idOffCy, s.m_pageCy, s.m_nOffy);
    // Saturate rather than wrap: absurd settings must not yield a small slot count.
    const std::uint64_t product = std::uint64_t(grid.cols) * grid.rows;
    grid.perPage = product > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                       : std::uint32_t(product);
    return grid;
}

std::uint32_t ComputePageCount(std::int64_t labelCount, std::uint32_t perPage)
{
    if (perPage == 0 || labelCount <= 0)
        return 0;
    // Quotient and remainder: labelCount + perPage - 1 could pass the int64 range.
    const std::int64_t pages = labelCount / std::int64_t(perPage) + (labelCount % std::int64_t(perPage) != 0);
    return pages > std::int64_t(std::numeric_limits<std::uint32_t>::max()) ? std::numeric_limits<std::uint32_t>::max()
                                                                           : std::uint32_t(pages);
}
