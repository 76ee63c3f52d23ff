/*
 * Converts the fields of text blocks to words and back, and keeps lists of blocks in the profile.
 * Saving asks TextBlockField for each word and stores it under a numbered key; loading passes each
 * stored word to SetTextBlockField, which checks it before it touches the block. Both directions
 * walk TextBlockFieldNames and share the word tables, so what one writes the other can read.
 * Saving changes the bound store without flushing it.
 */
#include "settings/TextBlocks.h"

#include "settings/NumberText.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QColor>
#include <QCoreApplication>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Gives the first word paired with the value, or an empty string when the table has none. A new
// enumerator therefore needs a row in its table, or it would be saved as an empty word.
template <typename Enum, size_t N>
QString WordOf(const std::array<std::pair<Enum, const char*>, N>& words, Enum value)
{
    for (const auto& [e, word] : words) {
        if (e == value)
            return QString::fromLatin1(word);
    }
    return {};
}

// Ignores case and surrounding white space, so " Center " gives BlockHAlign::Center. Nullopt lets
// the caller tell an unknown word from the first enumerator.
template <typename Enum, size_t N>
std::optional<Enum> FromWord(const std::array<std::pair<Enum, const char*>, N>& words, const QString& text)
{
    const QString word = text.trimmed();
    for (const auto& [e, w] : words) {
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return e;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<BlockHAlign, const char*>, 3> kHAlignWords{{
    {BlockHAlign::Left, "left"},
    {BlockHAlign::Center, "center"},
    {BlockHAlign::Right, "right"},
}};

constexpr std::array<std::pair<BlockVAlign, const char*>, 3> kVAlignWords{{
    {BlockVAlign::Top, "top"},
    {BlockVAlign::Middle, "middle"},
    {BlockVAlign::Bottom, "bottom"},
}};

constexpr std::array<std::pair<BlockFit, const char*>, 2> kFitWords{{
    {BlockFit::Wrap, "wrap"},
    {BlockFit::OneLine, "line"},
}};

// A number as the layout's numbers are written: "." whatever the locale,
// and nothing after it but white space.
std::optional<double> ReadNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok); // QString::toDouble is locale-independent ("C")
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Besides the "1" and "0" that TextBlockField writes, it takes "true" and "false" in any case.
// Other words, such as "yes", "2" or an empty one, give nullopt rather than counting as off.
std::optional<bool> ReadSwitch(const QString& text)
{
    const QString word = text.trimmed();
    if (word == QLatin1String("1") || word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word == QLatin1String("0") || word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// The fewest digits that read back as the very same value, so a block
// stored or written to a file comes back unchanged.
QString NumberWord(double value)
{
    // 0.1 survives at 15 digits, while 0.1 + 0.2 needs 17, since 16 digits read back as 0.3. The
    // last attempt is not checked, because 17 significant digits tell any two doubles apart.
    for (int digits = 15; digits < 17; ++digits) {
        const QString text = NumberText::Format(value, digits);
        if (ReadNumber(text) == value)
            return text;
    }
    return NumberText::Format(value, 17);
}

// Assigns only after the checks, so a refused word leaves field as it was. The bounds themselves
// are allowed: 10000 passes and 10000.5 does not. With notNegative, as for width and height, "-1"
// is refused, though it is a valid x or y.
std::optional<QString> SetLength(double& field, const QString& value, bool notNegative)
{
    const std::optional<double> number = ReadNumber(value);
    if (!number || std::abs(*number) > kMaxBlockLength || (notNegative && *number < 0))
        return QCoreApplication::translate("TextBlocks", "长度须是 %1 到 %2 毫米之间的数")
            .arg(notNegative ? 0 : -kMaxBlockLength)
            .arg(kMaxBlockLength);
    field = *number;
    return std::nullopt;
}

// Zero is refused but the upper bound is allowed, so 0.5 and 1000 pass. The size and the minimum
// size are each checked alone, not against each other.
std::optional<QString> SetPointSize(double& field, const QString& value)
{
    const std::optional<double> number = ReadNumber(value);
    if (!number || *number <= 0 || *number > kMaxBlockPointSize)
        return QCoreApplication::translate("TextBlocks", "字号须大于 0 且不大于 %1 磅").arg(kMaxBlockPointSize);
    field = *number;
    return std::nullopt;
}

} // namespace

// The list decides which fields are saved and loaded, and in which order. A name added here needs
// a branch in both TextBlockField and SetTextBlockField; without them it would be saved as an
// empty string and refused on loading.
const QStringList& TextBlockFieldNames()
{
    static const QStringList names{
        QStringLiteral("x"),        QStringLiteral("y"),     QStringLiteral("width"),  QStringLiteral("height"),
        QStringLiteral("text"),     QStringLiteral("font"),  QStringLiteral("size"),   QStringLiteral("bold"),
        QStringLiteral("italic"),   QStringLiteral("color"), QStringLiteral("align"),  QStringLiteral("valign"),
        QStringLiteral("rotation"), QStringLiteral("fit"),   QStringLiteral("shrink"), QStringLiteral("minsize"),
    };
    return names;
}

// Field names are matched exactly, case included, unlike the words that serve as values.
QString TextBlockField(const TextBlock& b, const QString& name)
{
    if (name == QLatin1String("x"))
        return NumberWord(b.rect.x);
    if (name == QLatin1String("y"))
        return NumberWord(b.rect.y);
    if (name == QLatin1String("width"))
        return NumberWord(b.rect.width);
    if (name == QLatin1String("height"))
        return NumberWord(b.rect.height);
    if (name == QLatin1String("text"))
        return b.text;
    if (name == QLatin1String("font"))
        return b.family;
    if (name == QLatin1String("size"))
        return NumberWord(b.pointSize);
    if (name == QLatin1String("bold"))
        return b.bold ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QLatin1String("italic"))
        return b.italic ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QLatin1String("color")) {
        // Red sits in the lowest byte, so the bytes are written from the low end up: 0x0080FF
        // becomes "#ff8000". The width of 2 with '0' as fill keeps a small part at two digits,
        // giving the seven characters the setter requires.
        return QStringLiteral("#%1%2%3")
            .arg(b.color & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((b.color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((b.color >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    }
    if (name == QLatin1String("align"))
        return WordOf(kHAlignWords, b.hAlign);
    if (name == QLatin1String("valign"))
        return WordOf(kVAlignWords, b.vAlign);
    if (name == QLatin1String("rotation"))
        return QString::number(b.rotation);
    if (name == QLatin1String("fit"))
        return WordOf(kFitWords, b.fit);
    if (name == QLatin1String("shrink"))
        return b.shrink ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QLatin1String("minsize"))
        return NumberWord(b.minPointSize);
    return {};
}

// Each branch parses and checks the value before assigning it, which is what keeps the block
// unchanged on an error. The returned text is translated for display, so callers should test
// whether it is present and not compare its wording.
std::optional<QString> SetTextBlockField(TextBlock& b, const QString& name, const QString& value)
{
    if (name == QLatin1String("x"))
        return SetLength(b.rect.x, value, false);
    if (name == QLatin1String("y"))
        return SetLength(b.rect.y, value, false);
    if (name == QLatin1String("width"))
        return SetLength(b.rect.width, value, true);
    if (name == QLatin1String("height"))
        return SetLength(b.rect.height, value, true);
    if (name == QLatin1String("text")) {
        // Stored untrimmed, since spaces and line breaks at the ends may be part of the words to
        // print.
        b.text = value;
        return std::nullopt;
    }
    if (name == QLatin1String("font")) {
        b.family = value.trimmed();
        return std::nullopt;
    }
    if (name == QLatin1String("size"))
        return SetPointSize(b.pointSize, value);
    if (name == QLatin1String("minsize"))
        return SetPointSize(b.minPointSize, value);
    // The three switches share one check; the assignment below picks the member by name, with
    // shrink as the remaining case.
    if (name == QLatin1String("bold") || name == QLatin1String("italic") || name == QLatin1String("shrink")) {
        const std::optional<bool> on = ReadSwitch(value);
        if (!on)
            return QCoreApplication::translate("TextBlocks", "须是 0 或 1");
        (name == QLatin1String("bold") ? b.bold : name == QLatin1String("italic") ? b.italic : b.shrink) = *on;
        return std::nullopt;
    }
    if (name == QLatin1String("color")) {
        const QString word = value.trimmed();
        const QColor color = QColor::fromString(word);
        // QColor also understands colour names, "#rgb" and "#aarrggbb", so the length and the '#'
        // limit the input to one form. isValid then catches digits that are not hexadecimal, as in
        // "#12345g".
        if (word.size() != 7 || !word.startsWith(QLatin1Char('#')) || !color.isValid())
            return QCoreApplication::translate("TextBlocks", "颜色须写作 #rrggbb");
        // Packs red into the low byte, the reverse of the written order: "#ff8000" gives 0xFF |
        // 0x80 << 8 | 0x00 << 16, which is 0x0080FF.
        b.color =
            std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) | (std::uint32_t(color.blue()) << 16);
        return std::nullopt;
    }
    if (name == QLatin1String("align")) {
        const auto align = FromWord(kHAlignWords, value);
        if (!align)
            return QCoreApplication::translate("TextBlocks", "须是 left、center 或 right");
        b.hAlign = *align;
        return std::nullopt;
    }
    if (name == QLatin1String("valign")) {
        const auto align = FromWord(kVAlignWords, value);
        if (!align)
            return QCoreApplication::translate("TextBlocks", "须是 top、middle 或 bottom");
        b.vAlign = *align;
        return std::nullopt;
    }
    if (name == QLatin1String("rotation")) {
        const QString word = value.trimmed();
        bool ok = false;
        const int degrees = word.toInt(&ok);
        // toInt gives 0 on failure, and 0 is a valid rotation, so ok has to be tested as well.
        // Angles are not normalised: "360" and "-90" are refused.
        if (!ok || (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270))
            return QCoreApplication::translate("TextBlocks", "须是 0、90、180 或 270");
        b.rotation = degrees;
        return std::nullopt;
    }
    if (name == QLatin1String("fit")) {
        const auto fit = FromWord(kFitWords, value);
        if (!fit)
            return QCoreApplication::translate("TextBlocks", "须是 wrap 或 line");
        b.fit = *fit;
        return std::nullopt;
    }
    return QCoreApplication::translate("TextBlocks", "没有这一项");
}

// Block 3's width is kept under "Block3.width". Loading and saving both build their keys here, so
// a change of form would leave blocks already stored unread.
QString TextBlockKeys::FieldKey(int blockNumber, const QString& field)
{
    return QStringLiteral("Block%1.%2").arg(blockNumber).arg(field);
}

std::vector<TextBlock> LoadTextBlocks()
{
    const CProfileStore& store = CSettingsAccessor::Store();
    const int count = store.GetProfileInt(TextBlockKeys::kSection, TextBlockKeys::kCount, 0);
    std::vector<TextBlock> blocks;
    // Too large a count gives no blocks at all, not the first 16: a stored 17 reads as an empty
    // list. This also bounds the loop below.
    if (count <= 0 || count > kMaxTextBlocks)
        return blocks;
    // Passed as the default to mark a missing key, so that an empty stored value still goes
    // through SetTextBlockField.
    const QString absent = QStringLiteral("\x01");
    for (int n = 1; n <= count; ++n) {
        TextBlock block;
        for (const QString& field : TextBlockFieldNames()) {
            const QString value =
                store.GetProfileString(TextBlockKeys::kSection, TextBlockKeys::FieldKey(n, field), absent);
            if (value != absent)
                (void)SetTextBlockField(block, field, value); // a value outside its rule keeps the default
        }
        // Added even when none of its fields were stored, so block n stays at index n - 1 and the
        // drawing order holds.
        blocks.push_back(block);
    }
    return blocks;
}

void SaveTextBlocks(const std::vector<TextBlock>& blocks)
{
    CProfileStore& store = CSettingsAccessor::Store();
    // Clearing first keeps old keys from lingering: going from three blocks to one would otherwise
    // leave the Block2 and Block3 keys behind. With an empty list the section stays removed, which
    // loads as a count of 0.
    store.RemoveSection(TextBlockKeys::kSection);
    // The minimum is taken as size_t, before narrowing to int. Blocks past the limit are dropped
    // from the end, so the count written is one LoadTextBlocks accepts.
    const int count = int(std::min<size_t>(blocks.size(), kMaxTextBlocks));
    if (count == 0)
        return;
    store.WriteProfileInt(TextBlockKeys::kSection, TextBlockKeys::kCount, count);
    for (int n = 1; n <= count; ++n) {
        for (const QString& field : TextBlockFieldNames())
            store.WriteProfileString(TextBlockKeys::kSection, TextBlockKeys::FieldKey(n, field),
                                     TextBlockField(blocks[size_t(n - 1)], field));
    }
}
