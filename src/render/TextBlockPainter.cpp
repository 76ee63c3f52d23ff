/*
 * Turns a text block's settings into a layout key, takes the laid-out glyphs for it from the
 * calling thread's cache, and draws them clipped and turned in the block's rectangle. Measuring
 * and drawing build the key the same way, so a fit test and the drawing after it agree and can
 * share one layout. The tally separately counts the labels reported to it and words the message
 * for the user.
 */
#include "render/TextBlockPainter.h"

#include "render/FontFromLogFont.h"
#include "render/PdfTextMap.h"
#include "render/TextBlockLayout.h"
#include "settings/ColorRef.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// As the label font: beyond this the font engines only waste memory.
constexpr double kMaxPixels = 16384;

// Points are 1/72 inch: 9 points at 300 dpi give 37.5, rounded to 38 pixels. The lower bound keeps
// tiny sizes at one pixel.
int Pixels(double points, double dpiY) { return int(std::clamp(std::round(points * dpiY / 72.0), 1.0, kMaxPixels)); }

QStringList Families(const TextBlock& block, const QStringList& layoutFamilies)
{
    if (block.family.isEmpty())
        return layoutFamilies;
    // A face that is not installed falls back to one that shows Chinese.
    QStringList families{block.family};
    for (const QString& fallback : ChineseFaces()) {
        if (!families.contains(fallback, Qt::CaseInsensitive))
            families.append(fallback);
    }
    return families;
}

} // namespace

namespace {

BlockLayoutKey KeyFor(const QPainter& painter, const QRect& rect, const TextBlock& block,
                      const QStringList& layoutFamilies, double dpiY, const QString& words)
{
    const bool turned = block.rotation == 90 || block.rotation == 270;
    BlockLayoutKey key;
    key.text = words;
    key.families = Families(block, layoutFamilies);
    // The layout works on unturned text, so a quarter turn swaps the sides: a 200 by 80 rectangle
    // gives a box 80 wide and 200 high.
    key.box = turned ? rect.size().transposed() : rect.size();
    key.maxPixels = Pixels(block.pointSize, dpiY);
    // Capped at the largest size, so a minimum set above it cannot enlarge the text; 0 turns
    // shrinking off.
    key.minPixels = block.shrink ? std::min(key.maxPixels, Pixels(block.minPointSize, dpiY)) : 0;
    key.bold = block.bold;
    key.italic = block.italic;
    key.hAlign = block.hAlign;
    key.vAlign = block.vAlign;
    key.fit = block.fit;
    key.dpiX = painter.device()->logicalDpiX();
    key.dpiY = painter.device()->logicalDpiY();
    key.textLayer = CPdfTextMap::MakesTextLayer(painter);
    return key;
}

} // namespace

bool TextBlockFits(const QPainter& painter, const QRect& rect, const TextBlock& block,
                   const QStringList& layoutFamilies, double dpiY, const QString& words)
{
    // With nothing to draw, nothing is cut, so this counts as fitting.
    if (words.isEmpty() || rect.isEmpty() || !painter.device())
        return true;
    const BlockLayoutKey key = KeyFor(painter, rect, block, layoutFamilies, dpiY, words);
    return CTextBlockLayouts::ForThread().Find(key, painter.device())->fits;
}

bool DrawTextBlock(QPainter& painter, const QRect& rect, const TextBlock& block, const QStringList& layoutFamilies,
                   double dpiY, const QString& words)
{
    if (words.isEmpty() || rect.isEmpty() || !painter.isActive() || !painter.device())
        return true;
    const BlockLayoutKey key = KeyFor(painter, rect, block, layoutFamilies, dpiY, words);
    const std::shared_ptr<const LaidOutBlock> laidOut = CTextBlockLayouts::ForThread().Find(key, painter.device());

    painter.save();
    // Set before the turn, while coordinates are still the rectangle's own; intersecting keeps the
    // caller's clip in force.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The box's corner where its text starts, then turned clockwise about it.
    const QPointF centre(rect.x() + rect.width() / 2.0, rect.y() + rect.height() / 2.0);
    painter.translate(centre);
    if (block.rotation == 90 || block.rotation == 180 || block.rotation == 270)
        painter.rotate(block.rotation);
    // For that 200 by 80 rectangle at 90 degrees, the box's origin lands on the top right corner
    // and lines run downwards.
    painter.translate(-key.box.width() / 2.0, -key.box.height() / 2.0);
    painter.setPen(ColorFromColorRef(block.color));
    for (const LaidOutBlock::Line& line : laidOut->lines) {
        for (const QGlyphRun& run : line.glyphs)
            painter.drawGlyphRun(line.origin, run);
    }
    painter.restore();
    return laidOut->fits;
}

void CTextBlockTally::Count(std::int64_t labelIndex)
{
    // Only the last label is remembered, so a label's blocks must be reported in succession to
    // count once.
    if (labelIndex == m_last)
        return;
    m_last = labelIndex;
    if (m_first < 0)
        m_first = labelIndex;
    ++m_cut;
}

QString CTextBlockTally::Message() const
{
    if (m_cut == 0)
        return {};
    // Labels are indexed from 0 but shown from 1.
    return QCoreApplication::translate("TextBlockPainter",
                                       "%1 个标签的文字块在最小字号下仍放不下，超出部分已裁去；第一个是第 %2 个标签。")
        .arg(m_cut)
        .arg(m_first + 1);
}
