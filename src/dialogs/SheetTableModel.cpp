/*
 * Serves the library's sheets to a view as a flat table. The constructor collects pointers to them
 * and sorts once; SetSearch then refills m_shown from m_all, and the row functions and data() read
 * m_shown alone. Since a search renumbers the rows, a caller that wants to keep its choice holds
 * the sheet's pointer and asks RowOf for its new row.
 */
#include "dialogs/SheetTableModel.h"

#include "sheets/SheetLibrary.h"
#include "sheets/SheetListing.h"

#include <QBrush>
#include <QPalette>

CSheetTableModel::CSheetTableModel(const CSheetLibrary& library, QObject* parent) : QAbstractTableModel(parent)
{
    m_all.reserve(library.Sheets().size());
    for (const StockSheet& sheet : library.Sheets())
        m_all.append(&sheet);
    SheetListing::SortByName(m_all);
    m_shown = m_all;
}

void CSheetTableModel::SetSearch(const QString& text, const SheetFilter& filter)
{
    const CSheetQuery query(text);
    // The reset must bracket the change of m_shown: indexes a view held before it no longer apply.
    // m_all is walked in order, so the result stays sorted without another sort.
    beginResetModel();
    m_shown.clear();
    for (const StockSheet* sheet : std::as_const(m_all)) {
        if (filter.Passes(*sheet) && query.Matches(*sheet))
            m_shown.append(sheet);
    }
    endResetModel();
}

const StockSheet* CSheetTableModel::Sheet(int row) const
{
    // A row out of range gives nullptr, which data() relies on: an invalid index has row -1.
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : nullptr;
}

int CSheetTableModel::RowOf(const StockSheet* sheet) const { return int(m_shown.indexOf(sheet)); }

// 0 under a valid parent: the rows of a table have no children.
int CSheetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int CSheetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CSheetTableModel::data(const QModelIndex& index, int role) const
{
    const StockSheet* sheet = Sheet(index.row());
    if (!sheet)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Maker:
            return sheet->maker;
        case Part:
            return sheet->part;
        case Size:
            return SheetListing::SizeText(*sheet);
        case Labels:
            return tr("%1（%2×%3）").arg(sheet->LabelsPerSheet()).arg(sheet->columns).arg(sheet->rows);
        case Paper:
            return SheetListing::PaperText(*sheet);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // For an unusable sheet the reason takes the place of the description.
        if (!sheet->Usable())
            return tr("不可用：") + sheet->unusableWhy;
        return sheet->description.isEmpty() ? QVariant() : QVariant(sheet->description);
    case Qt::ForegroundRole:
        if (!sheet->Usable())
            return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        // An empty value leaves the colour to the view.
        return {};
    default:
        return {};
    }
}

QVariant CSheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Maker:
        return tr("厂家");
    case Part:
        return tr("型号");
    case Size:
        return tr("标签尺寸");
    case Labels:
        return tr("每张标签数（列×行）");
    case Paper:
        return tr("纸张");
    default:
        return {};
    }
}
