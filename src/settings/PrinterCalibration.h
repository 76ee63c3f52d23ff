#pragma once

#include <QString>

// How one printer misplaces a sheet, measured on its calibration page: an
// offset across and down in millimetres and a scale across and down in per
// cent. A printed point p lands at offset + scale × p, both taken from the
// top-left corner of the printable area. Kept in the profile per printer
// name, in the group "Calibration/<printer>", as numbers written with ".".
struct PrinterCalibration
{
    static inline const QString kGroup = QStringLiteral("Calibration");
    static inline const QString kOffsetX = QStringLiteral("OffsetX");
    static inline const QString kOffsetY = QStringLiteral("OffsetY");
    static inline const QString kScaleX = QStringLiteral("ScaleX");
    static inline const QString kScaleY = QStringLiteral("ScaleY");

    // The values taken: far beyond any printer's error, short of values that
    // would put the sheet off the paper or shrink it to nothing.
    static constexpr double kMaxOffsetMm = 50;
    static constexpr double kMinScalePercent = 50;
    static constexpr double kMaxScalePercent = 150;

    double offsetXMm = 0;
    double offsetYMm = 0;
    double scaleXPercent = 100;
    double scaleYPercent = 100;

    // Whether printing with it changes nothing.
    [[nodiscard]] bool IsIdentity() const;

    bool operator==(const PrinterCalibration&) const = default;
};

// The printer's calibration; a value that is missing, unreadable or beyond
// the limits above counts as 0 mm or 100 %, so a printer never calibrated
// prints as the sheet says and a mistyped profile cannot lose the sheet.
[[nodiscard]] PrinterCalibration ReadPrinterCalibration(const QString& printerName);

// Stores the four values and puts the profile on disk; false when the file
// could not take them (they still hold for this run).
bool SavePrinterCalibration(const QString& printerName, const PrinterCalibration& calibration);
