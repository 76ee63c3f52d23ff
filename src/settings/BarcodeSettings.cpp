/*
 * Carries the barcode settings between the profile and BarcodeSettings. The enumerations are
 * stored as words, and one table for each serves both writing and reading, so the two directions
 * cannot drift apart. Loading puts a default in place of each word it does not know, and saving
 * writes all the keys before a single flush.
 */
#include "settings/BarcodeSettings.h"

#include "settings/LayoutSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <array>
#include <utility>

namespace {

// A value without a row gives an empty string; BarcodeType::None is written that way.
template <typename Enum, size_t N>
QString WordOf(const std::array<std::pair<Enum, const char*>, N>& words, Enum value)
{
    for (const auto& [e, word] : words) {
        if (e == value)
            return QString::fromLatin1(word);
    }
    return {};
}

// Blanks are trimmed and case is ignored, so " EAN13 " gives Ean13. An empty text equals no word
// and gives the fallback.
template <typename Enum, size_t N>
Enum FromWord(const std::array<std::pair<Enum, const char*>, N>& words, const QString& text, Enum fallback)
{
    const QString word = text.trimmed();
    for (const auto& [e, w] : words) {
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return e;
    }
    return fallback;
}

// None has no row: it is saved as an empty word, which reads back as the fallback None. A new type
// needs a row and a larger array size, or it would be saved as empty too and come back as None.
constexpr std::array<std::pair<BarcodeType, const char*>, 6> kTypeWords{{
    {BarcodeType::Code128, "code128"},
    {BarcodeType::Ean13, "ean13"},
    {BarcodeType::Ean8, "ean8"},
    {BarcodeType::UpcA, "upca"},
    {BarcodeType::Qr, "qr"},
    {BarcodeType::DataMatrix, "datamatrix"},
}};

constexpr std::array<std::pair<BarcodeSource, const char*>, 3> kSourceWords{{
    {BarcodeSource::Label, "label"},
    {BarcodeSource::First, "first"},
    {BarcodeSource::Last, "last"},
}};

constexpr std::array<std::pair<BarcodeLevel, const char*>, 4> kLevelWords{{
    {BarcodeLevel::L, "L"},
    {BarcodeLevel::M, "M"},
    {BarcodeLevel::Q, "Q"},
    {BarcodeLevel::H, "H"},
}};

QString ReadWord(const QString& key)
{
    return CSettingsAccessor::Store().GetProfileString(CSettingsAccessor::kSection, key);
}

} // namespace

QString BarcodeTypeWord(BarcodeType type) { return WordOf(kTypeWords, type); }
// The fallbacks here and below (None, Label, M) equal the member defaults of BarcodeSettings.
// Change them together, so that an unknown word and a fresh struct keep the same meaning.
BarcodeType BarcodeTypeFromWord(const QString& word) { return FromWord(kTypeWords, word, BarcodeType::None); }
QString BarcodeSourceWord(BarcodeSource source) { return WordOf(kSourceWords, source); }
BarcodeSource BarcodeSourceFromWord(const QString& word) { return FromWord(kSourceWords, word, BarcodeSource::Label); }
QString BarcodeLevelWord(BarcodeLevel level) { return WordOf(kLevelWords, level); }
BarcodeLevel BarcodeLevelFromWord(const QString& word) { return FromWord(kLevelWords, word, BarcodeLevel::M); }

BarcodeSettings LoadBarcodeSettings()
{
    BarcodeSettings s;
    // A stored value of the wrong size gives a rectangle of width 0, and Shown() is then false
    // even when a type is set.
    s.m_rect = ReadLabelRect(BarcodeKeys::kRect);
    s.m_type = BarcodeTypeFromWord(ReadWord(BarcodeKeys::kType));
    s.m_source = BarcodeSourceFromWord(ReadWord(BarcodeKeys::kSource));
    s.m_level = BarcodeLevelFromWord(ReadWord(BarcodeKeys::kLevel));
    // The default 1 keeps the text on for a profile without the key, as the struct does; any
    // number but 0 counts as on.
    s.m_humanText =
        CSettingsAccessor::Store().GetProfileInt(CSettingsAccessor::kSection, BarcodeKeys::kHumanText, 1) != 0;
    return s;
}

bool SaveBarcodeSettings(const BarcodeSettings& s)
{
    CProfileStore& store = CSettingsAccessor::Store();
    const QString& section = CSettingsAccessor::kSection;
    store.WriteProfileBinary(section, BarcodeKeys::kRect, s.m_rect.ToBytes());
    store.WriteProfileString(section, BarcodeKeys::kType, BarcodeTypeWord(s.m_type));
    store.WriteProfileString(section, BarcodeKeys::kSource, BarcodeSourceWord(s.m_source));
    store.WriteProfileString(section, BarcodeKeys::kLevel, BarcodeLevelWord(s.m_level));
    store.WriteProfileInt(section, BarcodeKeys::kHumanText, s.m_humanText ? 1 : 0);
    return store.Flush();
}
