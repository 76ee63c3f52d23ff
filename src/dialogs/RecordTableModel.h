#pragma once

#include "records/RecordTable.h"

#include <QAbstractTableModel>

#include <memory>

// The first records of a table as the dialog shows them, under the
// table's column names; the rows are numbered by the file's lines.
class CRecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 50;

    using QAbstractTableModel::QAbstractTableModel;

    // nullptr shows nothing.
    void SetTable(std::shared_ptr<const CRecordTable> table);
    [[nodiscard]] const CRecordTable* Table() const { return m_table.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const CRecordTable> m_table;
};
