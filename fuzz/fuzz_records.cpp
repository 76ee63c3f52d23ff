// The records table must hold exactly the rows and cells of a plain
// byte-by-byte reading of a spreadsheet's CSV: the same cells in each
// record (short records reading empty), the same column names, whatever
// the separator and header choice.
//
// The input's first byte chooses: bits 0-1 the separator (guessed, comma,
// semicolon, tab), bit 2 no header; the rest is the table's UTF-8 text.
// With bit 3 set the text is also written to a file and read as the
// dialog's preview reads it (CRecordTable::ReadPrefix, a limit of
// 1 + 7 × bits 4-7 bytes): the same rows as the text's whole lines within
// the limit.

#include "FuzzSupport.h"

#include "records/RecordParser.h"
#include "records/RecordTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::vector<Row> Reference(const std::string& s, char sep)
{
    std::vector<Row> rows;
    Row row;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        std::string cell;
        if (s[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n)
                    break;
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') {
                    ++i;
                    continue;
                }
                if (s[i] != '\0')
                    cell += s[i];
                ++i;
            }
        }
        while (i < n && s[i] != sep && s[i] != '\r' && s[i] != '\n') {
            if (s[i] != '\0')
                cell += s[i];
            ++i;
        }
        if (cell.size() >= RecordParse::kMaxCellBytes)
            cell.clear();
        row.push_back(cell);
        if (i < n && s[i] == sep) {
            ++i;
            if (i < n)
                continue;
            row.push_back(std::string()); // a separator at the very end leaves one more, empty
        }
        if (i < n && s[i] == '\r')
            ++i;
        if (i < n && s[i] == '\n')
            ++i;
        bool any = false;
        for (const std::string& c : row)
            any = any || !c.empty();
        if (any)
            rows.push_back(row);
        row.clear();
    }
    return rows;
}

// The table read must hold exactly Reference's rows of text.
void CheckTable(const std::shared_ptr<const CRecordTable>& table, const std::string& text,
                const RecordReadOptions& options)
{
    FUZZ_CHECK(table);
    const char sep = table->Separator();
    FUZZ_CHECK(sep == ',' || sep == ';' || sep == '\t');
    FUZZ_CHECK(options.separator == 0 || sep == options.separator);

    const std::vector<Row> rows = Reference(text, sep);
    const std::size_t first = options.header && !rows.empty() ? 1 : 0;
    std::size_t columns = 0;
    for (const Row& row : rows)
        columns = std::max(columns, row.size());
    FUZZ_CHECK(table->RecordCount() == std::int64_t(rows.size() - first));
    FUZZ_CHECK(table->ColumnCount() == int(columns));
    for (std::size_t r = first; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string expected = c < rows[r].size() ? rows[r][c] : std::string();
            const QByteArrayView got = table->CellBytes(std::int64_t(r - first), int(c));
            FUZZ_CHECK(std::string(got.data(), std::size_t(got.size())) == expected);
        }
    }
    // Names: the header's, trimmed, unless empty or taken; else the position.
    std::set<QString> taken;
    for (std::size_t c = 0; c < columns; ++c) {
        QString name = first == 1 && c < rows[0].size() ? QString::fromStdString(rows[0][c]).trimmed() : QString();
        if (name.isEmpty() || taken.count(name))
            name = QString::number(c + 1);
        else
            taken.insert(name);
        FUZZ_CHECK(table->ColumnNames().at(int(c)) == name);
    }
}

// A byte-order mark makes the file reader convert or skip: the prefix check
// compares plain bytes only.
bool StartsWithByteOrderMark(const std::string& text)
{
    return text.rfind("\xEF\xBB\xBF", 0) == 0 || text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0
        || text.rfind(std::string("\0\0\xFE\xFF", 4), 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separators[] = {0, ',', ';', '\t'};
    RecordReadOptions options;
    options.separator = separators[data[0] & 3];
    options.header = (data[0] & 4) == 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckTable(CRecordTable::FromText(text, options, QStringLiteral("fuzz.csv")), text, options);

    // A preview of the same text as a file: the whole lines within the
    // limit the first byte's high bits give, read as the same rows.
    // An empty file is refused as label files are.
    if ((data[0] & 8) == 0 || text.empty() || StartsWithByteOrderMark(text))
        return 0;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.csv"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(text.data(), qint64(text.size())) == qint64(text.size()));
    file.close();
    const std::uint64_t limit = 1 + (data[0] >> 4) * 7;
    options.codePage = QByteArrayLiteral("UTF-8");
    CRecordTable::Report report;
    const auto prefix = CRecordTable::ReadPrefix(path, options, limit, &report);
    std::string expected = text;
    FUZZ_CHECK(report.cut == (text.size() > limit));
    if (report.cut) {
        expected.resize(limit);
        const std::size_t lf = expected.rfind('\n');
        expected.resize(lf == std::string::npos ? 0 : lf + 1);
    }
    CheckTable(prefix, expected, options);
    return 0;
}
