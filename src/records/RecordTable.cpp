/*
 * Loads a table into one packed text buffer with offset lists and serves its cells by record and
 * column. Read and ReadPrefix both go through ReadUpTo, which gets UTF-8 text and hands it to
 * FromText; there the text is parsed, uneven rows are counted and the columns named. Cell and the
 * column naming both read through CellBytes. Rows include the header, records do not, and
 * m_firstRow is the difference between the two. Failures return nullptr, with the reason in the
 * report and as a warning.
 */
#include "records/RecordTable.h"

#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "records/RecordParser.h"
#include "records/RecordText.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

namespace {

void Tell(const QString& name, std::uint64_t count, std::uint64_t line, const QString& what)
{
    if (count > 0)
        Messages::Notice(QCoreApplication::translate("RecordTable", "“%1”中%2：%3 行，第一处在第 %4 行。")
                             .arg(name, what)
                             .arg(count)
                             .arg(line));
}

} // namespace

std::shared_ptr<const CRecordTable> CRecordTable::ReadPrefix(const QString& path, const RecordReadOptions& options,
                                                             std::uint64_t limit, Report* report)
{
    // Has to live until ReadUpTo returns; the report still carries what was found.
    const CSilentMessages silent;
    return ReadUpTo(path, options, limit, report);
}

std::shared_ptr<const CRecordTable> CRecordTable::Read(const QString& path, const RecordReadOptions& options,
                                                       Report* report)
{
    return ReadUpTo(path, options, 0, report);
}

std::shared_ptr<const CRecordTable> CRecordTable::ReadUpTo(const QString& path, const RecordReadOptions& options,
                                                           std::uint64_t limit, Report* report)
{
    Report local;
    // Results go to a local report when the caller gave none, so the code below needs no null
    // checks.
    Report& out = report ? *report : local;
    RecordText text = RecordText::Read(path, options.codePage, limit);
    const QString name = CEtikorDoc::DisplayName(path);
    if (!text.error.isEmpty()) {
        out.error = QCoreApplication::translate("RecordTable", "打开文件失败！“%1”：%2").arg(name, text.error);
        Messages::Warning(out.error);
        return nullptr;
    }
    // Only utf8 is moved out; the other members of text are still read below, even when FromText
    // returned nullptr.
    auto table = FromText(std::move(text.utf8), options, name, &out);
    out.codePage = text.codePage;
    out.convertedFrom = text.convertedFrom;
    out.cut = text.cut;
    return table;
}

std::shared_ptr<const CRecordTable> CRecordTable::FromText(std::string utf8, const RecordReadOptions& options,
                                                           const QString& name, Report* report)
{
    Report local;
    Report& out = report ? *report : local;
    // Offsets are 32-bit: the label files' limit of 4 GiB holds for the decoded text too.
    if (utf8.size() >= 0xFFFFFFFFull) {
        out.error = QCoreApplication::translate("RecordTable", "“%1”太大：解码后达到 4 GiB。").arg(name);
        Messages::Warning(out.error);
        return nullptr;
    }
    auto table = std::make_shared<CRecordTable>();
    try {
        // The guess must come before ParseRecords, which packs the cells and drops the separators
        // from utf8.
        table->m_separator = options.separator != 0 ? options.separator : GuessSeparator(utf8);
        RecordParse parse = ParseRecords(utf8, table->m_separator);
        table->m_text = std::move(utf8);
        table->m_cellEnds = std::move(parse.cellEnds);
        table->m_rowFirst = std::move(parse.rowFirst);
        table->m_rowLine = std::move(parse.rowLine);
        out.emptyRows = parse.emptyRows.count;
        out.nulRows = parse.nulRows.count;
        out.longCells = parse.longCells.count;
        out.unclosedQuotes = parse.unclosedQuote.count;
        Tell(name, parse.emptyRows.count, parse.emptyRows.firstLine,
             QCoreApplication::translate("RecordTable", "跳过了空行"));
        Tell(name, parse.nulRows.count, parse.nulRows.firstLine,
             QCoreApplication::translate("RecordTable", "含有空字符（NUL），已去掉"));
        Tell(name, parse.longCells.count, parse.longCells.firstLine,
             QCoreApplication::translate("RecordTable", "有单元格达到 1 MiB，已留空"));
        Tell(name, parse.unclosedQuote.count, parse.unclosedQuote.firstLine,
             QCoreApplication::translate("RecordTable", "引号未闭合，单元格读到了文件末尾"));
    } catch (const std::bad_alloc&) {
        out.error = QCoreApplication::translate("RecordTable", "内存不足！");
        Messages::Warning(out.error);
        return nullptr;
    }
    out.separator = table->m_separator;

    const std::int64_t rows = std::int64_t(table->m_rowLine.size());
    // Blank rows are already gone, so the header is the first row with text in it. A table without
    // rows has neither header nor records.
    table->m_firstRow = options.header && rows > 0 ? 1 : 0;
    table->m_records = rows - table->m_firstRow;
    const auto cellsOf = [&](std::int64_t row) {
        return std::int64_t(table->m_rowFirst[row + 1]) - std::int64_t(table->m_rowFirst[row]);
    };
    std::int64_t columns = rows > 0 ? cellsOf(0) : 0;
    // expected stays at the first row's count while columns grows to the widest row: with 3 cells
    // first, then rows of 2 and 5, one row is short, one is long and there are 5 columns.
    const std::int64_t expected = columns;
    RecordParse::Tally shortRows, longRows;
    for (std::int64_t row = table->m_firstRow; row < rows; ++row) {
        const std::int64_t cells = cellsOf(row);
        if (cells < expected)
            shortRows.Add(table->m_rowLine[row]);
        else if (cells > expected)
            longRows.Add(table->m_rowLine[row]);
        columns = std::max(columns, cells);
    }
    out.shortRows = shortRows.count;
    out.longRows = longRows.count;
    Tell(name, shortRows.count, shortRows.firstLine,
         QCoreApplication::translate("RecordTable", "有的行单元格比第一行少，缺的按空白读"));
    Tell(name, longRows.count, longRows.firstLine,
         QCoreApplication::translate("RecordTable", "有的行单元格比第一行多，多出的按位置成列"));

    for (int column = 0; column < columns; ++column) {
        QString columnName =
            table->m_firstRow == 1 ? QString::fromUtf8(table->CellBytes(-1, column)).trimmed() : QString();
        // The first column of a name keeps it; an empty or repeated name gives way to the column's
        // number and stays out of m_byName. A header of Name, Name and an empty cell becomes Name,
        // 2 and 3. Columns past the header's end read as empty and are numbered too.
        if (columnName.isEmpty() || table->m_byName.contains(columnName))
            columnName = QString::number(column + 1);
        else
            table->m_byName.insert(columnName, column);
        table->m_names.append(columnName);
    }
    if (table->m_firstRow == 1 && table->m_records == 0)
        Messages::Notice(QCoreApplication::translate("RecordTable", "“%1”只有表头，没有数据行。").arg(name));
    return table;
}

std::optional<int> CRecordTable::ColumnIndex(const QString& name) const
{
    const auto found = m_byName.constFind(name);
    if (found == m_byName.constEnd())
        return std::nullopt;
    return *found;
}

QByteArrayView CRecordTable::CellBytes(std::int64_t record, int column) const
{
    // Record -1 is the header when there is one. record itself is not checked; it must lie below
    // m_records.
    const std::int64_t row = record + m_firstRow;
    const std::uint32_t first = m_rowFirst[std::size_t(row)];
    const std::uint32_t cell = first + std::uint32_t(column);
    // A short row gives an empty view rather than the next row's cell. A negative column wraps in
    // cell above, but is turned away before cell is used.
    if (column < 0 || cell >= m_rowFirst[std::size_t(row) + 1])
        return {};
    // Each cell begins where the one before it ends, across rows too: ends 2, 2 and 5 over abcde
    // give ab, nothing and cde. The view points into m_text, so it must not outlive the table.
    const std::uint32_t begin = cell == 0 ? 0 : m_cellEnds[cell - 1];
    return QByteArrayView(m_text.data() + begin, qsizetype(m_cellEnds[cell] - begin));
}

QString CRecordTable::Cell(std::int64_t record, int column) const
{
    return QString::fromUtf8(CellBytes(record, column));
}

std::uint64_t CRecordTable::LineOf(std::int64_t record) const { return m_rowLine[std::size_t(record + m_firstRow)]; }

std::size_t CRecordTable::MemoryBytes() const
{
    // Capacities rather than sizes, times the 4 bytes of an offset; the column names are not
    // counted.
    return m_text.capacity() + (m_cellEnds.capacity() + m_rowFirst.capacity() + m_rowLine.capacity()) * 4;
}
