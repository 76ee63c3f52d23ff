/*
 * Turns a set of glyph outlines and a few font-wide measures into the bytes of a complete TrueType
 * font, held in memory. Each painter path becomes contours of quadratic curves, then a glyf entry
 * with its box and counts. BuildOutlineFont gathers those entries, derives the font-wide maxima
 * from them, writes one byte array per table and joins the arrays behind a directory. Tables
 * depend on each other: loca holds offsets into glyf, hhea gives the number of entries in hmtx,
 * and cmap refers to glyphs by their position in the list. The whole-file checksum comes last,
 * since it covers all other bytes.
 */
#include "render/OutlineFont.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace {

constexpr double kCurveTolerance = 0.1; // font units
// Bounds the points one extreme curve can add. Where the cap takes effect, the curve may stray
// further than the tolerance.
constexpr int kMaxPiecesPerCurve = 64;
// Two coordinates within this limit differ by at most 32,000, so the step from any point to the
// next fits a signed 16-bit number. MakeGlyph relies on that; a limit above 16,383 could overflow
// the step.
constexpr double kMaxCoordinate = 16000;

void Put8(QByteArray& out, quint8 v) { out.append(char(v)); }

// Font files store the high byte first, so the shifts give the same bytes on any host. Negative
// values come in cast to unsigned and keep their two's complement form: -60 is written as FF C4.
void Put16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xff));
}

void Put32(QByteArray& out, quint32 v)
{
    Put16(out, quint16(v >> 16));
    Put16(out, quint16(v & 0xffff));
}

void PadTo4(QByteArray& out)
{
    while (out.size() % 4)
        out.append('\0');
}

// Adds the table up as big-endian 32-bit words, letting the sum wrap. The padding goes on a copy,
// so a last partial word counts as if filled with zeros while the caller's table keeps its true
// length.
quint32 Checksum(const QByteArray& table)
{
    QByteArray padded = table;
    PadTo4(padded);
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

// The largest power of two not above n, and its exponent (for the binary
// search fields of the font's directory and cmap).
std::pair<int, int> PowerOfTwoBelow(int n)
{
    // For 10 this gives 8 and 3, for 3 it gives 2 and 1. Any n below 2 gives 1 and 0.
    int power = 1;
    int exponent = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++exponent;
    }
    return {power, exponent};
}

struct Point
{
    qint16 x = 0;
    qint16 y = 0;
    bool onCurve = true;
};
using Contour = std::vector<Point>;

// The clamp comes before the rounding, so the cast to 16 bits cannot overflow.
qint16 Coordinate(double v) { return qint16(std::lround(std::clamp(v, -kMaxCoordinate, kMaxCoordinate))); }

// TrueType points: y upwards.
Point ToPoint(const QPointF& p, bool onCurve) { return Point{Coordinate(p.x()), Coordinate(-p.y()), onCurve}; }

// A cubic as quadratics: cut into pieces short enough that each piece's
// quadratic (control point from both cubic handles) stays within the
// tolerance; a cubic that is a raised quadratic stays one piece, exactly.
void AddCubic(Contour& contour, const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    // The cubic's third difference is zero exactly when the cubic is a raised quadratic. Its
    // length times sqrt(3)/36 bounds how far the single quadratic lies from the cubic.
    const QPointF third = p3 - 3 * p2 + 3 * p1 - p0;
    const double error = std::hypot(third.x(), third.y()) * std::sqrt(3.0) / 36;
    // Cutting into n pieces divides the error by n cubed, hence the cube root. A third difference
    // of 1000 units gives an error of about 48.1, which is 481 times the tolerance; the cube root
    // is about 7.8, so 8 pieces. An error of zero would give no pieces, and the clamp raises that
    // to one.
    const int pieces = std::clamp(int(std::ceil(std::cbrt(error / kCurveTolerance))), 1, kMaxPiecesPerCurve);
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    const auto slope = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
    };
    for (int k = 0; k < pieces; ++k) {
        const double t0 = double(k) / pieces;
        const double t1 = double(k + 1) / pieces;
        const QPointF q0 = at(t0);
        // The last piece ends on p3 itself, not on a computed value, so the next element starts
        // exactly where this curve stops.
        const QPointF q3 = k + 1 == pieces ? p3 : at(t1);
        // A piece is again a cubic: its handles lie along the slope at its ends, at a third of the
        // piece's parameter length.
        const QPointF q1 = q0 + slope(t0) * ((t1 - t0) / 3);
        const QPointF q2 = q3 - slope(t1) * ((t1 - t0) / 3);
        // The average of the control points that either handle alone would give, (3 q1 - q0) / 2
        // and (3 q2 - q3) / 2. With heights 0, 20, 20, 0 it is (3 * 40 - 0) / 4 = 30, the control
        // point of the quadratic those came from. The piece's start is not added: it is already
        // the contour's last point.
        contour.push_back(ToPoint((3 * (q1 + q2) - (q0 + q3)) / 4, false));
        contour.push_back(ToPoint(q3, true));
    }
}

bool SamePlace(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// Drops points that repeat the one before (after rounding) and the closing
// point that repeats the first.
void Tidy(Contour& contour)
{
    Contour kept;
    kept.reserve(contour.size());
    for (const Point& p : contour) {
        // A control point on the same spot as a curve point is kept, because dropping either would
        // change the shape of the neighbouring segments.
        if (!kept.empty() && SamePlace(kept.back(), p) && kept.back().onCurve == p.onCurve)
            continue;
        kept.push_back(p);
    }
    // TrueType closes a contour by itself. A rectangle whose path returns to its start has five
    // points here and keeps four.
    while (kept.size() > 1 && kept.back().onCurve && SamePlace(kept.back(), kept.front()))
        kept.pop_back();
    contour = std::move(kept);
}

std::vector<Contour> Contours(const QPainterPath& path)
{
    std::vector<Contour> contours;
    // The end of the element handled last, which is where a following cubic starts. It stays
    // unrounded, so rounding does not build up along the path.
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            contours.emplace_back();
            contours.back().push_back(ToPoint(e, true));
            break;
        case QPainterPath::LineToElement:
            // A path that draws before any move still gets a contour to add to.
            if (contours.empty())
                contours.emplace_back();
            contours.back().push_back(ToPoint(e, true));
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                if (contours.empty())
                    contours.emplace_back();
                AddCubic(contours.back(), current, e, path.elementAt(i + 1), path.elementAt(i + 2));
                // Skips the two data elements that belong to this curve, so that current below
                // becomes the curve's end point and not its first handle.
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        current = path.elementAt(i);
    }
    for (Contour& c : contours)
        Tidy(c);
    // A contour of fewer than three points encloses nothing.
    std::erase_if(contours, [](const Contour& c) { return c.size() < 3; });
    return contours;
}

// One glyph ready for the tables. A contour count of 0 marks a blank glyph, whose box means
// nothing and must stay out of the font-wide extremes.
struct Glyph
{
    QByteArray data; // the glyf entry; empty for a glyph without contours
    int advance = 0;
    qint16 xMin = 0;
    qint16 yMin = 0;
    qint16 xMax = 0;
    qint16 yMax = 0;
    int points = 0;
    int contours = 0;
};

Glyph MakeGlyph(const OutlineGlyph& source)
{
    Glyph glyph;
    // The advance is stored as an unsigned 16-bit number in hmtx.
    glyph.advance = std::clamp(source.advance, 0, 0xffff);
    const std::vector<Contour> contours = Contours(source.outline);
    if (contours.empty())
        return glyph;

    // Starting from the opposite extremes lets the first point set all four sides. At least one
    // contour of three or more points exists here.
    glyph.xMin = glyph.yMin = std::numeric_limits<qint16>::max();
    glyph.xMax = glyph.yMax = std::numeric_limits<qint16>::min();
    for (const Contour& c : contours) {
        for (const Point& p : c) {
            glyph.xMin = std::min(glyph.xMin, p.x);
            glyph.yMin = std::min(glyph.yMin, p.y);
            glyph.xMax = std::max(glyph.xMax, p.x);
            glyph.yMax = std::max(glyph.yMax, p.y);
        }
        glyph.points += int(c.size());
    }
    glyph.contours = int(contours.size());

    // The order is fixed by the format: contour count, box, last point of each contour,
    // instruction length, flags, all x steps, then all y steps.
    QByteArray& out = glyph.data;
    Put16(out, quint16(glyph.contours));
    Put16(out, quint16(glyph.xMin));
    Put16(out, quint16(glyph.yMin));
    Put16(out, quint16(glyph.xMax));
    Put16(out, quint16(glyph.yMax));
    // Starts at -1 because the entries are indexes of last points, counted through the whole
    // glyph: contours of 4 and 3 points give 3 and 6.
    int last = -1;
    for (const Contour& c : contours) {
        last += int(c.size());
        Put16(out, quint16(last));
    }
    Put16(out, 0); // no instructions
    // Flags name only the curve point: every coordinate is a full 16-bit delta.
    for (const Contour& c : contours)
        for (const Point& p : c)
            Put8(out, p.onCurve ? 0x01 : 0x00);
    // The steps run on from one contour into the next, so previous is reset only between the x and
    // the y pass. The first step counts from 0.
    qint16 previous = 0;
    for (const Contour& c : contours)
        for (const Point& p : c) {
            Put16(out, quint16(qint16(p.x - previous)));
            previous = p.x;
        }
    previous = 0;
    for (const Contour& c : contours)
        for (const Point& p : c) {
            Put16(out, quint16(qint16(p.y - previous)));
            previous = p.y;
        }
    // Keeps the next glyph's offset in loca a multiple of four.
    PadTo4(out);
    return glyph;
}

// Builds a format 4 cmap: runs of characters whose glyph numbers rise in step share a segment. The
// map's order gives the ascending segments that the format's binary search needs.
QByteArray Cmap(const std::map<char16_t, int>& glyphOf)
{
    struct Segment
    {
        quint16 start;
        quint16 end;
        quint16 delta;
    };
    std::vector<Segment> segments;
    for (const auto& [character, glyph] : glyphOf) {
        // The difference wraps at 65,536, as the reader's addition does. Character 65 with glyph 1
        // and 66 with glyph 2 both give 65,472 and share a segment; 67 with glyph 5 would start
        // another.
        const quint16 delta = quint16(glyph - character);
        if (!segments.empty() && segments.back().end + 1 == character && segments.back().delta == delta)
            segments.back().end = character;
        else
            segments.push_back(Segment{character, character, delta});
    }
    segments.push_back(Segment{0xffff, 0xffff, 1}); // the closing segment, to glyph 0

    const int count = int(segments.size());
    const auto [power, exponent] = PowerOfTwoBelow(count);
    QByteArray sub;
    Put16(sub, 4); // format
    // 14 bytes of header, 2 reserved bytes between the end and start arrays, and four 16-bit
    // arrays: three segments take 40 bytes.
    Put16(sub, quint16(16 + 8 * count));
    Put16(sub, 0); // language
    Put16(sub, quint16(2 * count));
    Put16(sub, quint16(2 * power));
    Put16(sub, quint16(exponent));
    Put16(sub, quint16(2 * count - 2 * power));
    for (const Segment& s : segments)
        Put16(sub, s.end);
    Put16(sub, 0);
    for (const Segment& s : segments)
        Put16(sub, s.start);
    for (const Segment& s : segments)
        Put16(sub, s.delta);
    for (int i = 0; i < count; ++i)
        Put16(sub, 0); // no range offsets

    QByteArray table;
    Put16(table, 0); // version
    Put16(table, 1); // one subtable: Windows Unicode BMP
    Put16(table, 3);
    Put16(table, 1);
    // Where the subtable begins: 4 bytes of table header and one record of 8.
    Put32(table, 12);
    table += sub;
    return table;
}

QByteArray Name(const QString& family, const QString& postScript)
{
    const std::array<std::pair<int, QString>, 5> names = {{
        {1, family},
        {2, QStringLiteral("Regular")},
        {3, family},
        {4, family},
        {6, postScript},
    }};
    QByteArray strings;
    QByteArray table;
    Put16(table, 0);
    Put16(table, quint16(names.size()));
    // The strings begin after the 6-byte header and the 12-byte records, at 66 for five names.
    Put16(table, quint16(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (QChar c : text)
            Put16(utf16, c.unicode());
        Put16(table, 3); // Windows
        Put16(table, 1); // Unicode BMP
        Put16(table, 0x409);
        Put16(table, quint16(id));
        Put16(table, quint16(utf16.size()));
        // Counted from the start of the string area, so it has to be taken before this name is
        // appended.
        Put16(table, quint16(strings.size()));
        strings += utf16;
    }
    return table + strings;
}

} // namespace

QByteArray BuildOutlineFont(const OutlineFontRequest& request)
{
    const int em = std::clamp(request.unitsPerEm, 16, 16384);
    // The requested glyphs follow in order, so the one at index i of the request becomes glyph i +
    // 1.
    std::vector<Glyph> glyphs(1); // glyph 0: empty
    glyphs.reserve(request.glyphs.size() + 1);
    std::map<char16_t, int> glyphOf;
    for (const OutlineGlyph& g : request.glyphs) {
        if (glyphs.size() == 0xffff)
            break; // the most a font can count
        // A glyph without a usable character still gets its place and can be drawn by number. When
        // two glyphs claim one character, emplace keeps the first.
        glyphs.push_back(MakeGlyph(g));
        // 0xFFFF ends the cmap; surrogates name no character alone.
        if (g.character != 0 && g.character != 0xffff && !QChar::isSurrogate(g.character))
            glyphOf.emplace(g.character, int(glyphs.size()) - 1);
    }
    const int count = int(glyphs.size());

    qint16 xMin = 0;
    qint16 yMin = 0;
    qint16 xMax = 0;
    qint16 yMax = 0;
    int maxAdvance = 0;
    int minLeft = 0;
    int minRight = 0;
    int maxExtent = 0;
    int maxPoints = 0;
    int maxContours = 0;
    // 65,535 glyphs with the widest advance add up to about 4.3 billion, more than 32 bits hold.
    qint64 advanceSum = 0;
    // The first glyph with contours sets the extremes outright. Compared with the initial zeros, a
    // font whose leftmost point is at 50 would report 0.
    bool any = false;
    for (const Glyph& g : glyphs) {
        maxAdvance = std::max(maxAdvance, g.advance);
        advanceSum += g.advance;
        if (!g.contours)
            continue;
        xMin = any ? std::min(xMin, g.xMin) : g.xMin;
        yMin = any ? std::min(yMin, g.yMin) : g.yMin;
        xMax = any ? std::max(xMax, g.xMax) : g.xMax;
        yMax = any ? std::max(yMax, g.yMax) : g.yMax;
        minLeft = any ? std::min<int>(minLeft, g.xMin) : g.xMin;
        minRight = any ? std::min(minRight, g.advance - g.xMax) : g.advance - g.xMax;
        maxExtent = any ? std::max<int>(maxExtent, g.xMax) : g.xMax;
        maxPoints = std::max(maxPoints, g.points);
        maxContours = std::max(maxContours, g.contours);
        any = true;
    }
    const int ascent = std::clamp(request.ascent, 0, 0x7fff);
    const int descent = std::clamp(request.descent, 0, 0x7fff);

    QByteArray glyf;
    QByteArray loca;
    QByteArray hmtx;
    for (const Glyph& g : glyphs) {
        // One offset per glyph and a closing one after the loop; a glyph's length is the gap to
        // the next offset. The blank glyph 0 followed by a 40-byte glyph gives 0, 0, 40.
        Put32(loca, quint32(glyf.size()));
        glyf += g.data;
        Put16(hmtx, quint16(g.advance));
        Put16(hmtx, quint16(g.contours ? g.xMin : 0));
    }
    Put32(loca, quint32(glyf.size()));

    QByteArray head;
    Put32(head, 0x00010000);
    Put32(head, 0x00010000); // font revision
    Put32(head, 0);          // checksum adjustment, set below
    Put32(head, 0x5F0F3CF5);
    Put16(head, 0x0003); // baseline at y = 0, left side bearing at x = 0
    Put16(head, quint16(em));
    Put32(head, 0); // created
    Put32(head, 0);
    Put32(head, 0); // modified
    Put32(head, 0);
    Put16(head, quint16(xMin));
    Put16(head, quint16(yMin));
    Put16(head, quint16(xMax));
    Put16(head, quint16(yMax));
    Put16(head, quint16((request.weight >= 600 ? 1 : 0) | (request.italic ? 2 : 0)));
    Put16(head, 8); // smallest readable size in pixels
    Put16(head, 2); // font direction hint
    // Has to agree with loca, which is written with Put32.
    Put16(head, 1); // long offsets in loca
    Put16(head, 0);

    QByteArray hhea;
    Put32(hhea, 0x00010000);
    Put16(hhea, quint16(ascent));
    // The request gives the descent as a positive distance, while y runs upwards in the font: 200
    // is stored as -200. The clamp above keeps the negated value within 16 bits.
    Put16(hhea, quint16(-descent));
    Put16(hhea, 0); // line gap
    Put16(hhea, quint16(maxAdvance));
    Put16(hhea, quint16(minLeft));
    Put16(hhea, quint16(minRight));
    Put16(hhea, quint16(maxExtent));
    Put16(hhea, 1); // caret upright
    Put16(hhea, 0);
    Put16(hhea, 0);
    for (int i = 0; i < 5; ++i)
        Put16(hhea, 0);
    // The number of advance and bearing pairs in hmtx, which has one for every glyph.
    Put16(hhea, quint16(count));

    QByteArray maxp;
    Put32(maxp, 0x00010000);
    Put16(maxp, quint16(count));
    Put16(maxp, quint16(maxPoints));
    Put16(maxp, quint16(maxContours));
    Put16(maxp, 0); // composite points
    Put16(maxp, 0); // composite contours
    Put16(maxp, 2); // zones
    for (int i = 0; i < 9; ++i)
        Put16(maxp, 0); // twilight points to component depth: no instructions, no composites

    const quint16 first = glyphOf.empty() ? 0 : glyphOf.begin()->first;
    const quint16 last = glyphOf.empty() ? 0 : glyphOf.rbegin()->first;
    QByteArray os2;
    Put16(os2, 4); // version
    // The count is at least 1, because glyph 0 is always there.
    Put16(os2, quint16(advanceSum / count));
    Put16(os2, quint16(std::clamp(request.weight, 1, 1000)));
    Put16(os2, 5);                      // normal width
    Put16(os2, 0);                      // installable: may be embedded anywhere
    // A fixed share of the em, like the sizes below, not measured from the outlines. Multiplying
    // first keeps the precision: an em of 1000 gives 650.
    Put16(os2, quint16(em * 65 / 100)); // subscript x size
    Put16(os2, quint16(em * 60 / 100));
    Put16(os2, 0);
    Put16(os2, quint16(em * 7 / 100));
    Put16(os2, quint16(em * 65 / 100)); // superscript
    Put16(os2, quint16(em * 60 / 100));
    Put16(os2, 0);
    Put16(os2, quint16(em * 35 / 100));
    Put16(os2, quint16(em * 5 / 100)); // strike-out size and position
    Put16(os2, quint16(em * 25 / 100));
    Put16(os2, 0); // family class
    for (int i = 0; i < 10; ++i)
        Put8(os2, 0); // PANOSE: any
    for (int i = 0; i < 4; ++i)
        Put32(os2, 0); // Unicode ranges
    os2 += "NONE";
    // The italic and bold bits follow the same tests as the style field in head, so both tables
    // describe one style. The regular bit is set only when neither applies.
    Put16(os2,
          quint16((request.italic ? 0x01 : 0) | (request.weight >= 600 ? 0x20 : 0)
                  | (!request.italic && request.weight < 600 ? 0x40 : 0)));
    Put16(os2, first);
    Put16(os2, last);
    Put16(os2, quint16(ascent));
    Put16(os2, quint16(-descent));
    Put16(os2, 0);
    Put16(os2, quint16(ascent));
    // Positive here, unlike the descent three values earlier: this field holds a distance below
    // the baseline.
    Put16(os2, quint16(descent));
    Put32(os2, 0); // code pages
    Put32(os2, 0);
    Put16(os2, quint16(em / 2));      // x height
    Put16(os2, quint16(em * 7 / 10)); // cap height
    Put16(os2, 0);                    // default character: glyph 0
    Put16(os2, 0x20);                 // break character
    Put16(os2, 1);                    // context

    QByteArray post;
    Put32(post, 0x00030000); // no glyph names
    Put32(post, 0);          // italic angle
    Put16(post, quint16(qint16(std::clamp(-request.underlinePosition, -0x7fff, 0x7fff))));
    Put16(post, quint16(std::clamp(request.lineThickness, 0, 0x7fff)));
    for (int i = 0; i < 5; ++i)
        Put32(post, 0);

    QString postScript;
    // PostScript names allow neither blanks nor delimiters, so "My Font (A)" becomes "MyFontA". A
    // family without any printable ASCII character left gets the fallback name.
    for (QChar c : request.family)
        if (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("[](){}<>/%").contains(c))
            postScript += c;
    if (postScript.isEmpty())
        postScript = QStringLiteral("Outlines");

    // The directory lists tables by tag, in byte order.
    const std::array<std::pair<const char*, QByteArray>, 10> tables = {{
        {"OS/2", os2},
        {"cmap", Cmap(glyphOf)},
        {"glyf", glyf},
        {"head", head},
        {"hhea", hhea},
        {"hmtx", hmtx},
        {"loca", loca},
        {"maxp", maxp},
        {"name", Name(request.family, postScript)},
        {"post", post},
    }};
    const int n = int(tables.size());
    const auto [power, exponent] = PowerOfTwoBelow(n);
    QByteArray font;
    Put32(font, 0x00010000);
    Put16(font, quint16(n));
    Put16(font, quint16(power * 16));
    Put16(font, quint16(exponent));
    Put16(font, quint16(n * 16 - power * 16));
    // The first table follows the 12-byte header and 16 bytes per directory entry: 172 for ten
    // tables.
    qsizetype offset = 12 + 16 * n;
    qsizetype headOffset = 0;
    for (const auto& [tag, data] : tables) {
        font.append(tag, 4);
        Put32(font, Checksum(data));
        Put32(font, quint32(offset));
        // The true length, without padding. The offset moves on by the padded length, which must
        // match what PadTo4 adds below: 54 bytes of head take up 56.
        Put32(font, quint32(data.size()));
        if (qstrcmp(tag, "head") == 0)
            headOffset = offset;
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, data] : tables) {
        font += data;
        PadTo4(font);
    }
    // The sum is taken while this field, 8 bytes into head, is still zero. Storing the difference
    // makes the words of the finished file add up to the constant. The entry for head in the
    // directory keeps the checksum computed with the zero.
    qToBigEndian<quint32>(0xB1B0AFBA - Checksum(font), font.data() + headOffset + 8);
    return font;
}
