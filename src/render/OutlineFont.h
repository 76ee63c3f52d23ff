#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QString>

#include <vector>

// One glyph of a font made from outlines.
struct OutlineGlyph
{
    // In font units, as QRawFont::pathForGlyph gives it at a pixel size of
    // the em: y grows downwards, the origin on the baseline.
    QPainterPath outline;
    int advance = 0; // font units
    // The character the font maps to this glyph; 0 for none.
    char16_t character = 0;
};

struct OutlineFontRequest
{
    QString family;              // also gives the PostScript name, without blanks
    int unitsPerEm = 1000;       // 16 to 16384
    int ascent = 800;            // font units above the baseline
    int descent = 200;           // font units below it
    int underlinePosition = 100; // font units below the baseline, to the middle of the line
    int lineThickness = 50;      // of underlines and strike-outs
    int weight = 400;            // as in OS/2: 400 regular, 700 bold
    bool italic = false;
    // Glyph i of the font is glyphs[i - 1] (up to 65,534 of them); glyph 0 is empty.
    std::vector<OutlineGlyph> glyphs;
};

// A TrueType font holding the given outlines, with a Unicode cmap of the
// characters given (a character given twice maps to its first glyph), that
// may be embedded anywhere. Curves become quadratic ones within a tenth of
// a font unit of the cubic ones before the points are rounded to whole
// units. Coordinates beyond ±16,000 units are clamped.
[[nodiscard]] QByteArray BuildOutlineFont(const OutlineFontRequest& request);
