#pragma once

#include "settings/BarcodeSettings.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
struct BarcodeSymbol;

// The smallest module (narrowest bar, smallest square) a symbol may have:
// about what common scanners still resolve. A symbol whose rectangle would
// make its modules smaller, or its bars shorter than kMinBarHeightMm, is
// not drawn: a symbol that does not scan is worse than none. Decided on the
// stored millimetres, so the screen, the printer and the files agree.
inline constexpr double kMinModuleMm = 0.19;
inline constexpr double kMinBarHeightMm = 3.0;

// The part of a label its barcode carries.
[[nodiscard]] QString BarcodeData(const QString& label, BarcodeSource source);

// Whether the symbol fits a rectangle of the stored millimetres.
[[nodiscard]] bool BarcodeFits(const BarcodeSymbol& symbol, const LabelRect& rectMm);

// Device pixels a module would have in target, before any rounding.
[[nodiscard]] double BarcodeModulePixels(const BarcodeSymbol& symbol, const QRect& target);

// How a symbol's modules meet the device's pixels.
enum class BarcodeModules {
    // Whole pixels when that costs the symbol little (see DrawBarcodeSymbol).
    Usual,
    // Always whole pixels, the largest number that fits, at least one: on a
    // one-bit device a module of 2.5 dots prints its bars 2 and 3 dots wide.
    WholeDots,
};

// Draws the symbol into target (device pixels) in black on white, its
// quiet zones included: a matrix symbol square and centred, a linear one
// across the width with its bars filling the height left by the digits.
// Modules come out in whole device pixels whenever that shrinks the symbol
// by a quarter at most and keeps them kMinModuleMm wide; bars are filled rectangles, so a PDF keeps them as
// vectors. On pixel devices a QR or Data Matrix symbol is drawn once into
// an image at its module size and copied after, the same pixels.
void DrawBarcodeSymbol(QPainter& painter, const QRect& target, const std::shared_ptr<const BarcodeSymbol>& symbol,
                       BarcodeModules modules = BarcodeModules::Usual);

// Labels that went without a barcode (data the kind cannot carry, a symbol
// that does not fit), counted while painting: each label once however many
// copies of it were painted in a row.
class CBarcodeTally
{
public:
    void Count(std::int64_t labelIndex);

    [[nodiscard]] std::int64_t Failed() const { return m_failed; }
    [[nodiscard]] std::int64_t FirstLabel() const { return m_first; } // from 0; -1 when none

    // What the user is told ("" when nothing failed).
    [[nodiscard]] QString Message() const;

    bool operator==(const CBarcodeTally&) const = default;

private:
    std::int64_t m_failed = 0;
    std::int64_t m_first = -1;
    std::int64_t m_last = -1;
};
