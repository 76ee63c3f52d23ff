/*
 * Presents a shared, read-only record table to Qt's views, answering each request straight from
 * the table and holding no cells of its own.
 */
#include "dialogs/RecordTableModel.h"

#include <algorithm>

void CRecordTableModel::SetTable(std::shared_ptr<const CRecordTable> table)
{
    // The swap stands between begin and end so that views drop their old indexes and ask for the
    // counts again.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int CRecordTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for a cell's children, and a flat table has none.
    if (parent.isValid() || !m_table)
        return 0;
    // Compared in 64 bits before narrowing: 3,000,000,000 records would not fit an int, but give
    // 50.
    return int(std::min<std::int64_t>(m_table->RecordCount(), kMaxRows));
}

int CRecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->ColumnCount();
}

QVariant CRecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    QString cell = m_table->Cell(index.row(), index.column());
    // A cell's line breaks would make its row tall; the tooltip keeps them.
    if (role == Qt::DisplayRole)
        cell.replace(QLatin1Char('\n'), QChar(0x21B5));
    return cell;
}

QVariant CRecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_table || role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_table->ColumnNames().value(section);
    return QString::number(m_table->LineOf(section));
}
