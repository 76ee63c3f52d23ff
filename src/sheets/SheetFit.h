#pragma once

#include "labels/PageGrid.h"

#include <optional>

struct LayoutSettings;
struct StockSheet;

// A stock sheet as the layout's eight lengths (millimetres, as stored).
// Etikor's page grid counts cells cut to whole millimetres, so the sheet's
// own pitch and margins can give a column or row more or fewer; the fit
// then moves gaps, label sizes and offsets as little as it can until the
// grid has the sheet's columns and rows, with every label's corner within
// kToleranceMm of where the sheet has it. The paper stays the sheet's.
struct SheetFit
{
    static constexpr double kToleranceMm = 0.1;

    float m_pageCx = 0;
    float m_pageCy = 0;
    float m_nOffx = 0;
    float m_nOffy = 0;
    float m_idCx = 0;
    float m_idCy = 0;
    float m_idOffCx = 0;
    float m_idOffCy = 0;
    bool adjusted = false; // the sheet's own numbers would not have given its grid
    // A label had to be made longer than its pitch (a negative gap) to give
    // the grid: cells are placed right, their outlines on screen overlap.
    bool overlapping = false;

    [[nodiscard]] GridSettings Grid() const;
    // Puts the eight lengths into the layout, leaving the rest of it alone.
    void ApplyTo(LayoutSettings& layout) const;
};

// Nothing when the sheet is unusable or no lengths near its own give its grid.
[[nodiscard]] std::optional<SheetFit> FitSheet(const StockSheet& sheet);
