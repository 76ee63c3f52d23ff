#include "render/LabelLines.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

namespace LabelLines {

namespace {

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

} // namespace

std::optional<DisplayLine> Shown(QStringView line)
{
    if (line.isEmpty())
        return std::nullopt;
    DisplayLine shown;
    if (line.contains(u'&')) {
        shown = ResolveLine(line);
        if (shown.text.isEmpty())
            return std::nullopt;
    } else {
        shown.text = line.toString();
        shown.text.replace(u'\t', u' ');
    }
    return shown;
}

std::unique_ptr<QTextLayout> LayOut(const QPainter& painter, const QFontMetrics& metrics, const DisplayLine& shown)
{
    auto layout = std::make_unique<QTextLayout>(shown.text, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Plain lines as drawText lays them out: in the painter's direction.
    if (shown.underlines.isEmpty())
        option.setTextDirection(painter.layoutDirection());
    layout->setTextOption(option);
    layout->setFormats(shown.underlines);
    // endLayout would drop the glyphs otherwise, and drawing the line or
    // asking for its glyph runs would shape it all over again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setNumColumns(int(shown.text.size()));
    textLine.setPosition(QPointF(0, metrics.ascent() - textLine.ascent()));
    layout->endLayout();
    return layout;
}

} // namespace LabelLines
