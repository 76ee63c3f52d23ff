#pragma once

#include "settings/ChosenSheet.h"
#include "settings/LabelRect.h"
#include "settings/LogFont.h"

#include <QString>

#include <array>
#include <cstdint>

// A float of the layout, its profile key and its default (millimetres).
struct FloatSetting
{
    QString key;
    float defaultValue;
};

namespace LayoutKeys {

inline const FloatSetting kOffx{QStringLiteral("m_nOffx"), 0.0f};
inline const FloatSetting kOffy{QStringLiteral("m_nOffy"), 0.0f};
inline const FloatSetting kIdCx{QStringLiteral("m_idCx"), 77.0f};
inline const FloatSetting kIdCy{QStringLiteral("m_idCy"), 25.0f};
inline const FloatSetting kIdOffCx{QStringLiteral("m_idOffCx"), 2.0f};
inline const FloatSetting kIdOffCy{QStringLiteral("m_idOffCy"), 1.0f};
inline const FloatSetting kPageCx{QStringLiteral("m_pageCx"), 157.0f};
inline const FloatSetting kPageCy{QStringLiteral("m_pageCy"), 215.0f};

inline const QString kFontColor = QStringLiteral("m_fontColor");
inline constexpr int kFontColorDefault = 0;
inline const QString kLogFont = QStringLiteral("m_logfont");
inline const QString kImagePath = QStringLiteral("m_strIDImg");
inline const QString kTitle = QStringLiteral("m_strIDTitle");
inline const QString kTitleDefault = QStringLiteral("k71 张");
inline const QString kImageRect = QStringLiteral("ImageRect");
inline const QString kTitleRect = QStringLiteral("TitleRect");
inline const QString kContextRect = QStringLiteral("ContextRect");
// Written only for a roll layout, so a sheet layout's profile stays as it was.
inline const QString kMedia = QStringLiteral("Media");
inline const QString kFeedRotation = QStringLiteral("FeedRotation");

} // namespace LayoutKeys

// What the labels are on. On a roll the page is one label, or one row of a
// 2- or 3-across roll: m_pageCx is the liner's width, m_pageCy the label's
// length along the roll (m_nOffy + m_idCy), and m_idOffCy is the gap between
// labels along the roll (0 on a continuous roll, whose m_idCy is the length
// cut for each label). A thermal printer is told that gap; pages never hold
// a second row.
enum class MediaKind : int {
    Sheet = 0,
    Roll = 1,       // die-cut labels with a gap (or black mark) between them
    Continuous = 2, // no gaps: each label is m_idCy long
};

// Everything that says how labels are laid out on a sheet, as one record.
// Nothing keeps a copy between uses: every user reads what it needs when it
// needs it, with the readers below.
struct LayoutSettings
{
    float m_nOffx = LayoutKeys::kOffx.defaultValue;
    float m_nOffy = LayoutKeys::kOffy.defaultValue;
    float m_idCx = LayoutKeys::kIdCx.defaultValue;
    float m_idCy = LayoutKeys::kIdCy.defaultValue;
    float m_idOffCx = LayoutKeys::kIdOffCx.defaultValue;
    float m_idOffCy = LayoutKeys::kIdOffCy.defaultValue;
    float m_pageCx = LayoutKeys::kPageCx.defaultValue;
    float m_pageCy = LayoutKeys::kPageCy.defaultValue;
    std::uint32_t m_fontColor = LayoutKeys::kFontColorDefault; // COLORREF: red in the lowest byte
    LOGFONTW m_logfont;
    QString m_strIDImg;
    QString m_strIDTitle = LayoutKeys::kTitleDefault;
    LabelRect m_imageRect;
    LabelRect m_titleRect;
    LabelRect m_contextRect;
    ChosenSheet m_sheet;
    MediaKind m_media = MediaKind::Sheet;
    int m_feedRotation = 0; // degrees the page is turned for a printer that feeds sideways: 0, 90, 180, 270

    [[nodiscard]] bool IsRoll() const { return m_media != MediaKind::Sheet; }
};

// Whether degrees is a feed rotation (0, 90, 180, 270).
[[nodiscard]] bool IsFeedRotation(int degrees);

// Whether the eight lengths (paper, offsets, label, gaps) are the same.
[[nodiscard]] bool SameLengths(const LayoutSettings& a, const LayoutSettings& b);

// The edited record keeps its sheet only while its eight lengths are still
// those the sheet was chosen with: otherwise it is no longer that sheet.
void ForgetSheetIfMoved(LayoutSettings& edited, const LayoutSettings& chosen);

// Readers of each kind of value, with the size rules every user shares.
[[nodiscard]] float ReadLayoutFloat(const FloatSetting& setting);
[[nodiscard]] std::uint32_t ReadFontColor();
[[nodiscard]] LOGFONTW ReadLogFont();
[[nodiscard]] QString ReadImagePath();
[[nodiscard]] QString ReadTitle();
[[nodiscard]] LabelRect ReadLabelRect(const QString& key);
[[nodiscard]] ChosenSheet ReadChosenSheet();
// A stored value outside the kinds or rotations counts as a sheet, unturned.
[[nodiscard]] MediaKind ReadMediaKind();
[[nodiscard]] int ReadFeedRotation();

// The whole record, read and written in its field order. The save writes all
// fifteen keys, changed or not, the chosen sheet's keys only when there
// is one and the roll's only for a roll (removing them when not), then puts the profile on disk; false when
// the profile file could not take them (they still hold for this run).
[[nodiscard]] LayoutSettings LoadLayoutSettings();
bool SaveLayoutSettings(const LayoutSettings& settings);
