#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Splits a table's UTF-8 bytes into rows and cells as spreadsheets write
// CSV: a cell that begins with a quote is quoted up to its closing quote,
// "" inside is one quote, and separators and line breaks inside are part
// of the cell (a CR LF there becomes LF); after the closing quote the cell
// goes on as plain text. Rows end at LF, CR LF or a lone CR.
//
// Parsed in place: the cells' contents are moved to the front of the same
// buffer, one after another without separators, so the table costs its
// text once plus one offset a cell. NUL bytes are dropped; a row whose
// cells are all empty is skipped; a cell of kMaxCellBytes or more is left
// empty. Each is counted with the line of its first row.
struct RecordParse
{
    static constexpr std::uint32_t kMaxCellBytes = 0x100000; // 1 MiB, as a label file's field

    std::vector<std::uint32_t> cellEnds; // cell i: [cellEnds[i-1], cellEnds[i]) of the text
    std::vector<std::uint32_t> rowFirst; // row r: cells rowFirst[r] to rowFirst[r+1]; one more entry than rows
    std::vector<std::uint32_t> rowLine;  // the line each row begins on, from 1

    struct Tally
    {
        std::uint64_t count = 0;
        std::uint64_t firstLine = 0;
        void Add(std::uint64_t line)
        {
            if (count++ == 0)
                firstLine = line;
        }
    };
    Tally emptyRows;
    Tally nulRows;
    Tally longCells;
    Tally unclosedQuote;
};

// Text of 4 GiB or more is refused before (the offsets are 32-bit).
[[nodiscard]] RecordParse ParseRecords(std::string& text, char separator);

// The separator the first lines use most consistently: of comma, semicolon
// and tab, the one found the same number of times on every line sampled
// (quoted text aside), the more the better; else the most frequent; comma
// when none is found.
[[nodiscard]] char GuessSeparator(const std::string& text);
