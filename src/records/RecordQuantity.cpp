/*
 * Turns a quantity column into running label totals and finds the record behind a label number.
 * FromColumn walks the records once, reads each cell through WholeNumber and appends the total so
 * far to m_ends; At searches that list. An empty m_ends stands for one label a record, so without
 * a column nothing is stored per record. Unreadable cells are gathered into one notice, whereas
 * the first quantity that is too large ends the work.
 */
#include "records/RecordQuantity.h"

#include "core/MessageSink.h"
#include "records/RecordTable.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The cell's whole number, or nothing; digits only, spaces and a + allowed.
std::optional<std::int64_t> WholeNumber(QByteArrayView cell, bool& tooLarge)
{
    cell = cell.trimmed();
    if (!cell.empty() && cell.front() == '+')
        cell = cell.sliced(1);
    if (cell.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : cell) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit: value is below 10^12 before the next step, so it stays below
        // 10^13 and cannot overflow.
        if (value >= CRecordQuantity::kLimit) {
            tooLarge = true;
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::optional<CRecordQuantity> CRecordQuantity::FromColumn(const CRecordTable& table, std::optional<int> column,
                                                           QString* error)
{
    CRecordQuantity quantity;
    const std::int64_t records = table.RecordCount();
    if (!column) {
        quantity.m_labels = records;
        return quantity;
    }
    quantity.m_ends.reserve(std::size_t(records));
    std::uint64_t firstUnreadableLine = 0;
    std::int64_t total = 0;
    for (std::int64_t record = 0; record < records; ++record) {
        const QByteArrayView cell = table.CellBytes(record, *column);
        bool tooLarge = false;
        std::optional<std::int64_t> count = WholeNumber(cell, tooLarge);
        if (tooLarge) {
            // The cell's text goes in last, so a % sequence in it is not taken for a placeholder.
            const QString text = QCoreApplication::translate("RecordQuantity", "第 %1 行的份数“%2”太大：须小于 10^12。")
                                     .arg(table.LineOf(record))
                                     .arg(QString::fromUtf8(cell.trimmed()).left(40));
            Messages::Warning(text);
            if (error)
                *error = text;
            return std::nullopt;
        }
        if (!count) {
            if (quantity.m_unreadable++ == 0)
                firstUnreadableLine = table.LineOf(record);
            count = 1;
        }
        // 10^12 each over fewer than 2^32 records stays far below 2^63.
        total += *count;
        quantity.m_ends.push_back(total);
    }
    quantity.m_labels = total;
    if (quantity.m_unreadable > 0)
        Messages::Notice(
            QCoreApplication::translate("RecordQuantity",
                                        "份数列“%1”有 %2 条记录的份数为空或不是整数，各印 1 份；第一条在第 %3 行。")
                .arg(table.ColumnNames().at(*column))
                .arg(quantity.m_unreadable)
                .arg(firstUnreadableLine));
    return quantity;
}

CRecordQuantity::Place CRecordQuantity::At(std::int64_t label) const
{
    if (m_ends.empty())
        return Place{label, 0};
    // The first record whose running total passes the label.
    const auto it = std::upper_bound(m_ends.begin(), m_ends.end(), label);
    // Quantities 2, 0 and 3 give totals 2, 2 and 5. Label 2 passes over both totals of 2 and lands
    // on record 2, copy 0; a record that makes no labels is never found.
    const std::int64_t record = it - m_ends.begin();
    const std::int64_t before = record == 0 ? 0 : m_ends[std::size_t(record) - 1];
    return Place{record, label - before};
}
