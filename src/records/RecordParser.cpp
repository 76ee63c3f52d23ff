/*
 * Splits table text into cells inside its own buffer and guesses which separator a text uses. Run
 * calls ReadRow until the text is used up; ReadRow calls ReadCell for each cell and EndLine for
 * the line break. m_read walks the source and m_write the packed result; no step writes more bytes
 * than it reads, so m_write never passes m_read and unread text is not overwritten. GuessSeparator
 * needs the original text, so it has to run before ParseRecords.
 */
#include "records/RecordParser.h"

#include <algorithm>
#include <array>

namespace {

// What a byte is to an unquoted cell: plain, or one the loop must look at.
enum : unsigned char { kPlain, kStop, kNul };

// Classifies all 256 byte values up front, so that ReadCell needs one lookup a byte. The cast to
// unsigned matters where char is signed: a negative index would fall outside the table.
std::array<unsigned char, 256> StopTable(char separator)
{
    std::array<unsigned char, 256> table{};
    table[static_cast<unsigned char>(separator)] = kStop;
    table['\r'] = kStop;
    table['\n'] = kStop;
    table[0] = kNul;
    return table;
}

class Parser
{
public:
    Parser(std::string& text, char separator) : m_text(text), m_separator(separator), m_stops(StopTable(separator)) { }

    RecordParse Run()
    {
        const std::size_t size = m_text.size();
        while (m_read < size)
            ReadRow();
        // The extra entry closes the last row, so any row's cell count is rowFirst[r+1] -
        // rowFirst[r] without a special case.
        m_out.rowFirst.push_back(std::uint32_t(m_out.cellEnds.size()));
        // The buffer may be resized only now; ReadCell and ReadQuoted work through pointers into
        // it.
        m_text.resize(m_write);
        m_text.shrink_to_fit();
        m_out.cellEnds.shrink_to_fit();
        m_out.rowFirst.shrink_to_fit();
        m_out.rowLine.shrink_to_fit();
        return std::move(m_out);
    }

private:
    void ReadRow()
    {
        // Kept from the start of the row, since a line break inside a quoted cell advances m_line.
        const std::uint64_t line = m_line;
        const std::size_t firstCell = m_out.cellEnds.size();
        const std::size_t rowStart = m_write;
        m_rowHadNul = false;
        for (;;) {
            const bool more = ReadCell(line);
            if (!more)
                break;
        }
        if (m_rowHadNul)
            m_out.nulRows.Add(line);
        EndLine();
        // The row left m_write where it was, so removing its cell ends leaves no trace of it in
        // the output.
        if (m_write == rowStart) {
            // No text in any cell: a blank line, or one of separators only.
            m_out.cellEnds.resize(firstCell);
            m_out.emptyRows.Add(line);
            return;
        }
        m_out.rowFirst.push_back(std::uint32_t(firstCell));
        m_out.rowLine.push_back(std::uint32_t(std::min<std::uint64_t>(line, UINT32_MAX)));
    }

    // Reads one cell; true when a separator follows it.
    bool ReadCell(std::uint64_t line)
    {
        char* const data = m_text.data();
        const std::size_t size = m_text.size();
        const std::size_t cellStart = m_write;
        // Only a quote as the cell's first byte opens quoting; in ab"c" the quotes are kept as
        // text.
        if (m_read < size && data[m_read] == '"')
            ReadQuoted(line);
        // Plain text, or what follows a closing quote.
        while (m_read < size) {
            const unsigned char c = static_cast<unsigned char>(data[m_read]);
            const unsigned char kind = m_stops[c];
            if (kind == kPlain) {
                data[m_write++] = char(c);
                ++m_read;
            } else if (kind == kNul) {
                m_rowHadNul = true;
                ++m_read;
            } else {
                break;
            }
        }
        // Moving m_write back discards the bytes already packed. The cell keeps its entry with no
        // length, so later cells stay in their columns.
        if (m_write - cellStart >= RecordParse::kMaxCellBytes) {
            m_write = cellStart;
            m_out.longCells.Add(line);
        }
        m_out.cellEnds.push_back(std::uint32_t(m_write));
        // A separator at the very end of the text still promises a cell: "a," is read as two
        // cells, the second empty.
        if (m_read < size && data[m_read] == m_separator) {
            ++m_read;
            return true;
        }
        return false;
    }

    void ReadQuoted(std::uint64_t line)
    {
        char* const data = m_text.data();
        const std::size_t size = m_text.size();
        ++m_read;
        while (m_read < size) {
            const char c = data[m_read];
            if (c == '"') {
                if (m_read + 1 < size && data[m_read + 1] == '"') {
                    data[m_write++] = '"';
                    m_read += 2;
                    continue;
                }
                ++m_read;
                return;
            }
            ++m_read;
            if (c == '\0') {
                m_rowHadNul = true;
                continue;
            }
            if (c == '\r' && m_read < size && data[m_read] == '\n')
                continue; // CR LF in a cell is its line break, kept as LF
            // Only the line number changes here; the break itself is cell text. For CR LF the CR
            // was skipped above, so the pair counts once.
            if (c == '\n' || c == '\r')
                ++m_line;
            data[m_write++] = c;
        }
        m_out.unclosedQuote.Add(line);
    }

    void EndLine()
    {
        const char* const data = m_text.data();
        const std::size_t size = m_text.size();
        if (m_read >= size)
            return;
        if (data[m_read] == '\r')
            ++m_read;
        if (m_read < size && data[m_read] == '\n')
            ++m_read;
        ++m_line;
    }

    std::string& m_text;
    char m_separator;
    std::array<unsigned char, 256> m_stops;
    std::size_t m_read = 0;
    std::size_t m_write = 0;
    std::uint64_t m_line = 1;
    bool m_rowHadNul = false;
    RecordParse m_out;
};

} // namespace

RecordParse ParseRecords(std::string& text, char separator)
{
    Parser parser(text, separator);
    return parser.Run();
}

char GuessSeparator(const std::string& text)
{
    constexpr char kCandidates[] = {',', ';', '\t'};
    constexpr int kLines = 10;
    std::array<std::array<std::uint64_t, 3>, kLines> counts{};
    int lines = 0;
    bool quoted = false;
    std::size_t i = 0;
    // Only whole lines count: a line cut by the sample would undercount.
    constexpr std::size_t kSample = 64 * 1024;
    const std::size_t end = std::min(text.size(), kSample);
    for (; i < end && lines < kLines; ++i) {
        const char c = text[i];
        if (c == '"') {
            // A doubled quote flips this twice and so changes nothing.
            quoted = !quoted;
        } else if (!quoted && c == '\n') {
            ++lines;
        } else if (!quoted) {
            for (int k = 0; k < 3; ++k)
                counts[lines][k] += c == kCandidates[k];
        }
    }
    if (i == text.size() && lines < kLines && i > 0 && text[i - 1] != '\n')
        ++lines; // the last line has no line end
    if (lines == 0)
        return ',';
    int best = -1;
    std::uint64_t bestCount = 0;
    for (int k = 0; k < 3; ++k) {
        const std::uint64_t first = counts[0][k];
        // A candidate must occur on the first line and equally often on the others. Lines a;b;c,d
        // and e;f;g give semicolon 2 and 2 but comma 1 and 0, so semicolon is chosen.
        bool same = first > 0;
        for (int l = 1; l < lines && same; ++l)
            same = counts[l][k] == first;
        if (same && first > bestCount) {
            best = k;
            bestCount = first;
        }
    }
    if (best >= 0)
        return kCandidates[best];
    std::uint64_t most = 0;
    char chosen = ',';
    for (int k = 0; k < 3; ++k) {
        std::uint64_t total = 0;
        for (int l = 0; l < lines; ++l)
            total += counts[l][k];
        // The strict comparison keeps the earlier candidate on a tie, and comma when all totals
        // are 0.
        if (total > most) {
            most = total;
            chosen = kCandidates[k];
        }
    }
    return chosen;
}
