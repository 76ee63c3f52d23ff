#pragma once

#include "settings/LabelRect.h"

#include <QString>

// The barcode every label carries, kept in the layout section beside the
// other rectangles. A profile without these keys prints no barcode.
namespace BarcodeKeys {

inline const QString kRect = QStringLiteral("BarcodeRect");
inline const QString kType = QStringLiteral("BarcodeType");
inline const QString kSource = QStringLiteral("BarcodeSource");
inline const QString kLevel = QStringLiteral("BarcodeLevel");
inline const QString kHumanText = QStringLiteral("BarcodeHumanText");

} // namespace BarcodeKeys

enum class BarcodeType { None, Code128, Ean13, Ean8, UpcA, Qr, DataMatrix };

// Which part of the label the symbol carries: the whole text, or its first
// or last line as the label text is split into lines (CR, LF, CR LF).
enum class BarcodeSource { Label, First, Last };

// QR error correction; Data Matrix has one fixed level per size.
enum class BarcodeLevel { L, M, Q, H };

struct BarcodeSettings
{
    LabelRect m_rect;
    BarcodeType m_type = BarcodeType::None;
    BarcodeSource m_source = BarcodeSource::Label;
    BarcodeLevel m_level = BarcodeLevel::M;
    bool m_humanText = true; // Code 128, EAN and UPC print their digits under the bars

    // Whether labels carry a symbol at all.
    [[nodiscard]] bool Shown() const { return m_type != BarcodeType::None && m_rect.width > 0; }

    bool operator==(const BarcodeSettings&) const = default;
};

// The stored words: "code128", "ean13", "ean8", "upca", "qr", "datamatrix";
// "label", "first", "last"; "L", "M", "Q", "H". Read without regard to case
// or surrounding blanks; an unknown word counts as the default.
[[nodiscard]] QString BarcodeTypeWord(BarcodeType type);
[[nodiscard]] BarcodeType BarcodeTypeFromWord(const QString& word);
[[nodiscard]] QString BarcodeSourceWord(BarcodeSource source);
[[nodiscard]] BarcodeSource BarcodeSourceFromWord(const QString& word);
[[nodiscard]] QString BarcodeLevelWord(BarcodeLevel level);
[[nodiscard]] BarcodeLevel BarcodeLevelFromWord(const QString& word);

// Read afresh at each use; the rectangle follows the other rectangles'
// rule (anything but exactly 32 bytes is no rectangle).
[[nodiscard]] BarcodeSettings LoadBarcodeSettings();

// Writes all five keys and puts the profile on disk; false when the file
// could not take them (they still hold for this run).
bool SaveBarcodeSettings(const BarcodeSettings& settings);
