/*
 * Keeps laid-out label texts per thread so that repeated ones need no new layout. Find looks for
 * an entry matching the text and the painter state it was laid out for; on a miss it notes the
 * text's hash, and only a text whose hash was already noted is laid out and kept. A null result
 * tells the caller to draw the text itself. The entries stay owned by the cache, and a later Find
 * may replace the one returned.
 */
#include "render/LabelLayoutCache.h"

#include "render/LabelLines.h"
#include "render/PdfTextMap.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringView>

#include <algorithm>
#include <optional>

using LabelLines::DisplayLine;
using LabelLines::FillWidth;
using LabelLines::ForEachLine;
using LabelLines::LayOut;
using LabelLines::Shown;

CLabelLayoutCache& CLabelLayoutCache::ForThread()
{
    thread_local CLabelLayoutCache texts;
    return texts;
}

const CLabelLayoutCache::Text* CLabelLayoutCache::Find(const QPainter& painter, const QFontMetrics& metrics,
                                                       const QString& text)
{
    // Lines of the font's own (underline, strike-out) come out differently
    // from a layout: such text is always drawn afresh.
    const QFont& font = painter.font();
    if (text.size() > kMaxLength || font.underline() || font.overline() || font.strikeOut())
        return nullptr;
    const QPaintDevice* device = painter.device();
    for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept) {
        const Text* t = kept->get();
        // Slots not yet filled are null. The rest of the test covers what the layout was made
        // from, so another resolution, direction or font gets its own entry.
        if (t && t->text == text && t->dpiX == device->logicalDpiX() && t->dpiY == device->logicalDpiY()
            && t->direction == painter.layoutDirection() && t->font == font
            && t->textLayer == CPdfTextMap::MakesTextLayer(painter)) {
            // Only the owning pointers move, so t stays valid: with A, B, C kept, using C gives C,
            // A, B.
            std::rotate(m_kept.begin(), kept, kept + 1); // the last used in front
            // Refused texts keep their slot too, which saves examining them again on each draw.
            return t->afresh ? nullptr : t;
        }
    }

    // Seen a few draws ago? Then keep it from now on.
    const size_t hash = qHash(text);
    bool seen = false;
    for (size_t h : m_seen)
        seen = seen || h == hash;
    // A ring: the newest hash overwrites the oldest. Two texts sharing a hash only cause one to be
    // kept a draw early, as hits compare the text itself.
    m_seen[m_nextSeen++ % m_seen.size()] = hash;
    if (!seen)
        return nullptr;

    // In front, in place of the one used longest ago.
    std::rotate(m_kept.begin(), m_kept.end() - 1, m_kept.end());
    // The assignment frees the layout that was in this slot.
    m_kept.front() = LayOutText(painter, metrics, text);
    return m_kept.front()->afresh ? nullptr : m_kept.front().get();
}

std::unique_ptr<CLabelLayoutCache::Text> CLabelLayoutCache::LayOutText(const QPainter& painter,
                                                                       const QFontMetrics& metrics, const QString& text)
{
    auto laidOut = std::make_unique<Text>();
    laidOut->text = text;
    laidOut->font = painter.font();
    laidOut->dpiX = painter.device()->logicalDpiX();
    laidOut->dpiY = painter.device()->logicalDpiY();
    laidOut->direction = painter.layoutDirection();
    laidOut->textLayer = CPdfTextMap::MakesTextLayer(painter);
    ForEachLine(text, [&](int, QStringView line) {
        // Added even when the line shows nothing, so the entries keep step with the text's lines.
        Line& out = laidOut->lines.emplace_back();
        if (const std::optional<DisplayLine> shown = Shown(line)) {
            // A plain line that QTextLayout would break or treat as an
            // object is left to drawText.
            if (shown->underlines.isEmpty()
                && (shown->text.contains(QChar::LineSeparator) || shown->text.contains(QChar::ParagraphSeparator)
                    || shown->text.contains(QChar::ObjectReplacementCharacter))) {
                // One such line rejects the whole text, as a draw uses either the kept layout or
                // none of it.
                laidOut->afresh = true;
                laidOut->lines.clear();
                return false;
            }
            out.fillWidth = FillWidth(metrics, *shown);
            out.layout = LayOut(painter, metrics, *shown);
            if (shown->underlines.isEmpty())
                out.glyphs = out.layout->glyphRuns();
            // Replaces the glyphs only where the font's own would not read back as the shown text;
            // without a mapping they stay as they were.
            if (laidOut->textLayer && !CPdfTextMap::ForThread().ReadsBack(laidOut->font, shown->text)) {
                if (auto mapped = CPdfTextMap::ForThread().Mapped(*out.layout, shown->text))
                    out.glyphs = std::move(*mapped);
            }
        }
        return true;
    });
    return laidOut;
}
