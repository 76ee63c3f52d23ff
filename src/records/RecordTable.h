#pragma once

#include "records/RecordReadOptions.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A product list read from a spreadsheet's CSV: records (rows) of cells
// under named columns. It keeps the decoded UTF-8 text once and one offset
// per cell; a cell becomes a QString only when asked for, so a million
// records of six short cells take some 60 MB.
//
// Columns are named by the header row (when there is one); a column with
// an empty or repeated name, or one the header lacks, is named by its
// position from 1, as are all columns without a header. A record with
// fewer cells than there are columns reads empty cells for the rest.
class CRecordTable
{
public:
    // What reading came to, for the dialog and the commands; the user has
    // been told through the message path already.
    struct Report
    {
        QString error; // empty when the table was read
        char separator = ',';
        QByteArray codePage;
        QByteArray convertedFrom;
        std::uint64_t emptyRows = 0;
        std::uint64_t shortRows = 0; // fewer cells than the first row
        std::uint64_t longRows = 0;  // more: their extra cells are columns by position
        std::uint64_t nulRows = 0;
        std::uint64_t longCells = 0;
        std::uint64_t unclosedQuotes = 0;
        bool cut = false; // only the file's first part was read (ReadPrefix)
    };

    // Reads a file (or "-" and pipes, when the commands for scripts allow
    // streams); nullptr when it cannot be read at all.
    [[nodiscard]] static std::shared_ptr<const CRecordTable> Read(const QString& path,
                                                                  const RecordReadOptions& options = {},
                                                                  Report* report = nullptr);
    // The file's first lines, at most limit bytes of it, without a word to
    // the user (the caller shows the report): a preview that stays quick
    // on a big file.
    [[nodiscard]] static std::shared_ptr<const CRecordTable> ReadPrefix(const QString& path,
                                                                        const RecordReadOptions& options,
                                                                        std::uint64_t limit, Report* report);
    // UTF-8 text already decoded; name is what messages call it.
    [[nodiscard]] static std::shared_ptr<const CRecordTable> FromText(std::string utf8,
                                                                      const RecordReadOptions& options,
                                                                      const QString& name, Report* report = nullptr);

    [[nodiscard]] std::int64_t RecordCount() const { return m_records; }
    [[nodiscard]] int ColumnCount() const { return int(m_names.size()); }
    [[nodiscard]] const QStringList& ColumnNames() const { return m_names; }
    // A column by its name; nothing when no column has it.
    [[nodiscard]] std::optional<int> ColumnIndex(const QString& name) const;

    // Cells of record (from 0) and column (from 0); empty past the record's last cell.
    [[nodiscard]] QByteArrayView CellBytes(std::int64_t record, int column) const;
    [[nodiscard]] QString Cell(std::int64_t record, int column) const;
    // The line of the file the record begins on, from 1, for messages.
    [[nodiscard]] std::uint64_t LineOf(std::int64_t record) const;

    [[nodiscard]] char Separator() const { return m_separator; }
    [[nodiscard]] std::size_t MemoryBytes() const;

    // Public for std::make_shared; use Read or FromText.
    CRecordTable() = default;

private:
    [[nodiscard]] static std::shared_ptr<const CRecordTable> ReadUpTo(const QString& path,
                                                                      const RecordReadOptions& options,
                                                                      std::uint64_t limit, Report* report);

    std::string m_text;
    std::vector<std::uint32_t> m_cellEnds;
    std::vector<std::uint32_t> m_rowFirst;
    std::vector<std::uint32_t> m_rowLine;
    std::int64_t m_firstRow = 0; // 1 when row 0 is the header
    std::int64_t m_records = 0;
    QStringList m_names;
    QHash<QString, int> m_byName;
    char m_separator = ',';
};
