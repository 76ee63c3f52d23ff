#pragma once

#include "records/NumberFormat.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class CRecordTable;

// What a template's counters and dates are worked out from, fixed for one
// job so every label of it agrees (a job running past midnight keeps its date).
struct TemplateContext
{
    QDate today = QDate::currentDate();
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    std::int64_t serialStart = 1;
    std::int64_t serialStep = 1;
};

// Why a template was refused: the position (a character from 1) and what is wrong there.
struct TemplateError
{
    qsizetype position = 0;
    QString message; // a whole sentence naming the position
};

// A label's text made from one record: ${列名} or ${3} is a cell (the
// third column: digits always mean the position), ${单价:%.2f} a formatted
// number, ${规格=散装} a cell with a default for when it is empty,
// ${序号} (${序号:%06d}) the record's number, ${日期} (${日期+30},
// ${日期:dd.MM.yyyy}) today's date, $$ a dollar sign; a $ before anything
// else is itself. ${ … } never nests: a $ inside one is refused, with its
// position. A line of the template whose fields all come out empty and
// that has no text of its own is left out.
//
// Compiled once against a table's columns; Expand makes one label's text
// at a time, when it is painted.
class CRecordTemplate
{
public:
    static constexpr qsizetype kMaxLength = 65536;

    [[nodiscard]] static std::optional<CRecordTemplate> Compile(const QString& text, const CRecordTable& table,
                                                                TemplateError* error = nullptr);

    // notNumbers counts the formatted fields whose cell was not a number
    // (printed as they stand).
    [[nodiscard]] QString Expand(const CRecordTable& table, std::int64_t record, const TemplateContext& context,
                                 std::atomic<std::uint64_t>* notNumbers = nullptr) const;

private:
    struct Piece
    {
        enum class Kind { Text, Cell, Serial, Date } kind = Kind::Text;
        QString text; // Text: the text; Cell: the default; Date: the format (empty: the context's)
        int column = 0;
        int days = 0;
        std::optional<CNumberFormat> format;
    };
    struct Line
    {
        std::vector<Piece> pieces;
        bool hasText = false;
        bool hasFields = false;
    };

    [[nodiscard]] QString ExpandField(const Piece& piece, const CRecordTable& table, std::int64_t record,
                                      const TemplateContext& context, std::atomic<std::uint64_t>* notNumbers) const;

    std::vector<Line> m_lines;
};
