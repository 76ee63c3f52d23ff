#pragma once

#include <cstdint>

struct LayoutSettings;

// Paper and label geometry in millimetres, as the page grid reads it.
struct GridSettings
{
    float m_idCx;
    float m_idOffCx;
    float m_idCy;
    float m_idOffCy;
    float m_pageCx;
    float m_nOffx;
    float m_pageCy;
    float m_nOffy;

    // The stored values, each with its default.
    [[nodiscard]] static GridSettings FromProfile();
    [[nodiscard]] static GridSettings FromLayout(const LayoutSettings& layout);
};

// How many label cells fit on one sheet.
struct PageGrid
{
    std::uint32_t cols = 0;
    std::uint32_t rows = 0;
    std::uint32_t perPage = 0;
};

// Cells are label plus gap, cut to whole millimetres; the last label needs
// no gap after it. All in single precision, quotients truncated toward zero.
// A cell under 1 mm, a negative quotient or one that is not a number gives 0.
[[nodiscard]] PageGrid ComputePageGrid(const GridSettings& settings);

// Sheets needed for labelCount labels: the remainder counts as one more
// sheet; none without labels or without slots.
[[nodiscard]] std::uint32_t ComputePageCount(std::int64_t labelCount, std::uint32_t perPage);
