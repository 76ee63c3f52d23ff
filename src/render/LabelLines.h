#pragma once

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

// The lines of a label text as they are shown, for drawing them afresh and
// for laying them out to keep.
namespace LabelLines {

// One line as shown: "&" markers resolved, tabs as plain blanks.
struct DisplayLine
{
    QString text;
    QList<QTextLayout::FormatRange> underlines;
};

// What a line shows, or nothing when it shows nothing.
[[nodiscard]] std::optional<DisplayLine> Shown(QStringView line);

// Measured on the displayed text either way, so an underline never changes the fill.
[[nodiscard]] inline int FillWidth(const QFontMetrics& metrics, const DisplayLine& shown)
{
    return metrics.horizontalAdvance(shown.text);
}

// The same width from the line already laid out (by LayOut), without
// shaping it again: the line's advance sums the same glyph advances as the
// metrics do, trailing blanks included. The metrics stop at U+009C (Qt's
// separator of length variants), the layout does not.
[[nodiscard]] inline int FillWidth(const QFontMetrics& metrics, const DisplayLine& shown, const QTextLayout& layout)
{
    if (layout.lineCount() != 1 || shown.text.contains(QChar(0x9c)))
        return FillWidth(metrics, shown);
    return qRound(layout.lineAt(0).horizontalAdvance());
}

// The line laid out once, to be drawn with its baseline at top + ascent,
// where drawText puts it, whatever fallback fonts the layout mixed in.
[[nodiscard]] std::unique_ptr<QTextLayout> LayOut(const QPainter& painter, const QFontMetrics& metrics,
                                                  const DisplayLine& shown);

// Calls line(index, text) for each line of the text, in order, while it returns true.
template <typename Line>
void ForEachLine(const QString& text, Line&& line)
{
    const QStringView all(text);
    // The next CR and the next LF are each searched for only once passed,
    // so finding the line ends is one pass over the text however many lines
    // it has (-1: there is none left).
    qsizetype nextCr = -2;
    qsizetype nextLf = -2;
    qsizetype start = 0;
    for (int index = 0;; ++index) {
        if (nextCr != -1 && nextCr < start)
            nextCr = all.indexOf(u'\r', start);
        if (nextLf != -1 && nextLf < start)
            nextLf = all.indexOf(u'\n', start);
        qsizetype end = all.size();
        if (nextCr >= 0)
            end = nextCr;
        if (nextLf >= 0 && nextLf < end)
            end = nextLf;
        if (!line(index, all.sliced(start, end - start)) || end == all.size())
            return;
        start = end + 1;
        if (all[end] == u'\r' && start < all.size() && all[start] == u'\n')
            ++start;
    }
}

} // namespace LabelLines
