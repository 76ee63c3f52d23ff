#pragma once

#include "sheets/StockSheet.h"

#include <QString>
#include <QStringList>

#include <optional>

// Which paper a search keeps.
enum class PaperFilter { Any, A4, Letter, Other, Roll };

struct SheetFilter
{
    PaperFilter paper = PaperFilter::Any;
    int minLabels = 0; // labels per sheet, 0: no bound
    int maxLabels = 0;
    bool usableOnly = false;

    [[nodiscard]] bool Passes(const StockSheet& sheet) const;
};

// What the user typed to find a sheet. A size ("70x37", "70×37", "70 x 37",
// "70*37", with or without "mm") matches labels of that size either way
// round, to half a millimetre; every other word must be found, ignoring
// case, in the maker, part, an alias, the description or the paper's name.
class CSheetQuery
{
public:
    static constexpr double kSizeToleranceMm = 0.5;

    explicit CSheetQuery(const QString& text);

    [[nodiscard]] bool Matches(const StockSheet& sheet) const;
    [[nodiscard]] bool IsEmpty() const { return m_words.isEmpty() && !m_size; }

private:
    QStringList m_words;
    std::optional<std::pair<double, double>> m_size;
};
