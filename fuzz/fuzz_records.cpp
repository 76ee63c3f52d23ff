// The records table must hold exactly the rows and cells of a plain
// byte-by-byte reading of a spreadsheet's CSV: the same cells in each
// record (short records reading empty), the same column names, whatever
// the separator and header choice.
//
// The input's first byte chooses: bits 0-1 the separator (guessed, comma,
// semicolon, tab), bit 2 no header; the rest is the table's UTF-8 text.

#include "FuzzSupport.h"

#include "records/RecordParser.h"
#include "records/RecordTable.h"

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
    const auto table = CRecordTable::FromText(text, options, QStringLiteral("fuzz.csv"));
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
    return 0;
}
