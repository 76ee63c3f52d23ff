#include "render/TextBlockLayout.h"

#include "render/PdfTextMap.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>

namespace {

// Line ends as the label text has them, tabs as blanks.
QString Paragraph(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    out.replace(u'\r', QChar::LineSeparator);
    out.replace(u'\n', QChar::LineSeparator);
    out.replace(u'\t', u' ');
    return out;
}

QFont BlockFont(const BlockLayoutKey& key, int pixels)
{
    QFont font;
    font.setFamilies(key.families);
    font.setPixelSize(pixels);
    font.setBold(key.bold);
    font.setItalic(key.italic);
    return font;
}

// The words in the font, broken into lines for the box; fits says whether
// every line is as wide as the box at most and all together as high.
struct Trial
{
    std::unique_ptr<QTextLayout> layout;
    bool fits = false;
    double height = 0;
};

Trial Try(const QString& paragraph, const BlockLayoutKey& key, int pixels, const QPaintDevice* device)
{
    Trial trial;
    trial.layout = std::make_unique<QTextLayout>(paragraph, BlockFont(key, pixels), const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(key.fit == BlockFit::Wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    trial.layout->setTextOption(option);
    // The glyphs are kept for drawing; endLayout would drop them.
    trial.layout->setCacheEnabled(true);
    trial.layout->beginLayout();
    constexpr double kSlack = 0.01;
    bool narrow = true;
    double y = 0;
    for (QTextLine line = trial.layout->createLine(); line.isValid(); line = trial.layout->createLine()) {
        line.setLineWidth(key.box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        narrow = narrow && line.naturalTextWidth() <= key.box.width() + kSlack;
    }
    trial.layout->endLayout();
    trial.height = y;
    trial.fits = narrow && y <= key.box.height() + kSlack;
    return trial;
}

// The line's words as drawn: without the blanks it ends with.
QString LineText(const QString& paragraph, const QTextLine& line)
{
    QStringView text = QStringView(paragraph).sliced(line.textStart(), line.textLength());
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
        text.chop(1);
    return text.toString();
}

} // namespace

size_t qHash(const BlockLayoutKey& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.box.width(), key.box.height(), key.maxPixels, key.minPixels,
                      int(key.hAlign) | int(key.vAlign) << 2 | int(key.fit) << 4 | key.bold << 5 | key.italic << 6
                          | key.textLayer << 7,
                      key.dpiY);
}

CTextBlockLayouts& CTextBlockLayouts::ForThread()
{
    thread_local CTextBlockLayouts layouts;
    return layouts;
}

std::shared_ptr<const LaidOutBlock> CTextBlockLayouts::Find(const BlockLayoutKey& key, const QPaintDevice* device)
{
    if (const auto kept = m_kept.constFind(key); kept != m_kept.cend())
        return *kept;
    // A document of distinct words would fill memory: start afresh.
    if (m_kept.size() >= kMaxKept)
        m_kept.clear();
    auto laidOut = LayOut(key, device);
    m_kept.insert(key, laidOut);
    return laidOut;
}

std::shared_ptr<const LaidOutBlock> CTextBlockLayouts::LayOut(const BlockLayoutKey& key, const QPaintDevice* device)
{
    const QString paragraph = Paragraph(key.text);
    const int largest = std::max(1, key.maxPixels);
    int pixels = largest;
    Trial trial = Try(paragraph, key, pixels, device);
    if (!trial.fits && key.minPixels > 0 && key.minPixels < largest) {
        // The largest size that fits, halving the sizes between; the
        // smallest when none does.
        int low = key.minPixels;
        int high = largest - 1;
        std::optional<Trial> best;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            Trial t = Try(paragraph, key, middle, device);
            if (t.fits) {
                pixels = middle;
                best = std::move(t);
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        if (best) {
            trial = std::move(*best);
        } else {
            pixels = key.minPixels;
            trial = Try(paragraph, key, pixels, device);
        }
    }

    auto out = std::make_shared<LaidOutBlock>();
    out->pixelSize = pixels;
    out->fits = trial.fits;
    const QTextLayout& layout = *trial.layout;
    double top = 0;
    if (key.vAlign == BlockVAlign::Middle)
        top = (key.box.height() - trial.height) / 2;
    else if (key.vAlign == BlockVAlign::Bottom)
        top = key.box.height() - trial.height;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        double left = 0;
        if (key.hAlign == BlockHAlign::Center)
            left = (key.box.width() - line.naturalTextWidth()) / 2;
        else if (key.hAlign == BlockHAlign::Right)
            left = key.box.width() - line.naturalTextWidth();
        LaidOutBlock::Line& out_line = out->lines.emplace_back();
        out_line.origin = QPointF(left, top);
        out_line.glyphs = line.glyphRuns();
        if (!key.textLayer)
            continue;
        // In a PDF the glyphs make the text layer: a line whose glyphs would
        // not read back as its words is drawn from ones that do, laid out
        // alone as the label text's lines are.
        const QString words = LineText(paragraph, line);
        if (words.isEmpty() || CPdfTextMap::ForThread().ReadsBack(layout.font(), words))
            continue;
        QTextLayout alone(words, layout.font(), const_cast<QPaintDevice*>(device));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        alone.setTextOption(option);
        alone.setCacheEnabled(true);
        alone.beginLayout();
        QTextLine single = alone.createLine();
        single.setNumColumns(int(words.size()));
        single.setPosition(QPointF(0, line.y()));
        alone.endLayout();
        if (auto mapped = CPdfTextMap::ForThread().Mapped(alone, words))
            out_line.glyphs = std::move(*mapped);
    }
    return out;
}
