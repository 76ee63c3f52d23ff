#pragma once

#include "settings/TextBlocks.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPaintDevice;

// A text block's words laid out in its box (the rectangle, turned for 90
// and 270 degrees): the font size chosen and each line's glyphs at their
// aligned places, ready to draw.
struct LaidOutBlock
{
    struct Line
    {
        QPointF origin; // the glyph positions are from here, in the box
        QList<QGlyphRun> glyphs;
    };
    int pixelSize = 0;
    bool fits = true; // false: cut at the rectangle even at the smallest size
    std::vector<Line> lines;
};

// What a layout is made from: the same words and block on the same device
// come out the same.
struct BlockLayoutKey
{
    QString text;
    QStringList families;
    QSize box;
    int maxPixels = 0;
    int minPixels = 0; // 0: no shrinking
    bool bold = false;
    bool italic = false;
    BlockHAlign hAlign = BlockHAlign::Left;
    BlockVAlign vAlign = BlockVAlign::Top;
    BlockFit fit = BlockFit::Wrap;
    int dpiX = 0;
    int dpiY = 0;
    bool textLayer = false; // for a PDF: glyphs that read back as their characters

    bool operator==(const BlockLayoutKey&) const = default;
};

size_t qHash(const BlockLayoutKey& key, size_t seed = 0);

// Laid-out blocks kept per thread, so a repaint neither shapes nor fits
// the same words again; a fixed block is laid out once for every label.
class CTextBlockLayouts
{
public:
    static CTextBlockLayouts& ForThread();

    [[nodiscard]] std::shared_ptr<const LaidOutBlock> Find(const BlockLayoutKey& key, const QPaintDevice* device);

    // Without the cache: the largest size from maxPixels down to minPixels
    // (one step a pixel) at which the words fit the box.
    [[nodiscard]] static std::shared_ptr<const LaidOutBlock> LayOut(const BlockLayoutKey& key,
                                                                    const QPaintDevice* device);

private:
    static constexpr qsizetype kMaxKept = 4096;

    QHash<BlockLayoutKey, std::shared_ptr<const LaidOutBlock>> m_kept;
};
