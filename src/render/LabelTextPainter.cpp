#include "render/LabelTextPainter.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

namespace {

// One line as shown: "&" markers resolved, tabs as plain blanks.
struct DisplayLine
{
    QString text;
    QList<QTextLayout::FormatRange> underlines;
};

DisplayLine ResolveLine(QStringView line)
{
    DisplayLine out;
    out.text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        QChar c = line[i];
        bool underlined = false;
        if (c == u'&') {
            if (++i == line.size())
                break; // a lone "&" at the end shows nothing
            c = line[i];
            underlined = c != u'&';
        }
        // A surrogate pair is one character: underline both halves.
        const bool pair = c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate();
        if (underlined) {
            QTextLayout::FormatRange range;
            range.start = int(out.text.size());
            range.length = pair ? 2 : 1;
            range.format.setFontUnderline(true);
            out.underlines.append(range);
        }
        out.text.append(c == u'\t' ? QChar(u' ') : c);
        if (pair)
            out.text.append(line[++i]);
    }
    return out;
}

// Fills the line's own extent white and draws it with its baseline at
// top + ascent, so underlined and plain lines line up alike.
void DrawLine(QPainter& painter, const QFontMetrics& metrics, const QRect& rect, int top, QStringView line)
{
    if (line.isEmpty())
        return;

    DisplayLine shown;
    if (line.contains(u'&')) {
        shown = ResolveLine(line);
        if (shown.text.isEmpty())
            return;
    } else {
        shown.text = line.toString();
        shown.text.replace(u'\t', u' ');
    }

    // Measured on the displayed text either way, so an underline never changes the fill.
    painter.fillRect(QRect(rect.left(), top, metrics.horizontalAdvance(shown.text), metrics.height()), Qt::white);

    // Most lines carry no underline and need no QTextLayout.
    if (shown.underlines.isEmpty()) {
        painter.drawText(QPoint(rect.left(), top + metrics.ascent()), shown.text);
        return;
    }

    QTextLayout layout(shown.text, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(shown.underlines);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setNumColumns(int(shown.text.size()));
    // Baseline where drawText puts it, whatever fallback fonts the layout mixed in.
    textLine.setPosition(QPointF(0, metrics.ascent() - textLine.ascent()));
    layout.endLayout();
    layout.draw(&painter, QPointF(rect.left(), top));
}

} // namespace

void DrawLabelText(QPainter& painter, const QRect& rect, const QString& text)
{
    if (text.isEmpty() || rect.isEmpty() || !painter.isActive())
        return;

    const QFontMetrics metrics(painter.font(), painter.device());
    const int lineHeight = qMax(1, metrics.height());

    // fillRect and drawText leave pen, brush and font alone; save/restore is
    // for the caller's clip, which the intersection below replaces.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);

    const QStringView all(text);
    qsizetype start = 0;
    for (int index = 0;; ++index) {
        const qint64 top = qint64(rect.top()) + qint64(index) * lineHeight;
        if (top > rect.bottom())
            break;

        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        DrawLine(painter, metrics, rect, int(top), all.sliced(start, end - start));

        if (end == all.size())
            break;
        start = end + 1;
        if (all[end] == u'\r' && start < all.size() && all[start] == u'\n')
            ++start;
    }

    painter.restore();
}
