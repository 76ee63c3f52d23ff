#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class CRecordTable;

// How many labels each record makes, from a quantity column (份数): a
// whole number, 0 for none; an empty cell or one that is not a whole
// number makes one label (counted and told); 10^12 or more is refused with
// the line. Without a column every record makes one. Labels are numbered
// over all records in order; the record of a label is found by a binary
// search over the running totals, never a list per label.
class CRecordQuantity
{
public:
    static constexpr std::int64_t kLimit = 1000000000000; // 10^12, refused

    CRecordQuantity() = default;

    // column: nothing for one label a record. Refusals are told through the
    // message path and given in error.
    [[nodiscard]] static std::optional<CRecordQuantity> FromColumn(const CRecordTable& table, std::optional<int> column,
                                                                   QString* error = nullptr);

    [[nodiscard]] std::int64_t LabelCount() const { return m_labels; }

    struct Place
    {
        std::int64_t record = 0;
        std::int64_t copy = 0; // from 0
    };
    // label from 0 to LabelCount() − 1.
    [[nodiscard]] Place At(std::int64_t label) const;

    // Records whose quantity was empty or not a whole number.
    [[nodiscard]] std::uint64_t Unreadable() const { return m_unreadable; }

private:
    std::vector<std::int64_t> m_ends; // labels up to and including each record; empty: one each
    std::int64_t m_labels = 0;
    std::uint64_t m_unreadable = 0;
};
