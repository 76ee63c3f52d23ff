#include "render/LabelTextPainter.h"

#include "render/LabelLayoutCache.h"
#include "render/LabelLines.h"
#include "render/PdfTextMap.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QStringView>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using LabelLines::DisplayLine;
using LabelLines::FillWidth;
using LabelLines::ForEachLine;
using LabelLines::LayOut;
using LabelLines::Shown;

// Whether the line reads left to right all through: it holds a
// left-to-right letter, which settles the direction of a line whose
// direction comes from its text, and nothing that could reorder it (a
// right-to-left letter, an Arabic digit, a mark that opens an embedding or
// isolate).
bool LeftToRightThroughout(QStringView line)
{
    bool letter = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t c = line[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), line[++i].unicode());
        switch (QChar::direction(c)) {
        case QChar::DirL:
            letter = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
            return false;
        default:
            break;
        }
    }
    return letter;
}

// The first count characters of the line, not ending inside a surrogate pair.
QStringView Prefix(QStringView line, qsizetype count)
{
    if (count >= line.size())
        return line;
    if (count > 0 && line[count - 1].isHighSurrogate())
        ++count;
    return line.first(count);
}

// The part of a line that can show in width pixels. Shaping takes time in
// the length of the line, and a line of a million characters shows a few
// dozen. A line that reads left to right all through shows the same pixels
// when cut where its first half alone already passes the right edge. Any
// other line (one that right-to-left text may reorder) shows at most its
// first 16,384 characters.
QStringView ReachablePart(const QPainter& painter, const QFontMetrics& metrics, qint64 width, QStringView line)
{
    constexpr qsizetype kShortLine = 256;
    constexpr qsizetype kReorderedCut = 16384;
    if (line.size() <= kShortLine)
        return line;
    if (painter.layoutDirection() == Qt::RightToLeft)
        return Prefix(line, kReorderedCut);
    // Doubled until it passes the edge: the measuring costs at most twice
    // what the line drawn costs.
    for (qsizetype cut = kShortLine;; cut *= 2) {
        const QStringView part = Prefix(line, cut);
        if (part.size() == line.size())
            return line;
        if (!LeftToRightThroughout(part))
            return Prefix(line, std::max(cut, kReorderedCut));
        const std::optional<DisplayLine> half = Shown(Prefix(line, cut / 2));
        if (half && metrics.horizontalAdvance(half->text) > width)
            return part;
    }
}

// The width from the rectangle's left edge to where the device ends, or to
// the rectangle's right edge when that comes first.
qint64 VisibleWidth(const QPainter& painter, const QRect& rect)
{
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
    qint64 right = qint64(rect.left()) + rect.width();
    if (invertible && device) {
        const QRectF deviceArea = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
        right = std::min<qint64>(right, qint64(std::ceil(deviceArea.right())) + 1);
    }
    return std::max<qint64>(0, right - rect.left());
}

// Fills the line's own extent white and draws it with its baseline at
// top + ascent, so underlined and plain lines line up alike.
void DrawLine(QPainter& painter, const QFontMetrics& metrics, const QRect& rect, qint64 width, int top,
              QStringView line)
{
    const std::optional<DisplayLine> shown = Shown(ReachablePart(painter, metrics, width, line));
    if (!shown)
        return;

    // In a PDF the glyphs drawn make the text layer: a line whose glyphs
    // would not read back as its characters is drawn from ones that do. Its
    // layout also gives the fill's width, so the line is shaped only once.
    if (CPdfTextMap::MakesTextLayer(painter) && !CPdfTextMap::ForThread().ReadsBack(painter.font(), shown->text)) {
        const std::unique_ptr<QTextLayout> layout = LayOut(painter, metrics, *shown);
        painter.fillRect(QRect(rect.left(), top, FillWidth(metrics, *shown, *layout), metrics.height()), Qt::white);
        const QPointF origin(rect.left(), top);
        if (const auto mapped = CPdfTextMap::ForThread().Mapped(*layout, shown->text)) {
            for (const QGlyphRun& run : *mapped)
                painter.drawGlyphRun(origin, run);
            return;
        }
        // Its own glyphs read back: drawn from the layout at hand, as kept
        // lines are (but for fonts with lines of their own).
        const QFont& font = painter.font();
        if (!font.underline() && !font.overline() && !font.strikeOut()) {
            if (!shown->underlines.isEmpty()) {
                layout->draw(&painter, origin);
                return;
            }
            for (const QGlyphRun& run : layout->glyphRuns())
                painter.drawGlyphRun(origin, run);
            return;
        }
    } else {
        painter.fillRect(QRect(rect.left(), top, FillWidth(metrics, *shown), metrics.height()), Qt::white);
    }

    // Most lines carry no underline and need no QTextLayout.
    if (shown->underlines.isEmpty()) {
        painter.drawText(QPoint(rect.left(), top + metrics.ascent()), shown->text);
        return;
    }
    LayOut(painter, metrics, *shown)->draw(&painter, QPointF(rect.left(), top));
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

    const auto lineTop = [&](int index) { return qint64(rect.top()) + qint64(index) * lineHeight; };
    if (const CLabelLayoutCache::Text* laidOut = CLabelLayoutCache::ForThread().Find(painter, metrics, text)) {
        for (int index = 0; index < int(laidOut->lines.size()) && lineTop(index) <= rect.bottom(); ++index) {
            const CLabelLayoutCache::Line& line = laidOut->lines[size_t(index)];
            if (!line.layout)
                continue;
            const int top = int(lineTop(index));
            painter.fillRect(QRect(rect.left(), top, line.fillWidth, metrics.height()), Qt::white);
            if (line.glyphs.isEmpty()) {
                line.layout->draw(&painter, QPointF(rect.left(), top));
                continue;
            }
            for (const QGlyphRun& run : line.glyphs)
                painter.drawGlyphRun(QPointF(rect.left(), top), run);
        }
    } else {
        const qint64 width = VisibleWidth(painter, rect);
        ForEachLine(text, [&](int index, QStringView line) {
            if (lineTop(index) > rect.bottom())
                return false;
            DrawLine(painter, metrics, rect, width, int(lineTop(index)), line);
            return true;
        });
    }

    painter.restore();
}
