/*
 * Carries the label layout between the profile and LayoutSettings. Lengths, rectangles and the
 * font are stored as raw bytes, the colour and the media values as integers, the texts as strings.
 * Reading replaces values it cannot use with defaults, so a damaged entry affects its own setting
 * and not the whole load. The stock sheet and the roll settings are optional groups: saving writes
 * a group when it applies and removes its keys when it does not, which keeps old values from
 * returning at the next load.
 */
#include "settings/LayoutSettings.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <cstring>

namespace {

// Copies the float in the machine's own byte order, which LabelRect.h asserts to be little-endian:
// 1.0 becomes 00 00 80 3F. The reading side has to expect the same form.
QByteArray FloatBytes(float value) { return QByteArray(reinterpret_cast<const char*>(&value), sizeof value); }

} // namespace

float ReadLayoutFloat(const FloatSetting& setting) { return ReadProfileFloat(setting.key, setting.defaultValue); }

std::uint32_t ReadFontColor()
{
    // The profile holds a signed integer; the cast brings back the same 32 bits that
    // SaveLayoutSettings cast to int.
    return std::uint32_t(CSettingsAccessor::Store().GetProfileInt(CSettingsAccessor::kSection, LayoutKeys::kFontColor,
                                                                  LayoutKeys::kFontColorDefault));
}

LOGFONTW ReadLogFont()
{
    // Start from all zero: a shorter stored value replaces only its leading
    // bytes, a longer one is not copied at all.
    unsigned char bytes[LOGFONTW::kByteSize] = {};
    (void)ReadProfileBlock(LayoutKeys::kLogFont, bytes, LOGFONTW::kByteSize);
    return LOGFONTW::FromBytes(bytes, LOGFONTW::kByteSize);
}

QString ReadImagePath()
{
    return CSettingsAccessor::Store().GetProfileString(CSettingsAccessor::kSection, LayoutKeys::kImagePath);
}

QString ReadTitle()
{
    // Unlike the image path, the title is read with a default of its own.
    return CSettingsAccessor::Store().GetProfileString(CSettingsAccessor::kSection, LayoutKeys::kTitle,
                                                       LayoutKeys::kTitleDefault);
}

LabelRect ReadLabelRect(const QString& key)
{
    unsigned char bytes[LabelRect::kByteSize] = {};
    // Anything but exactly 32 bytes, even a partly copied shorter value, means no rectangle.
    if (ReadProfileBlock(key, bytes, LabelRect::kByteSize) != LabelRect::kByteSize)
        return LabelRect{};
    return LabelRect::FromBytes(bytes);
}

ChosenSheet ReadChosenSheet()
{
    ChosenSheet sheet;
    sheet.name = CSettingsAccessor::Store().GetProfileString(CSettingsAccessor::kSection, LayoutKeys::kSheetName);
    // The name decides for the whole group. Without one the radius and the label size stay 0, even
    // if their keys are still in the profile.
    if (!sheet.IsSet())
        return sheet;
    sheet.cornerRadius = ReadProfileFloat(LayoutKeys::kSheetRadius, 0);
    sheet.labelWidth = ReadProfileFloat(LayoutKeys::kSheetLabelCx, 0);
    sheet.labelHeight = ReadProfileFloat(LayoutKeys::kSheetLabelCy, 0);
    return sheet;
}

MediaKind ReadMediaKind()
{
    const int stored = CSettingsAccessor::Store().GetProfileInt(CSettingsAccessor::kSection, LayoutKeys::kMedia,
                                                                int(MediaKind::Sheet));
    // The stored number is matched against the known kinds and not simply cast, so a number that
    // is none of them becomes Sheet and no invalid MediaKind gets into the settings.
    switch (stored) {
    case int(MediaKind::Roll):
        return MediaKind::Roll;
    case int(MediaKind::Continuous):
        return MediaKind::Continuous;
    default:
        return MediaKind::Sheet;
    }
}

// Only these four values pass. Others are not wrapped round, so 360 and -90 are refused.
bool IsFeedRotation(int degrees) { return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270; }

int ReadFeedRotation()
{
    const int stored =
        CSettingsAccessor::Store().GetProfileInt(CSettingsAccessor::kSection, LayoutKeys::kFeedRotation, 0);
    // A stored 45, for example, is read as 0 and not rounded to the nearest quarter turn.
    return IsFeedRotation(stored) ? stored : 0;
}

// Compares the eight lengths exactly, without a tolerance, so the smallest change counts. Colour,
// font, texts, rectangles, media and rotation play no part. A length added to the layout has to be
// added here as well, or changing it would not be noticed by ForgetSheetIfMoved.
bool SameLengths(const LayoutSettings& a, const LayoutSettings& b)
{
    return a.m_nOffx == b.m_nOffx && a.m_nOffy == b.m_nOffy && a.m_idCx == b.m_idCx && a.m_idCy == b.m_idCy
        && a.m_idOffCx == b.m_idOffCx && a.m_idOffCy == b.m_idOffCy && a.m_pageCx == b.m_pageCx
        && a.m_pageCy == b.m_pageCy;
}

// Clears the stock sheet from edited as soon as one length differs from chosen: a page width going
// from 210 to 211 makes the layout the user's own, while a new font or title leaves the sheet in
// place. The profile changes only when edited is saved, and the sheet's keys are removed then.
void ForgetSheetIfMoved(LayoutSettings& edited, const LayoutSettings& chosen)
{
    if (!SameLengths(edited, chosen))
        edited.m_sheet = ChosenSheet{};
}

LayoutSettings LoadLayoutSettings()
{
    LayoutSettings s;
    s.m_nOffx = ReadLayoutFloat(LayoutKeys::kOffx);
    s.m_nOffy = ReadLayoutFloat(LayoutKeys::kOffy);
    s.m_idCx = ReadLayoutFloat(LayoutKeys::kIdCx);
    s.m_idCy = ReadLayoutFloat(LayoutKeys::kIdCy);
    s.m_idOffCx = ReadLayoutFloat(LayoutKeys::kIdOffCx);
    s.m_idOffCy = ReadLayoutFloat(LayoutKeys::kIdOffCy);
    s.m_pageCx = ReadLayoutFloat(LayoutKeys::kPageCx);
    s.m_pageCy = ReadLayoutFloat(LayoutKeys::kPageCy);
    s.m_fontColor = ReadFontColor();
    s.m_logfont = ReadLogFont();
    s.m_strIDImg = ReadImagePath();
    s.m_strIDTitle = ReadTitle();
    s.m_imageRect = ReadLabelRect(LayoutKeys::kImageRect);
    s.m_titleRect = ReadLabelRect(LayoutKeys::kTitleRect);
    s.m_contextRect = ReadLabelRect(LayoutKeys::kContextRect);
    s.m_sheet = ReadChosenSheet();
    s.m_media = ReadMediaKind();
    // The media kind is filled in on the line above before IsRoll() is asked; keep this order.
    // When it is not a roll, a rotation left in the profile is ignored and 0 is used.
    s.m_feedRotation = s.IsRoll() ? ReadFeedRotation() : 0;
    return s;
}

bool SaveLayoutSettings(const LayoutSettings& s)
{
    CProfileStore& store = CSettingsAccessor::Store();
    const QString& section = CSettingsAccessor::kSection;
    // The lengths are written under the same FloatSetting keys that LoadLayoutSettings reads, so a
    // key changed there changes for both directions.
    store.WriteProfileBinary(section, LayoutKeys::kOffx.key, FloatBytes(s.m_nOffx));
    store.WriteProfileBinary(section, LayoutKeys::kOffy.key, FloatBytes(s.m_nOffy));
    store.WriteProfileBinary(section, LayoutKeys::kIdCx.key, FloatBytes(s.m_idCx));
    store.WriteProfileBinary(section, LayoutKeys::kIdCy.key, FloatBytes(s.m_idCy));
    store.WriteProfileBinary(section, LayoutKeys::kIdOffCx.key, FloatBytes(s.m_idOffCx));
    store.WriteProfileBinary(section, LayoutKeys::kIdOffCy.key, FloatBytes(s.m_idOffCy));
    store.WriteProfileBinary(section, LayoutKeys::kPageCx.key, FloatBytes(s.m_pageCx));
    store.WriteProfileBinary(section, LayoutKeys::kPageCy.key, FloatBytes(s.m_pageCy));
    store.WriteProfileInt(section, LayoutKeys::kFontColor, int(s.m_fontColor));
    store.WriteProfileBinary(section, LayoutKeys::kLogFont, s.m_logfont.ToBytes());
    store.WriteProfileString(section, LayoutKeys::kImagePath, s.m_strIDImg);
    store.WriteProfileString(section, LayoutKeys::kTitle, s.m_strIDTitle);
    store.WriteProfileBinary(section, LayoutKeys::kImageRect, s.m_imageRect.ToBytes());
    store.WriteProfileBinary(section, LayoutKeys::kTitleRect, s.m_titleRect.ToBytes());
    store.WriteProfileBinary(section, LayoutKeys::kContextRect, s.m_contextRect.ToBytes());
    if (s.m_sheet.IsSet()) {
        store.WriteProfileString(section, LayoutKeys::kSheetName, s.m_sheet.name);
        store.WriteProfileBinary(section, LayoutKeys::kSheetRadius, FloatBytes(s.m_sheet.cornerRadius));
        store.WriteProfileBinary(section, LayoutKeys::kSheetLabelCx, FloatBytes(s.m_sheet.labelWidth));
        store.WriteProfileBinary(section, LayoutKeys::kSheetLabelCy, FloatBytes(s.m_sheet.labelHeight));
    } else {
        // Without the removal the next load would find the old name and take a layout of the
        // user's own for that stock sheet.
        for (const QString& key :
             {LayoutKeys::kSheetName, LayoutKeys::kSheetRadius, LayoutKeys::kSheetLabelCx, LayoutKeys::kSheetLabelCy})
            store.RemoveKey(section, key);
    }
    if (s.IsRoll()) {
        store.WriteProfileInt(section, LayoutKeys::kMedia, int(s.m_media));
        // The same rule as in ReadFeedRotation is applied before writing, so a rotation of 45 held
        // in memory is stored as 0.
        store.WriteProfileInt(section, LayoutKeys::kFeedRotation,
                              IsFeedRotation(s.m_feedRotation) ? s.m_feedRotation : 0);
    } else {
        // With both keys gone, the next load falls back to Sheet and a rotation of 0.
        store.RemoveKey(section, LayoutKeys::kMedia);
        store.RemoveKey(section, LayoutKeys::kFeedRotation);
    }
    // The flush comes after all writes and removals, and its result is what the caller gets.
    return store.Flush();
}
