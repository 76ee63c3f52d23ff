#pragma once

#include "settings/BarcodeSettings.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

// What to encode, and how.
struct BarcodeRequest
{
    QString data;
    BarcodeType type = BarcodeType::None;
    BarcodeLevel level = BarcodeLevel::M;
    bool humanText = true;

    bool operator==(const BarcodeRequest&) const = default;
};

// One symbol as the barcode library drew it, in modules (X dimension = 1),
// the symbology's quiet zones included, origin at the top-left corner.
struct BarcodeSymbol
{
    enum class Align { Centre, Left, Right };
    struct Text
    {
        QPointF baseline; // the point the text is aligned on, at its baseline
        double size = 0;  // font height, in modules
        Align align = Align::Centre;
        QString text;
    };

    QSizeF size;
    // A two-dimensional symbol keeps square modules. A linear one has bars
    // barHeight tall, which may be stretched to fill its rectangle; what
    // lies below them (guard bars, digits) keeps the module scale.
    bool matrix = false;
    double barHeight = 0;
    std::vector<QRectF> bars; // dark areas
    std::vector<Text> texts;
};

// Why a label gets no symbol.
enum class BarcodeRefusal { None, NoData, Unencodable };

struct BarcodeResult
{
    std::shared_ptr<const BarcodeSymbol> symbol; // null when refused
    BarcodeRefusal refusal = BarcodeRefusal::None;
};

// More than any symbol holds, in UTF-16 units (each at least a byte of UTF-8).
inline constexpr qsizetype kMaxBarcodeData = 4096;

// Encodes the request with the barcode library. Empty data gives no symbol
// and no complaint; data the symbology cannot carry (letters in an EAN, a
// wrong check digit, more than the symbol holds) gives Unencodable. EAN and
// UPC take their digits with or without the check digit, which is checked
// when given. QR and Data Matrix carry text beyond ASCII as UTF-8 with the
// ECI that says so.
[[nodiscard]] BarcodeResult MakeBarcodeSymbol(const BarcodeRequest& request);
