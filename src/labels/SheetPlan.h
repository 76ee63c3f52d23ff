#pragma once

#include <cstdint>
#include <optional>

// Which label each cell of the printed sheets carries. Cells are counted
// over all sheets in reading order (row by row, left to right). The first
// start − 1 cells stay empty, so a half-used sheet can be fed again; then
// each label fills copies cells in a row. Nothing is copied: the label of a
// cell is worked out when it is painted.
struct SheetPlan
{
    static constexpr int kMaxCopies = 999;

    std::int64_t start = 1; // the first cell that carries a label, from 1
    int copies = 1;         // cells per label, 1 to kMaxCopies

    [[nodiscard]] bool IsPlain() const { return start == 1 && copies == 1; }

    // The label in cell (from 0) of a document with labelCount labels:
    // nothing for the cells left empty before start, and nothing past the
    // last copy of the last label.
    [[nodiscard]] std::optional<std::int64_t> LabelAt(std::int64_t cell, std::int64_t labelCount) const;

    // The cells up to and including the last copy of the last label; 0
    // without labels.
    [[nodiscard]] std::int64_t UsedCells(std::int64_t labelCount) const;

    // Sheets needed with perPage cells each: a started sheet counts; none
    // without labels or without cells.
    [[nodiscard]] std::int64_t SheetsNeeded(std::int64_t labelCount, std::uint32_t perPage) const;
};
