// The layout readers fed whatever a profile may hold: the input, split into
// records, becomes stored values (bytes, strings, integers, of any size) of
// the fifteen layout keys in the process's temporary profile, written
// through CProfileStore. Every reader must then give what its size rules say
// for what was stored, LoadLayoutSettings the same, and the page grid and
// the sheet geometry built on them must stay sane.
//
// Input: flags, dpi, then records of tag, length, payload (cut short at the
// end of the input). Flags bit 0: put the profile on disk before reading,
// so the values come back through the file. The dpi byte chooses the
// device resolution. Tag bits 0-3: the key; bits 4-5: stored as bytes,
// UTF-8 text, raw UTF-16 text, or an integer (the payload's first four
// bytes, little-endian); bit 6: the payload repeated 33 times, for values
// of some KiB (not more: under AddressSanitizer QSettings takes time that
// grows with the square of a value's length to write it); bit 7: put the
// profile on disk after this record. Key 15 is no key: bits 4-5 then say
// 1, let an event loop turn deliver what QSettings posted (it syncs itself
// then, as in the program), or 2, remove the whole section.

#include "FuzzSupport.h"

#include "labels/PageGrid.h"
#include "render/SheetGeometry.h"
#include "settings/LabelRect.h"
#include "settings/LayoutSettings.h"
#include "settings/LogFont.h"
#include "settings/SheetLayout.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QString>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace {

enum class Kind { Bytes, Utf8, Utf16, Int };

struct Stored
{
    Kind kind;
    QByteArray bytes; // Kind::Bytes
    QString text;     // Utf8, Utf16; Int as the profile keeps it
    int number = 0;   // Kind::Int
};

// Whether the value reads back as it was stored. Any value may come back
// through the file: the store reads the file again whenever it changed, and
// QSettings writes it by itself at an event loop turn. Text the INI file
// cannot hold does not: QSettings writes a lone surrogate as U+FFFD or not
// at all, and drops a U+FEFF at the start of a value when it reads the
// file. What such text reads back as is Qt's affair.
bool Exact(const Stored& s)
{
    return s.kind == Kind::Bytes || s.kind == Kind::Int || (s.text.isValidUtf16() && !s.text.startsWith(QChar(0xFEFF)));
}

using U128 = unsigned __int128;

constexpr int kKeyCount = 15;
const FloatSetting* const kFloats[8] = {&LayoutKeys::kOffx,   &LayoutKeys::kOffy,    &LayoutKeys::kIdCx,
                                        &LayoutKeys::kIdCy,   &LayoutKeys::kIdOffCx, &LayoutKeys::kIdOffCy,
                                        &LayoutKeys::kPageCx, &LayoutKeys::kPageCy};
const QString* const kRects[3] = {&LayoutKeys::kImageRect, &LayoutKeys::kTitleRect, &LayoutKeys::kContextRect};

// Key i: the eight floats, colour, font, image path, title, three rectangles.
QString KeyName(int i)
{
    if (i < 8)
        return kFloats[i]->key;
    switch (i) {
    case 8:
        return LayoutKeys::kFontColor;
    case 9:
        return LayoutKeys::kLogFont;
    case 10:
        return LayoutKeys::kImagePath;
    case 11:
        return LayoutKeys::kTitle;
    default:
        return *kRects[i - 12];
    }
}

template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

QByteArray StoredBytes(const std::optional<Stored>& s) { return s && s->kind == Kind::Bytes ? s->bytes : QByteArray(); }

float ExpectedFloat(const std::optional<Stored>& s, float defaultValue)
{
    const QByteArray bytes = StoredBytes(s);
    if (bytes.size() != 4)
        return defaultValue;
    float value;
    std::memcpy(&value, bytes.constData(), 4);
    return value;
}

// A 32-bit value, signed or unsigned, kept as decimal text; anything else gives the default 0.
std::uint32_t ExpectedColor(const std::optional<Stored>& s)
{
    if (!s || s->kind == Kind::Bytes)
        return 0;
    if (s->kind == Kind::Int)
        return std::uint32_t(s->number);
    bool ok = false;
    const qlonglong n = s->text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < qlonglong(INT_MIN) || n > qlonglong(UINT_MAX))
        return 0;
    return std::uint32_t(quint64(n));
}

LOGFONTW ExpectedLogFont(const std::optional<Stored>& s)
{
    const QByteArray bytes = StoredBytes(s);
    if (bytes.size() > LOGFONTW::kByteSize)
        return LOGFONTW{};
    return LOGFONTW::FromBytes(bytes.constData(), int(bytes.size()));
}

QString ExpectedText(const std::optional<Stored>& s, const QString& defaultValue)
{
    if (!s || s->kind == Kind::Bytes)
        return defaultValue;
    return s->text;
}

LabelRect ExpectedRect(const std::optional<Stored>& s)
{
    const QByteArray bytes = StoredBytes(s);
    return bytes.size() == LabelRect::kByteSize ? LabelRect::FromBytes(bytes.constData()) : LabelRect{};
}

// A length in millimetres over the scale, truncated toward zero as whole pixels.
void CheckPixels(int pixels, float mm, float mmPerPixel)
{
    const float exact = mm / mmPerPixel;
    if (std::isnan(exact)) {
        FUZZ_CHECK(pixels == 0);
        return;
    }
    if (exact >= 1.0f)
        FUZZ_CHECK(pixels >= 1);
    else if (exact <= -1.0f)
        FUZZ_CHECK(pixels <= -1);
    else
        FUZZ_CHECK(pixels == 0);
    if (std::fabs(exact) < 2147483520.0f)
        FUZZ_CHECK(std::fabs(double(exact) - pixels) < 1.0);
}

constexpr std::int64_t kMaxSlotCoordinate = std::int64_t(1) << 28; // as the painter keeps slots
constexpr int kMaxPixel = 1 << 29;

void CheckElementRects(int x, int y, const LabelRect& rect, const SheetScale& scale)
{
    const QRect visible(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2));
    if (const std::optional<QRect> image = LabelImageRect(x, y, rect, scale)) {
        FUZZ_CHECK(rect.width > 0);
        FUZZ_CHECK(std::abs(image->left()) <= kMaxPixel && std::abs(image->top()) <= kMaxPixel);
        FUZZ_CHECK(std::abs(image->width()) <= kMaxPixel && std::abs(image->height()) <= kMaxPixel);
        (void)image->intersects(visible);
    }
    if (const std::optional<QRect> text = LabelTextRect(x, y, rect, scale)) {
        FUZZ_CHECK(rect.width > 0);
        FUZZ_CHECK(std::abs(text->left()) <= kMaxPixel && std::abs(text->top()) <= kMaxPixel);
        const std::int64_t right = std::int64_t(text->x()) + text->width();
        const std::int64_t bottom = std::int64_t(text->y()) + text->height();
        FUZZ_CHECK(right >= -kMaxPixel && right <= kMaxPixel && bottom >= -kMaxPixel && bottom <= kMaxPixel);
        (void)text->intersects(visible);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    CProfileStore& store = *fuzz::g_process->profile;
    const QString& section = CSettingsAccessor::kSection;
    // Each input starts from the section emptied and on disk, whatever the
    // inputs before it left behind.
    store.RemoveSection(section);
    store.Flush();

    static const int kDpis[8] = {96, 72, 120, 144, 150, 300, 600, 1200};
    const int dpiX = kDpis[data[1] & 7];
    const int dpiY = data[1] & 8 ? kDpis[(data[1] >> 4) & 7] : dpiX;

    std::optional<Stored> stored[kKeyCount];
    std::size_t pos = 2;
    while (pos < size) {
        const std::uint8_t tag = data[pos++];
        std::size_t length = 0;
        if (pos < size) {
            length = data[pos++];
            length = std::min(length, size - pos);
        }
        QByteArray payload(reinterpret_cast<const char*>(data + pos), qsizetype(length));
        pos += length;
        if (tag & 0x40)
            payload = payload.repeated(33);
        const int key = tag & 0x0F;
        if (key == 15 && ((tag >> 4) & 3) == 1) {
            QCoreApplication::sendPostedEvents();
        } else if (key == 15 && ((tag >> 4) & 3) == 2) {
            store.RemoveSection(section);
            for (std::optional<Stored>& s : stored)
                s.reset();
        } else if (key < kKeyCount) {
            Stored s{Kind((tag >> 4) & 3), {}, {}, 0};
            const QString name = KeyName(key);
            switch (s.kind) {
            case Kind::Bytes:
                s.bytes = payload;
                store.WriteProfileBinary(section, name, s.bytes);
                break;
            case Kind::Utf8:
                s.text = QString::fromUtf8(payload);
                store.WriteProfileString(section, name, s.text);
                break;
            case Kind::Utf16:
                s.text = QString(payload.size() / 2, Qt::Uninitialized);
                std::memcpy(s.text.data(), payload.constData(), std::size_t(s.text.size()) * 2);
                store.WriteProfileString(section, name, s.text);
                break;
            case Kind::Int: {
                unsigned char four[4] = {};
                std::memcpy(four, payload.constData(), std::size_t(std::min<qsizetype>(payload.size(), 4)));
                std::memcpy(&s.number, four, 4);
                s.text = QString::number(s.number);
                store.WriteProfileInt(section, name, s.number);
                break;
            }
            }
            stored[key] = s;
        }
        if (tag & 0x80)
            store.Flush();
    }
    if (data[0] & 1)
        store.Flush();

    // Each reader, by its size rules.
    float floats[8];
    for (int i = 0; i < 8; ++i) {
        floats[i] = ReadLayoutFloat(*kFloats[i]);
        FUZZ_CHECK(SameBits(floats[i], ExpectedFloat(stored[i], kFloats[i]->defaultValue)));
    }
    const std::uint32_t color = ReadFontColor();
    if (!stored[8] || Exact(*stored[8]))
        FUZZ_CHECK(color == ExpectedColor(stored[8]));
    const LOGFONTW font = ReadLogFont();
    FUZZ_CHECK(SameBits(font, ExpectedLogFont(stored[9])));
    const QString face = font.FaceName();
    FUZZ_CHECK(face.size() <= LOGFONTW::kFaceSize && !face.contains(QChar(0)));
    const QString imagePath = ReadImagePath();
    if (!stored[10] || Exact(*stored[10]))
        FUZZ_CHECK(imagePath == ExpectedText(stored[10], QString()));
    const QString title = ReadTitle();
    if (!stored[11] || Exact(*stored[11]))
        FUZZ_CHECK(title == ExpectedText(stored[11], LayoutKeys::kTitleDefault));
    LabelRect rects[3];
    for (int i = 0; i < 3; ++i) {
        rects[i] = ReadLabelRect(*kRects[i]);
        FUZZ_CHECK(SameBits(rects[i], ExpectedRect(stored[12 + i])));
    }

    // The whole record agrees with the single readers.
    const LayoutSettings all = LoadLayoutSettings();
    const float allFloats[8] = {all.m_nOffx,   all.m_nOffy,   all.m_idCx,   all.m_idCy,
                                all.m_idOffCx, all.m_idOffCy, all.m_pageCx, all.m_pageCy};
    for (int i = 0; i < 8; ++i)
        FUZZ_CHECK(SameBits(allFloats[i], floats[i]));
    FUZZ_CHECK(all.m_fontColor == color && SameBits(all.m_logfont, font));
    FUZZ_CHECK(all.m_strIDImg == imagePath && all.m_strIDTitle == title);
    FUZZ_CHECK(SameBits(all.m_imageRect, rects[0]) && SameBits(all.m_titleRect, rects[1])
               && SameBits(all.m_contextRect, rects[2]));

    // The page grid.
    const GridSettings gs = GridSettings::FromProfile();
    FUZZ_CHECK(SameBits(gs.m_idCx, all.m_idCx) && SameBits(gs.m_idOffCx, all.m_idOffCx)
               && SameBits(gs.m_pageCx, all.m_pageCx) && SameBits(gs.m_nOffx, all.m_nOffx)
               && SameBits(gs.m_idCy, all.m_idCy) && SameBits(gs.m_idOffCy, all.m_idOffCy)
               && SameBits(gs.m_pageCy, all.m_pageCy) && SameBits(gs.m_nOffy, all.m_nOffy));
    const PageGrid grid = ComputePageGrid(gs);
    FUZZ_CHECK(grid.perPage == std::min<std::uint64_t>(std::uint64_t(grid.cols) * grid.rows, UINT32_MAX));
    if (grid.cols > 0)
        FUZZ_CHECK(gs.m_idCx + gs.m_idOffCx >= 1.0f);
    if (grid.rows > 0)
        FUZZ_CHECK(gs.m_idCy + gs.m_idOffCy >= 1.0f);
    for (const std::int64_t labels :
         {std::int64_t(0), std::int64_t(1), std::int64_t(grid.perPage), std::int64_t(grid.perPage) + 1,
          std::int64_t(UINT32_MAX) * 3, std::numeric_limits<std::int64_t>::max()}) {
        const std::uint32_t pages = ComputePageCount(labels, grid.perPage);
        if (grid.perPage == 0 || labels == 0) {
            FUZZ_CHECK(pages == 0);
        } else if (pages != UINT32_MAX) {
            FUZZ_CHECK(U128(pages) * grid.perPage >= U128(labels));
            FUZZ_CHECK(U128(pages - 1) * grid.perPage < U128(labels));
        }
    }

    // The sheet in device pixels, and the elements of a few slots as the painter places them.
    const SheetScale scale = SheetScale::ForDpi(dpiX, dpiY);
    const SheetMetrics m = SheetMetrics::FromLayout(LoadLayoutSettings(), scale);
    CheckPixels(m.xOffset, all.m_nOffx, scale.mmPerPixelX);
    CheckPixels(m.yOffset, all.m_nOffy, scale.mmPerPixelY);
    CheckPixels(m.gapX, all.m_idOffCx, scale.mmPerPixelX);
    CheckPixels(m.gapY, all.m_idOffCy, scale.mmPerPixelY);
    CheckPixels(m.labelWidth, all.m_idCx, scale.mmPerPixelX);
    CheckPixels(m.labelHeight, all.m_idCy, scale.mmPerPixelY);
    CheckPixels(m.sheetHeight, all.m_pageCy, scale.mmPerPixelY);
    FUZZ_CHECK(ScrollExtentWidth(all.m_pageCx, scale) >= 0);
    const std::int64_t extent = ScrollExtentHeight(ComputePageCount(1000, grid.perPage), all.m_pageCy, scale);
    FUZZ_CHECK(extent >= 0 && extent <= (std::int64_t(1) << 62));
    if (m.sheetHeight > 0) {
        for (const std::int64_t scrollY : {std::int64_t(0), extent / 2, extent}) {
            const SheetRange range = ChooseScreenSheets(scrollY, 1000, m.sheetHeight);
            FUZZ_CHECK(range.first >= 0 && range.count >= 1);
        }
    }
    for (const std::uint32_t j : {0u, 1u, grid.rows - 1}) {
        for (const std::uint32_t k : {0u, 1u, grid.cols - 1}) {
            if (j >= grid.rows || k >= grid.cols)
                continue;
            std::int64_t x = 0, y = 0;
            if (__builtin_mul_overflow(std::int64_t(k), m.ColumnPitch(), &x)
                || __builtin_mul_overflow(std::int64_t(j), m.RowPitch(), &y))
                continue;
            x += m.xOffset;
            y += m.yOffset;
            if (x <= -kMaxSlotCoordinate || x >= kMaxSlotCoordinate || y <= -kMaxSlotCoordinate
                || y >= kMaxSlotCoordinate)
                continue;
            for (const LabelRect& rect : rects)
                CheckElementRects(int(x), int(y), rect, scale);
        }
    }

    // No event loop runs here: drop the sync requests QSettings posted, or
    // they pile up (a real leak would still show).
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
    return 0;
}
