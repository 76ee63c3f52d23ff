#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class QFontMetrics;
class QPainter;

// The same title goes on every label of a sheet: its lines are laid out
// once and kept, so drawing it again neither measures nor shapes its text
// again. A text is kept from the second time it comes within a few draws
// (the title comes back after each label text; label texts mostly do not),
// and used only with the same font, resolution and direction. Drawing from
// the kept layout gives the same pixels as drawing afresh.
class CLabelLayoutCache
{
public:
    struct Line
    {
        int fillWidth = 0;
        std::unique_ptr<QTextLayout> layout; // none: the line shows nothing
        // A plain line is drawn from its glyphs, as drawText draws them,
        // without the layout's work per item; so is a line for a PDF that
        // needed glyphs that read back.
        QList<QGlyphRun> glyphs;
    };
    struct Text
    {
        QString text;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool textLayer = false; // laid out for a PDF: glyphs that read back
        bool afresh = false;    // QTextLayout would break a line of it: drawn afresh each time
        std::vector<Line> lines;
    };

    // Per thread: images may be painted on any thread.
    static CLabelLayoutCache& ForThread();

    // The laid-out text when it is kept or now worth keeping; nothing otherwise.
    const Text* Find(const QPainter& painter, const QFontMetrics& metrics, const QString& text);

private:
    static constexpr qsizetype kMaxLength = 1024;

    static std::unique_ptr<Text> LayOutText(const QPainter& painter, const QFontMetrics& metrics, const QString& text);

    std::array<std::unique_ptr<Text>, 4> m_kept;
    std::array<size_t, 4> m_seen{};
    size_t m_nextSeen = 0;
};
