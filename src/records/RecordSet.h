#pragma once

#include "labels/LabelRecords.h"
#include "records/RecordQuantity.h"
#include "records/RecordTable.h"

#include <memory>

// A records document's records: the table and the labels each record
// makes. Shared, read-only, by the document and every painter.
class CRecordSet final : public CLabelRecords
{
public:
    CRecordSet(std::shared_ptr<const CRecordTable> table, CRecordQuantity quantity)
        : m_table(std::move(table)), m_quantity(std::move(quantity))
    {
    }

    [[nodiscard]] std::int64_t LabelCount() const override { return m_quantity.LabelCount(); }
    [[nodiscard]] const CRecordTable& Table() const { return *m_table; }
    [[nodiscard]] const CRecordQuantity& Quantity() const { return m_quantity; }

private:
    std::shared_ptr<const CRecordTable> m_table;
    CRecordQuantity m_quantity;
};
