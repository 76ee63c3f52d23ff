#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QStringView>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QPainter;
class QTextLayout;

// Qt's PDF writer gives each glyph drawn the text of the lowest character
// the font's cmap maps to that glyph (in the Basic Multilingual Plane), and
// none when no character maps to it. So a glyph that shaping put in place of
// the cmap's (Noto Sans CJK's digits in Latin text, ligatures), or that the
// cmap shares with a lower character (Noto Sans CJK draws 一 with the glyph
// of the Kangxi radical ⼀), reads back wrong or not at all. Such glyphs are
// drawn instead from small fonts made of their own outlines, whose cmap maps
// each to the character it stands for; the page looks the same and its text
// can be searched and copied. One per thread.
class CPdfTextMap
{
public:
    CPdfTextMap();
    ~CPdfTextMap();
    CPdfTextMap(const CPdfTextMap&) = delete;
    CPdfTextMap& operator=(const CPdfTextMap&) = delete;

    static CPdfTextMap& ForThread();

    // Whether the painter's glyphs make a PDF's text layer (PDF files and
    // printers that are sent PDF).
    [[nodiscard]] static bool MakesTextLayer(const QPainter& painter);

    // Whether text drawn in font certainly reads back as itself: the font's
    // own face has every character, maps each one's glyph back to it, and
    // replaces no glyphs in shaping. Then the line needs no layout of its own.
    [[nodiscard]] bool ReadsBack(const QFont& font, QStringView text);

    // The glyph runs to draw for text, laid out in one line, so that it
    // reads back; nothing when the layout's own glyphs do.
    [[nodiscard]] std::optional<QList<QGlyphRun>> Mapped(const QTextLayout& layout, QStringView text);

private:
    // A glyph of a map font: the glyph whose outline it copies, the character
    // it reads back as, its advance.
    using GlyphKey = std::tuple<quint32, char16_t, int>;
    struct Wanted;
    struct MapFont;
    struct Layer;
    struct Face;

    Face& FaceOf(const QRawFont& font);
    // The layer's newest font when it holds all glyphs wanted, else a new
    // one with all the layer's glyphs; nothing when no font could be made.
    MapFont* MapFontFor(Face& face, Layer& layer, const std::vector<GlyphKey>& wanted);
    [[nodiscard]] std::optional<QRawFont> LoadFont(const QByteArray& data, const QString& family);

    std::vector<std::unique_ptr<Face>> m_faces;
    // Faces by the engines seen drawing them (each engine is one size of a face).
    QHash<QRawFont, Face*> m_faceOfFont;
    QFont m_lastFont; // the last font ReadsBack was asked about, and its face
    Face* m_lastFontFace = nullptr;
    int m_fontsMade = 0;
    bool m_cannotMake = false; // a map font could not be made
};
