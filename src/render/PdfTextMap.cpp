#include "render/PdfTextMap.h"

#include "render/OutlineFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr quint32 kNoGlyph = 0xffffffff;
constexpr qsizetype kMaxClusteredLine = 1024;
// A font holds at most 65,535 glyphs; the first map font of a face holds
// the glyphs its cmap shares only if they are few (a font may map thousands
// of characters to one glyph).
constexpr size_t kMaxLayerGlyphs = 60000;
constexpr size_t kMaxSharedSeeded = 4096;

// Scripts whose glyphs come in the order of their characters, one glyph
// per character unless the font joins or splits them, and that no shaper
// reorders or joins by itself.
bool InOrderScript(char32_t c)
{
    return c < 0x0590 || (c >= 0x1E00 && c < 0x2C00) || (c >= 0x2E80 && c < 0xA4D0) || (c >= 0xAC00 && c < 0xD7B0)
        || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFE30 && c < 0xFE50) || (c >= 0xFF00 && c < 0xFFF0);
}

// Characters the shaper draws with their own cmap glyph when the font
// replaces none: not marks (which may combine), nor hidden or line-breaking ones.
bool DrawnAsIs(char16_t c)
{
    if (!InOrderScript(c))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

// Whether shaping may put other glyphs than the cmap's: the font has one of
// the substitutions applied without being asked for, or Apple's own tables.
bool ShapingReplacesGlyphs(const QRawFont& font)
{
    if (!font.fontTable("morx").isEmpty() || !font.fontTable("mort").isEmpty())
        return true;
    const QByteArray gsub = font.fontTable("GSUB");
    if (gsub.size() < 10)
        return false;
    const auto u16 = [&](qsizetype at) {
        return at >= 0 && at + 2 <= gsub.size() ? int(qFromBigEndian<quint16>(gsub.constData() + at)) : -1;
    };
    const int list = u16(6);
    const int count = u16(list);
    if (count < 0)
        return true; // unreadable: assume the worst
    static const std::array<const char*, 13> kApplied = {"ccmp", "locl", "rlig", "calt", "clig", "liga", "rclt",
                                                         "rvrn", "ltra", "ltrm", "frac", "numr", "dnom"};
    for (int i = 0; i < count; ++i) {
        const qsizetype at = list + 2 + 6 * qsizetype(i);
        if (at + 4 > gsub.size())
            return true;
        for (const char* tag : kApplied)
            if (memcmp(gsub.constData() + at, tag, 4) == 0)
                return true;
    }
    return false;
}

// A face is known by its name and head tables (the faces of a collection
// share the outlines, not the names), and by the weight and slant its
// engine draws it with (which may embolden or slant it).
QByteArray FaceKey(const QRawFont& font)
{
    return font.fontTable("name") + font.fontTable("head") + font.styleName().toUtf8() + ' '
        + QByteArray::number(font.weight()) + ' ' + QByteArray::number(int(font.style())) + ' '
        + QByteArray::number(font.unitsPerEm());
}

// Whether a glyph that the writer gives the text first reads back as
// wanted: the same character, or blank for blank (Qt draws a tab with the
// blank's glyph, so the blank reads back as a tab).
bool ReadsAs(char16_t first, char16_t wanted)
{
    return first == wanted || (first && QChar::isSpace(first) && QChar::isSpace(wanted));
}

// For each UTF-16 unit of text, the glyph (of glyphs in the line, in visual
// order) that carries it: the first glyph of its character's cluster; -1
// for the second unit of a pair and for characters that show nothing.
// Nothing when the glyphs cannot be told apart.
std::optional<std::vector<qsizetype>> Carriers(const QTextLine& line, size_t glyphs, QStringView text, bool rightToLeft)
{
    std::vector<qsizetype> starts; // of the characters
    bool inOrder = !rightToLeft;
    for (qsizetype i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        inOrder = inOrder && InOrderScript(c);
    }
    const auto end = [&](size_t i) { return i + 1 < starts.size() ? starts[i + 1] : text.size(); };
    std::vector<qsizetype> carrier(size_t(text.size()), -1);

    // Mostly one glyph for each character, in order.
    if (inOrder && starts.size() == glyphs) {
        for (size_t i = 0; i < starts.size(); ++i)
            carrier[size_t(starts[i])] = qsizetype(i);
        return carrier;
    }

    // Finding clusters asks the layout about each character, at a cost that
    // grows with the line: longer lines keep their glyphs.
    if (text.size() > kMaxClusteredLine)
        return std::nullopt;
    const auto count = [&](qsizetype from, qsizetype length) {
        qsizetype n = 0;
        for (const QGlyphRun& part : line.glyphRuns(int(from), int(length)))
            n += part.glyphIndexes().size();
        return n;
    };
    if (!rightToLeft) {
        // Left to right, the clusters follow each other. A character whose
        // glyphs come with the one before adds none to it: it joins that
        // cluster (a ligature).
        qsizetype next = 0;
        qsizetype cluster = -1;
        qsizetype before = 0; // glyphs of the character before
        for (size_t i = 0; i < starts.size(); ++i) {
            const qsizetype own = count(starts[i], end(i) - starts[i]);
            if (own > 0) {
                const bool joins = i > 0 && before > 0 && count(starts[i - 1], end(i) - starts[i - 1]) == before;
                if (!joins) {
                    cluster = next;
                    next += own;
                }
                carrier[size_t(starts[i])] = cluster;
            }
            before = own;
        }
        if (next != qsizetype(glyphs))
            return std::nullopt;
        return carrier;
    }

    // Right to left, each character's glyphs are found by their place.
    const auto key = [](quint32 glyph, const QPointF& p) {
        return std::make_tuple(glyph, std::llround(p.x() * 64), std::llround(p.y() * 64));
    };
    std::map<std::tuple<quint32, qint64, qint64>, qsizetype> indexOf;
    qsizetype k = 0;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<QPointF> positions = run.positions();
        const QList<quint32> ids = run.glyphIndexes();
        for (qsizetype j = 0; j < ids.size(); ++j)
            indexOf.emplace(key(ids[j], positions[j]), k++);
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        qsizetype first = LLONG_MAX;
        for (const QGlyphRun& part : line.glyphRuns(int(starts[i]), int(end(i) - starts[i]))) {
            const QList<QPointF> positions = part.positions();
            const QList<quint32> ids = part.glyphIndexes();
            for (qsizetype j = 0; j < ids.size(); ++j) {
                const auto it = indexOf.find(key(ids[j], positions[j]));
                if (it != indexOf.end())
                    first = std::min(first, it->second);
            }
        }
        if (first != LLONG_MAX)
            carrier[size_t(starts[i])] = first;
    }
    return carrier;
}

// Map fonts of all threads get their own file and family names: Qt keeps
// a font face by its file name for as long as anything draws with it.
std::atomic<int> g_mapFontSerial{0};

} // namespace

struct CPdfTextMap::Wanted
{
    quint32 source = kNoGlyph; // the glyph whose outline it shows; none: it shows nothing
    char16_t character = 0;    // what it reads back as; 0: nothing
    int advance = 0;           // font units

    using Key = GlyphKey;
    [[nodiscard]] Key KeyOf() const { return std::make_tuple(source, character, advance); }
};

struct CPdfTextMap::MapFont
{
    QRawFont font;
    std::map<Wanted::Key, quint32> glyphOf; // glyph i + 1 of the font is the layer's known[i]
    std::vector<QRawFont> sized;            // the font at the pixel sizes drawn so far

    QRawFont AtSize(qreal pixelSize)
    {
        for (const QRawFont& f : sized)
            if (f.pixelSize() == pixelSize)
                return f;
        QRawFont f = font;
        f.setPixelSize(pixelSize);
        sized.push_back(f);
        return f;
    }
};

// The glyphs a face's map fonts hold, each character once: a glyph wanted
// for a character that another glyph already has goes to the next layer.
// A glyph keeps its layer, so a layer's newest font holds all before it.
struct CPdfTextMap::Layer
{
    std::vector<Wanted> known;
    std::set<Wanted::Key> keys;    // of known
    QSet<char16_t> characters;     // that known read back as
    std::unique_ptr<MapFont> font; // the newest

    void Add(const Wanted& w)
    {
        keys.insert(w.KeyOf());
        known.push_back(w);
        if (w.character)
            characters.insert(w.character);
    }
};

struct CPdfTextMap::Face
{
    QByteArray key;
    QRawFont design; // at a pixel size of its em: outlines and advances in font units
    // A face without font tables (Qt's boxes for characters no font has) is
    // drawn as outlines without text: nothing to copy.
    bool copied = true;
    bool probed = false;             // for what shaping swaps in for common characters
    std::vector<char16_t> firstChar; // by glyph: the text Qt's PDF writer gives it, 0 for none
    std::vector<quint64> readsBack;  // a bit by character: drawn alone, its glyph reads back as itself
    // Characters whose cmap glyph reads back as another, lower character
    // (Noto Sans CJK draws 一 with the glyph of the radical ⼀), and that glyph.
    std::vector<std::pair<char16_t, quint32>> shared;
    std::vector<Layer> layers;

    char16_t FirstChar(quint32 glyph) const { return glyph < firstChar.size() ? firstChar[glyph] : 0; }
    bool ReadsBack(char16_t c) const { return !readsBack.empty() && ((readsBack[c >> 6] >> (c & 63)) & 1); }
    int Advance(quint32 glyph)
    {
        const auto known = advances.constFind(glyph);
        if (known != advances.constEnd())
            return *known;
        const QList<QPointF> measured = design.advancesForGlyphIndexes(QList<quint32>{glyph});
        const int advance = measured.isEmpty() ? 0 : int(std::lround(measured.first().x()));
        advances.insert(glyph, advance);
        return advance;
    }
    // The advance of the character's own glyph.
    int CharacterAdvance(char16_t c)
    {
        const QChar character(c);
        quint32 glyph = 0;
        int count = 1;
        return design.glyphIndexesForChars(&character, 1, &glyph, &count) ? Advance(glyph) : 0;
    }
    const QPainterPath& Outline(quint32 glyph)
    {
        auto it = outlines.find(glyph);
        if (it == outlines.end())
            it = outlines.insert(glyph, design.pathForGlyph(glyph));
        return *it;
    }
    QHash<quint32, int> advances;          // font units, of the glyphs copied so far
    QHash<quint32, QPainterPath> outlines; // font units, of the glyphs copied so far

    // The layer of w, entered in the first one where its character is free.
    size_t Enter(const Wanted& w)
    {
        if (layers.empty()) {
            // Each new font costs the font database a reload: the first
            // one holds at once the characters whose glyph is shared,
            // which any Chinese text brings one by one.
            layers.emplace_back();
            if (shared.size() <= kMaxSharedSeeded)
                for (const auto& [character, glyph] : shared)
                    layers.front().Add(Wanted{glyph, character, Advance(glyph)});
        }
        for (size_t l = 0;; ++l) {
            if (l == layers.size())
                layers.emplace_back();
            Layer& layer = layers[l];
            if (layer.keys.count(w.KeyOf()))
                return l;
            if (layer.known.size() < kMaxLayerGlyphs && (!w.character || !layer.characters.contains(w.character))) {
                layer.Add(w);
                return l;
            }
        }
    }
};

CPdfTextMap::CPdfTextMap() = default;
CPdfTextMap::~CPdfTextMap() = default;

CPdfTextMap& CPdfTextMap::ForThread()
{
    thread_local CPdfTextMap map;
    return map;
}

bool CPdfTextMap::MakesTextLayer(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

CPdfTextMap::Face& CPdfTextMap::FaceOf(const QRawFont& font)
{
    if (Face* known = m_faceOfFont.value(font))
        return *known;
    const QByteArray key = FaceKey(font);
    auto found = std::find_if(m_faces.begin(), m_faces.end(), [&](const auto& f) { return f->key == key; });
    if (found == m_faces.end()) {
        auto face = std::make_unique<Face>();
        face->key = key;
        face->design = font;
        face->design.setPixelSize(font.unitsPerEm());
        face->copied = !font.fontTable("head").isEmpty();

        // The writer takes, for each glyph, the first character of the BMP
        // that the font engine maps to it.
        std::vector<QChar> chars;
        chars.reserve(0x10000);
        for (char32_t c = 1; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c))
                chars.push_back(QChar(char16_t(c)));
        std::vector<quint32> glyphs(chars.size());
        int count = int(glyphs.size());
        if (!font.glyphIndexesForChars(chars.data(), int(chars.size()), glyphs.data(), &count))
            count = 0;
        const quint32 top = count ? *std::max_element(glyphs.begin(), glyphs.begin() + count) : 0;
        face->firstChar.assign(size_t(top) + 1, 0);
        for (int i = 0; i < count; ++i)
            if (glyphs[size_t(i)] && !face->firstChar[glyphs[size_t(i)]])
                face->firstChar[glyphs[size_t(i)]] = chars[size_t(i)].unicode();
        for (int i = 0; i < count; ++i) {
            const quint32 glyph = glyphs[size_t(i)];
            if (glyph && !ReadsAs(face->firstChar[glyph], chars[size_t(i)].unicode()))
                face->shared.emplace_back(chars[size_t(i)].unicode(), glyph);
        }
        if (!ShapingReplacesGlyphs(font)) {
            face->readsBack.assign(0x10000 / 64, 0);
            for (int i = 0; i < count; ++i) {
                const char16_t c = chars[size_t(i)].unicode();
                if (glyphs[size_t(i)] && ReadsAs(face->firstChar[glyphs[size_t(i)]], c) && DrawnAsIs(c))
                    face->readsBack[c >> 6] |= quint64(1) << (c & 63);
            }
        }
        m_faces.push_back(std::move(face));
        found = m_faces.end() - 1;
    }
    m_faceOfFont.insert(font, found->get());
    return **found;
}

bool CPdfTextMap::ReadsBack(const QFont& font, QStringView text)
{
    if (!m_lastFontFace || font != m_lastFont) {
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            return false;
        m_lastFontFace = &FaceOf(raw);
        m_lastFont = font;
    }
    const Face& face = *m_lastFontFace;
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return face.ReadsBack(c.unicode()); });
}

std::optional<QRawFont> CPdfTextMap::LoadFont(const QByteArray& data, const QString& family)
{
    // Qt's PDF writer embeds a font with its text map only when the font
    // came from a file; one loaded from memory is drawn as bare outlines.
    // The file and the font database serve only to load it: FreeType keeps
    // the file mapped from then on, and no font list shows the family.
    QTemporaryFile file(QDir::tempPath()
                        + QStringLiteral("/etikor-text-%1-%2-XXXXXX.ttf")
                              .arg(QCoreApplication::applicationPid())
                              .arg(++g_mapFontSerial));
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        return std::nullopt;
    const int id = QFontDatabase::addApplicationFont(file.fileName());
    if (id < 0)
        return std::nullopt;
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(font);
    QFontDatabase::removeApplicationFont(id);
    if (!raw.isValid() || raw.familyName() != family)
        return std::nullopt;
    return raw;
}

CPdfTextMap::MapFont* CPdfTextMap::MapFontFor(Face& face, Layer& layer, const std::vector<Wanted::Key>& wanted)
{
    if (layer.font && std::all_of(wanted.begin(), wanted.end(), [&](const Wanted::Key& k) {
            return layer.font->glyphOf.count(k) != 0;
        }))
        return layer.font.get();

    OutlineFontRequest request;
    request.family = QStringLiteral("Etikor Text %1").arg(m_fontsMade++);
    request.unitsPerEm = int(face.design.unitsPerEm());
    request.ascent = int(std::lround(face.design.ascent()));
    request.descent = int(std::lround(face.design.descent()));
    request.underlinePosition = int(std::lround(face.design.underlinePosition()));
    request.lineThickness = int(std::lround(face.design.lineThickness()));
    request.glyphs.reserve(layer.known.size());
    auto made = std::make_unique<MapFont>();
    for (const Wanted& w : layer.known) {
        OutlineGlyph glyph;
        if (w.source != kNoGlyph)
            glyph.outline = face.Outline(w.source);
        glyph.advance = w.advance;
        glyph.character = w.character;
        request.glyphs.push_back(std::move(glyph));
        made->glyphOf.emplace(w.KeyOf(), quint32(request.glyphs.size()));
    }
    std::optional<QRawFont> loaded = LoadFont(BuildOutlineFont(request), request.family);
    if (!loaded) {
        m_cannotMake = true; // and would not the next time: text is drawn as it was
        return nullptr;
    }
    made->font = *loaded;
    layer.font = std::move(made);
    return layer.font.get();
}

std::optional<QList<QGlyphRun>> CPdfTextMap::Mapped(const QTextLayout& layout, QStringView text)
{
    if (m_cannotMake || layout.lineCount() != 1)
        return std::nullopt;
    // The line's runs come in visual order (the layout's own are merged by font).
    const QTextLine line = layout.lineAt(0);
    const QList<QGlyphRun> runs = line.glyphRuns();
    std::vector<Face*> faces;
    faces.reserve(size_t(runs.size()));
    std::vector<quint32> glyphs; // of all runs, in order
    bool rightToLeft = false;
    for (const QGlyphRun& run : runs) {
        if (!run.rawFont().isValid())
            return std::nullopt;
        faces.push_back(&FaceOf(run.rawFont()));
        const QList<quint32> ids = run.glyphIndexes();
        glyphs.insert(glyphs.end(), ids.begin(), ids.end());
        rightToLeft = rightToLeft || run.isRightToLeft();
    }
    std::vector<Face*> faceOf; // by glyph
    faceOf.reserve(glyphs.size());
    for (qsizetype r = 0; r < runs.size(); ++r)
        faceOf.insert(faceOf.end(), size_t(runs[r].glyphIndexes().size()), faces[size_t(r)]);

    // Most lines read back as they are: the glyphs' texts in order make the line.
    if (!rightToLeft && qsizetype(glyphs.size()) == text.size()) {
        bool same = true;
        for (size_t k = 0; same && k < glyphs.size(); ++k)
            same = ReadsAs(faceOf[k]->FirstChar(glyphs[k]), text[qsizetype(k)].unicode());
        if (same)
            return std::nullopt;
    }

    const std::optional<std::vector<qsizetype>> carriers = Carriers(line, glyphs.size(), text, rightToLeft);
    if (!carriers)
        return std::nullopt;
    // What each glyph stands for. Characters beyond the BMP cannot be
    // written in the writer's text map: they read back as nothing.
    std::vector<std::u16string> wants(glyphs.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((*carriers)[size_t(i)] >= 0 && !text[i].isSurrogate())
            wants[size_t((*carriers)[size_t(i)])] += text[i].unicode();

    std::vector<bool> fine(glyphs.size());
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const char16_t first = faceOf[k]->FirstChar(glyphs[k]);
        const std::u16string& want = wants[k];
        fine[k] = !faceOf[k]->copied || (want.size() == 1 ? ReadsAs(first, want.front()) : want.empty() && !first);
    }
    if (std::all_of(fine.begin(), fine.end(), [](bool f) { return f; }))
        return std::nullopt;

    // Each map font costs the font database a reload. The first time a face
    // needs one, what shaping swaps in for the characters most labels are
    // made of goes into it at once (laid out in the line's font), rather than
    // into one font after the other as they come.
    if (std::any_of(faces.begin(), faces.end(), [](const Face* f) { return !f->probed; })) {
        for (Face* face : faces)
            face->probed = true;
        const QString probe = QStringLiteral("A0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz "
                                             "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ 价0123456789 ff fi fl ffi ffl");
        QTextLayout probing(probe, layout.font());
        probing.beginLayout();
        probing.createLine();
        probing.endLayout();
        (void)Mapped(probing, probe);
    }

    // What the other glyphs want from the map fonts. A glyph standing for
    // no character, or for several (a ligature), is copied to read back as
    // nothing; each of its characters then comes with a glyph without
    // outline, as far into its advance as the character comes.
    struct Place
    {
        size_t layer;
        Wanted::Key key;
        int offset; // font units from the glyph's origin
    };
    std::map<std::pair<Face*, size_t>, std::vector<Wanted::Key>> wantedBy; // by face and layer
    std::vector<std::vector<Place>> places(glyphs.size());
    for (size_t k = 0; k < glyphs.size(); ++k) {
        if (fine[k])
            continue;
        Face* face = faceOf[k];
        const std::u16string& want = wants[k];
        const int advance = face->Advance(glyphs[k]);
        const auto place = [&](const Wanted& w, int offset) {
            const size_t layer = face->Enter(w);
            wantedBy[{face, layer}].push_back(w.KeyOf());
            places[k].push_back(Place{layer, w.KeyOf(), offset});
        };
        if (want.size() == 1) {
            place(Wanted{glyphs[k], want.front(), advance}, 0);
            continue;
        }
        place(Wanted{glyphs[k], 0, advance}, 0);
        for (size_t m = 0; m < want.size(); ++m)
            place(Wanted{kNoGlyph, want[m], face->CharacterAdvance(want[m])}, int(m) * advance / int(want.size()));
    }
    std::map<std::pair<Face*, size_t>, MapFont*> fontsBy;
    for (const auto& [where, keys] : wantedBy) {
        MapFont* font = MapFontFor(*where.first, where.first->layers[where.second], keys);
        if (!font)
            return std::nullopt; // no font could be made: the line stays as it was
        fontsBy[where] = font;
    }

    // The runs again, cut where the font changes.
    QList<QGlyphRun> out;
    size_t k = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QGlyphRun& run = runs[r];
        Face* face = faces[size_t(r)];
        const QList<QPointF> positions = run.positions();
        const qreal pixelSize = run.rawFont().pixelSize();
        const qreal scale = pixelSize / face->design.unitsPerEm();
        QRawFont current;
        QList<quint32> ids;
        QList<QPointF> at;
        const auto flush = [&] {
            if (ids.isEmpty())
                return;
            // Each run drawn costs the PDF writer a text object of its own:
            // a piece in the font of the one before, with the same lines,
            // joins it (the line's own runs split where only the script does).
            if (!out.isEmpty()) {
                QGlyphRun& last = out.last();
                if (last.rawFont() == current && last.overline() == run.overline()
                    && last.underline() == run.underline() && last.strikeOut() == run.strikeOut()
                    && last.isRightToLeft() == run.isRightToLeft()) {
                    last.setGlyphIndexes(last.glyphIndexes() + ids);
                    last.setPositions(last.positions() + at);
                    ids.clear();
                    at.clear();
                    return;
                }
            }
            QGlyphRun piece;
            piece.setRawFont(current);
            piece.setGlyphIndexes(ids);
            piece.setPositions(at);
            piece.setOverline(run.overline());
            piece.setUnderline(run.underline());
            piece.setStrikeOut(run.strikeOut());
            piece.setRightToLeft(run.isRightToLeft());
            out.append(piece);
            ids.clear();
            at.clear();
        };
        const auto put = [&](const QRawFont& font, quint32 id, const QPointF& p) {
            if (!(font == current)) {
                flush();
                current = font;
            }
            ids.append(id);
            at.append(p);
        };
        for (qsizetype j = 0; j < positions.size(); ++j, ++k) {
            if (fine[k]) {
                put(run.rawFont(), glyphs[k], positions[j]);
                continue;
            }
            for (const Place& place : places[k]) {
                MapFont* font = fontsBy.at({face, place.layer});
                put(font->AtSize(pixelSize), font->glyphOf.at(place.key),
                    positions[j] + QPointF(place.offset * scale, 0));
            }
        }
        flush();
    }
    return out;
}
