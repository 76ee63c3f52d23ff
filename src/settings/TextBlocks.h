#pragma once

#include "settings/LabelRect.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Text blocks: besides the logo, the title, the label text and the barcode,
// a layout may place up to kMaxTextBlocks blocks of text on each label, each
// in its own rectangle, font, colour, alignment, rotation and fit. A profile
// without them prints as it always has.

enum class BlockHAlign { Left, Center, Right };
enum class BlockVAlign { Top, Middle, Bottom };
enum class BlockFit { Wrap, OneLine };

struct TextBlock
{
    LabelRect rect; // millimetres from the cell's corner; drawn only when width > 0
    QString text;   // fixed words or a template
    QString family; // empty: the family of the layout's font
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    std::uint32_t color = 0; // COLORREF, as the layout's font colour
    BlockHAlign hAlign = BlockHAlign::Left;
    BlockVAlign vAlign = BlockVAlign::Top;
    int rotation = 0; // degrees clockwise: 0, 90, 180 or 270
    BlockFit fit = BlockFit::Wrap;
    bool shrink = false; // shrink to fit, down to minPointSize
    double minPointSize = 6;

    bool operator==(const TextBlock&) const = default;
};

inline constexpr int kMaxTextBlocks = 16;

// The bounds every reader applies: lengths within ±kMaxBlockLength mm (width and
// height not negative), font sizes above 0 and at most kMaxBlockPointSize.
inline constexpr double kMaxBlockLength = 10000;
inline constexpr double kMaxBlockPointSize = 1000;

// A block's fields as words, one table for the profile and for layout files:
// "x", "y", "width", "height", "text", "font", "size", "bold", "italic",
// "color" (#rrggbb), "align" (left, center, right), "valign" (top, middle,
// bottom), "rotation" (0, 90, 180, 270), "fit" (wrap, line), "shrink" (0, 1),
// "minsize".
[[nodiscard]] const QStringList& TextBlockFieldNames();

// The field's value as its word; empty for a name that is no field.
[[nodiscard]] QString TextBlockField(const TextBlock& block, const QString& name);

// Sets the field from its word. A name that is no field or a value outside
// the field's rule leaves the block unchanged and returns why (in the user's
// language); std::nullopt when it was set.
[[nodiscard]] std::optional<QString> SetTextBlockField(TextBlock& block, const QString& name, const QString& value);

namespace TextBlockKeys {
inline const QString kSection = QStringLiteral("TextBlocks");
inline const QString kCount = QStringLiteral("Count");
// A field's key in the section: "Block<n>.<field>", n from 1.
[[nodiscard]] QString FieldKey(int blockNumber, const QString& field);
} // namespace TextBlockKeys

// The stored blocks, in drawing order. A field absent or outside its rule
// keeps its default; a count outside 0..kMaxTextBlocks counts as 0.
[[nodiscard]] std::vector<TextBlock> LoadTextBlocks();
// Replaces the stored blocks (at most kMaxTextBlocks are kept); the caller flushes.
void SaveTextBlocks(const std::vector<TextBlock>& blocks);
