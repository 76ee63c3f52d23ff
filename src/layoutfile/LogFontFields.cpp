/*
 * Holds the table that ties the font keys of a layout file to the numeric members of LOGFONTW.
 * Code that walks LogFontFields can read or set a member through its entry's get and set without
 * knowing which one it is, and finds the permitted range beside them.
 */
#include "layoutfile/LogFontFields.h"

#include <limits>

namespace {

using I = std::int32_t;
using B = std::uint8_t;
constexpr std::int64_t kIntMin = std::numeric_limits<I>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<I>::max();

// set casts without checking, so min and max must be tested first: 256 put into a B member would
// become 0. The lambdas capture nothing, which lets them convert to plain function pointers.
#define ETIKOR_FONT_FIELD(word, member, type, low, high)                                              \
    LogFontField                                                                                      \
    {                                                                                                 \
        QLatin1StringView(word), low, high, [](const LOGFONTW& f) { return std::int64_t(f.member); }, \
            [](LOGFONTW& f, std::int64_t v) { f.member = type(v); }                                   \
    }

// Table order is the order in which the keys are written.
const LogFontField kFields[] = {
    ETIKOR_FONT_FIELD("height", lfHeight, I, kIntMin, kIntMax),
    ETIKOR_FONT_FIELD("width", lfWidth, I, kIntMin, kIntMax),
    ETIKOR_FONT_FIELD("escapement", lfEscapement, I, kIntMin, kIntMax),
    ETIKOR_FONT_FIELD("orientation", lfOrientation, I, kIntMin, kIntMax),
    ETIKOR_FONT_FIELD("weight", lfWeight, I, 0, 1000),
    ETIKOR_FONT_FIELD("italic", lfItalic, B, 0, 255),
    ETIKOR_FONT_FIELD("underline", lfUnderline, B, 0, 255),
    ETIKOR_FONT_FIELD("strikeout", lfStrikeOut, B, 0, 255),
    ETIKOR_FONT_FIELD("charset", lfCharSet, B, 0, 255),
    ETIKOR_FONT_FIELD("out-precision", lfOutPrecision, B, 0, 255),
    ETIKOR_FONT_FIELD("clip-precision", lfClipPrecision, B, 0, 255),
    ETIKOR_FONT_FIELD("quality", lfQuality, B, 0, 255),
    ETIKOR_FONT_FIELD("pitch-family", lfPitchAndFamily, B, 0, 255),
};

#undef ETIKOR_FONT_FIELD

} // namespace

std::span<const LogFontField> LogFontFields() { return kFields; }
