// Random outlines into the outline-font builder (src/render/OutlineFont),
// whose fonts the PDF text map loads into Qt's font engine. Whatever the
// outlines, the font must load with QRawFont, map each character asked for
// to the first glyph that asked for it and nothing else, keep each glyph's
// advance, and keep each outline where its points were.
//
// The input: unitsPerEm, ascent, descent (16 bits each, big-endian), a byte
// of style, then glyphs: character (16 bits), advance (16 bits, signed),
// a count of path elements and the elements, each a type byte (move, line,
// cubic, close) and its points as signed 16-bit halves of font units.

#include "FuzzSupport.h"
#include "render/OutlineFont.h"

#include <QGuiApplication>
#include <QRawFont>

#include <cmath>
#include <map>
#include <set>

namespace {

class CInput
{
public:
    CInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }

    [[nodiscard]] bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint16_t Word() { return std::uint16_t(Byte() << 8 | Byte()); }
    double Half() { return std::int16_t(Word()) / 2.0; }
    QPointF Point()
    {
        const double x = Half();
        return QPointF(x, Half());
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

bool MappedByCmap(char16_t c) { return c != 0 && c != 0xffff && !QChar::isSurrogate(c); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    // The first font loaded sets up fontconfig, which keeps what it sets up
    // for good: done here, it is not taken for the first input's leak.
    const QRawFont first(BuildOutlineFont(OutlineFontRequest{}), 16);
    return first.isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CInput in(data, size);
    OutlineFontRequest request;
    request.family = QStringLiteral("Fuzz Outlines");
    request.unitsPerEm = in.Word();
    request.ascent = in.Word();
    request.descent = in.Word();
    const std::uint8_t style = in.Byte();
    request.weight = style & 1 ? 700 : 400;
    request.italic = style & 2;
    while (!in.AtEnd()) {
        OutlineGlyph glyph;
        glyph.character = in.Word();
        glyph.advance = std::int16_t(in.Word());
        const int elements = in.Byte() % 32;
        for (int e = 0; e < elements && !in.AtEnd(); ++e) {
            switch (in.Byte() % 4) {
            case 0:
                glyph.outline.moveTo(in.Point());
                break;
            case 1:
                glyph.outline.lineTo(in.Point());
                break;
            case 2: {
                const QPointF c1 = in.Point();
                const QPointF c2 = in.Point();
                glyph.outline.cubicTo(c1, c2, in.Point());
                break;
            }
            default:
                glyph.outline.closeSubpath();
                break;
            }
        }
        request.glyphs.push_back(std::move(glyph));
    }

    const QByteArray font = BuildOutlineFont(request);
    const int em = std::clamp(request.unitsPerEm, 16, 16384);
    // At a pixel size of the em, lengths come back in font units.
    QRawFont raw(font, em, QFont::PreferNoHinting);
    FUZZ_CHECK(raw.isValid());
    FUZZ_CHECK(raw.familyName() == request.family);
    FUZZ_CHECK(int(raw.unitsPerEm()) == em);

    // Glyph i of the font is request.glyphs[i - 1]; a character goes to its first glyph.
    std::map<char16_t, quint32> first;
    for (size_t i = 0; i < request.glyphs.size(); ++i)
        if (MappedByCmap(request.glyphs[i].character))
            first.emplace(request.glyphs[i].character, quint32(i + 1));
    for (const auto& [character, glyph] : first) {
        const QChar c(character);
        quint32 found = 0;
        int count = 1;
        FUZZ_CHECK(raw.glyphIndexesForChars(&c, 1, &found, &count) && count == 1);
        FUZZ_CHECK(found == glyph);
        // Neighbours not asked for map to nothing (cmap segments must not run over).
        for (const char16_t next : {char16_t(character - 1), char16_t(character + 1)}) {
            if (!MappedByCmap(next) || first.count(next))
                continue;
            const QChar n(next);
            quint32 none = 1;
            count = 1;
            // Qt gives a tab and a no-break space without a glyph of their own
            // the space's glyph, if the font has one.
            const auto space = first.find(u' ');
            const quint32 expected = (next == u'\t' || next == 0xA0) && space != first.end() ? space->second : 0;
            FUZZ_CHECK(raw.glyphIndexesForChars(&n, 1, &none, &count) && none == expected);
        }
    }

    for (size_t i = 0; i < request.glyphs.size(); ++i) {
        const OutlineGlyph& asked = request.glyphs[i];
        const quint32 glyph = quint32(i + 1);
        const QList<QPointF> advance =
            raw.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        FUZZ_CHECK(advance.size() == 1);
        FUZZ_CHECK(std::fabs(advance.first().x() - std::clamp(asked.advance, 0, 0xffff)) < 0.01);

        // Curves become quadratics whose control points may stand off the
        // cubic's hull by up to half its size, the curve by a quarter; points
        // are rounded and clamped. Nothing may come from anywhere else.
        const QPainterPath loaded = raw.pathForGlyph(glyph);
        if (loaded.isEmpty())
            continue;
        FUZZ_CHECK(!asked.outline.isEmpty());
        const QRectF hull = asked.outline.controlPointRect();
        const double slack = std::hypot(hull.width(), hull.height()) / 4;
        const auto clamp = [](double v) { return std::clamp(v, -16000.0, 16000.0); };
        const QRectF outer = hull.adjusted(-slack, -slack, slack, slack);
        const QRectF got = loaded.boundingRect();
        FUZZ_CHECK(got.left() >= clamp(outer.left()) - 1 && got.right() <= clamp(outer.right()) + 1);
        FUZZ_CHECK(got.top() >= clamp(outer.top()) - 1 && got.bottom() <= clamp(outer.bottom()) + 1);
    }
    return 0;
}
