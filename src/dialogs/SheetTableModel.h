#pragma once

#include "sheets/SheetQuery.h"

#include <QAbstractTableModel>
#include <QList>

class CSheetLibrary;
struct StockSheet;

// The picker's list: the library's sheets the search and the filter keep,
// sorted by maker and part. It points into the library, which must outlive
// it; a search only filters the sorted list, so typing stays quick over the
// whole database. Sheets that cannot be laid out are listed greyed, their
// reason in the tooltip.
class CSheetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Maker, Part, Size, Labels, Paper, ColumnCount };

    explicit CSheetTableModel(const CSheetLibrary& library, QObject* parent = nullptr);

    // Keeps the sheets the text finds that pass the filter.
    void SetSearch(const QString& text, const SheetFilter& filter);

    [[nodiscard]] const StockSheet* Sheet(int row) const;
    // The row of the sheet, -1 when it is not listed.
    [[nodiscard]] int RowOf(const StockSheet* sheet) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<const StockSheet*> m_all; // sorted once
    QList<const StockSheet*> m_shown;
};
