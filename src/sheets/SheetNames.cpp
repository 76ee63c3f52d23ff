/*
 * Normalises sheet names and ranks known sheets by how close they come to a typed name. Nearest
 * scores each full name and each alias by edit distance, with a large bonus when one text contains
 * the other. A hash keeps the best score per normalised name, and the lowest scores are returned
 * in order.
 */
#include "sheets/SheetNames.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Counts the insertions, deletions and replacements that turn a into b, holding one row of the
// table: after pass i, row[j] is the distance from a's first i characters to b's first j. "516" to
// "5160" gives 1.
int EditDistance(QStringView a, QStringView b)
{
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

QString SheetNames::Normal(const QString& name) { return name.simplified().toCaseFolded(); }

QStringList SheetNames::Nearest(const QString& typed, const QList<StockSheet>& sheets, int count)
{
    const QString wanted = Normal(typed);
    struct Candidate
    {
        int rank;
        QString name;
    };
    QHash<QString, Candidate> best; // by normal name
    const auto consider = [&](const QString& name, const QString& part) {
        const QString normal = Normal(name);
        const QString normalPart = Normal(part);
        // Lower is nearer. Typing "5160" against "maker 5160" costs 6 insertions, and containment
        // then makes it -994. The test for empty input matters because every string contains the
        // empty one.
        int rank = EditDistance(wanted, normal);
        // A name or part that holds what was typed, or is held in it, is
        // nearer than any spelling.
        if (!wanted.isEmpty() && (normal.contains(wanted) || wanted.contains(normalPart)))
            rank -= 1000;
        // On equal rank the spelling met first stays.
        const auto it = best.find(normal);
        if (it == best.end() || rank < it->rank)
            best.insert(normal, Candidate{rank, name});
    };
    for (const StockSheet& sheet : sheets) {
        consider(sheet.FullName(), sheet.part);
        for (const QString& alias : sheet.aliases)
            consider(sheet.maker + u' ' + alias, alias);
    }
    std::vector<Candidate> ranked(best.begin(), best.end());
    // Hash order is arbitrary, so ties fall back to the name to make the result repeatable.
    const auto order = [](const Candidate& a, const Candidate& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    };
    // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge size.
    const std::size_t keep = std::min(ranked.size(), std::size_t(std::max(count, 0)));
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(keep), ranked.end(), order);
    QStringList names;
    for (std::size_t i = 0; i < keep; ++i)
        names.append(ranked[i].name);
    return names;
}
