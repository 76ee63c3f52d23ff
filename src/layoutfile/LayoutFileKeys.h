#pragma once

#include "settings/LayoutSettings.h"

#include <QString>

// The words of a layout file: its first line, its sections and their keys.
// They are the format, never translated.
namespace LayoutFileKeys {

inline const QString kMagic = QStringLiteral("Etikor layout");
inline constexpr int kVersion = 1;

inline const QString kLayout = QStringLiteral("layout");
inline const QString kFont = QStringLiteral("font");
inline const QString kLogo = QStringLiteral("logo");
inline const QString kBarcode = QStringLiteral("barcode");
inline const QString kRecords = QStringLiteral("records");
inline const QString kSheet = QStringLiteral("sheet");
inline const QString kBlock = QStringLiteral("block");

// The layout's eight lengths, in LayoutSettings' order.
inline const QString kLeft = QStringLiteral("left");
inline const QString kTop = QStringLiteral("top");
inline const QString kLabelWidth = QStringLiteral("label-width");
inline const QString kLabelHeight = QStringLiteral("label-height");
inline const QString kGapAcross = QStringLiteral("gap-across");
inline const QString kGapDown = QStringLiteral("gap-down");
inline const QString kPaperWidth = QStringLiteral("paper-width");
inline const QString kPaperHeight = QStringLiteral("paper-height");
inline const QString kColor = QStringLiteral("color");
inline const QString kTitle = QStringLiteral("title");
inline const QString kLogoRect = QStringLiteral("logo-rect");
inline const QString kTitleRect = QStringLiteral("title-rect");
inline const QString kTextRect = QStringLiteral("text-rect");

inline const QString kName = QStringLiteral("name");
inline const QString kData = QStringLiteral("data");

inline const QString kRect = QStringLiteral("rect");
inline const QString kType = QStringLiteral("type");
inline const QString kSource = QStringLiteral("source");
inline const QString kLevel = QStringLiteral("level");
inline const QString kHumanText = QStringLiteral("human-text");
inline const QString kNone = QStringLiteral("none");

inline const QString kText = QStringLiteral("text");
inline const QString kSerialStart = QStringLiteral("serial-start");
inline const QString kSerialStep = QStringLiteral("serial-step");
inline const QString kDateFormat = QStringLiteral("date-format");

inline const QString kRadius = QStringLiteral("radius");
// Written only for a roll, so a sheet's file stays as older versions wrote it.
inline const QString kMedia = QStringLiteral("media");
inline const QString kFeedRotation = QStringLiteral("feed-rotation");
inline const QString kMediaSheet = QStringLiteral("sheet");
inline const QString kMediaRoll = QStringLiteral("roll");
inline const QString kMediaContinuous = QStringLiteral("continuous");

[[nodiscard]] inline QString MediaWord(MediaKind media)
{
    switch (media) {
    case MediaKind::Roll:
        return kMediaRoll;
    case MediaKind::Continuous:
        return kMediaContinuous;
    case MediaKind::Sheet:
        break;
    }
    return kMediaSheet;
}

// The bounds every length read is held to, in millimetres, as the stock
// sheets and text blocks have them: a sheet is never ten metres.
inline constexpr double kMaxLength = 10000;
// --serial-start's bounds: any shop's numbers, far from overflow.
inline constexpr double kMaxSerial = 1e15;
// A layout file is text and one logo; beyond this it is something else.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

} // namespace LayoutFileKeys
