/*
 * Keeps each printer's offsets and scales in the shared profile store as decimal text, one group
 * per printer name. Reading checks the four values separately, so one bad entry falls back without
 * discarding the other three; saving writes all four and then flushes once.
 */
#include "settings/PrinterCalibration.h"

#include "settings/NumberText.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <cmath>

namespace {

QString Group(const QString& printerName) { return PrinterCalibration::kGroup + u'/' + printerName; }

double ReadValue(const QString& group, const QString& key, double fallback, double min, double max)
{
    const QString text = CSettingsAccessor::Store().GetProfileString(group, key);
    const std::optional<double> value = NumberText::Read(text);
    // A value beyond the limits is replaced, not clamped: with limits of -50 and 50, "50" is kept
    // but "50.1" gives the fallback. Text after the number is ignored, so "12 mm" counts as 12.
    if (text.trimmed().isEmpty() || !value || !std::isfinite(*value) || *value < min || *value > max)
        return fallback;
    return *value;
}

} // namespace

bool PrinterCalibration::IsIdentity() const
{
    return offsetXMm == 0 && offsetYMm == 0 && scaleXPercent == 100 && scaleYPercent == 100;
}

PrinterCalibration ReadPrinterCalibration(const QString& printerName)
{
    PrinterCalibration calibration;
    // Without a name there is no group to look up, so the defaults, which change nothing, are
    // returned.
    if (printerName.isEmpty())
        return calibration;
    const QString group = Group(printerName);
    constexpr double kOffset = PrinterCalibration::kMaxOffsetMm;
    constexpr double kMinScale = PrinterCalibration::kMinScalePercent;
    constexpr double kMaxScale = PrinterCalibration::kMaxScalePercent;
    calibration.offsetXMm = ReadValue(group, PrinterCalibration::kOffsetX, 0, -kOffset, kOffset);
    calibration.offsetYMm = ReadValue(group, PrinterCalibration::kOffsetY, 0, -kOffset, kOffset);
    calibration.scaleXPercent = ReadValue(group, PrinterCalibration::kScaleX, 100, kMinScale, kMaxScale);
    calibration.scaleYPercent = ReadValue(group, PrinterCalibration::kScaleY, 100, kMinScale, kMaxScale);
    return calibration;
}

bool SavePrinterCalibration(const QString& printerName, const PrinterCalibration& calibration)
{
    CProfileStore& store = CSettingsAccessor::Store();
    const QString group = Group(printerName);
    // Fifteen significant digits bring a typed decimal such as 0.1 back as the same double.
    store.WriteProfileString(group, PrinterCalibration::kOffsetX, NumberText::Format(calibration.offsetXMm, 15));
    store.WriteProfileString(group, PrinterCalibration::kOffsetY, NumberText::Format(calibration.offsetYMm, 15));
    store.WriteProfileString(group, PrinterCalibration::kScaleX, NumberText::Format(calibration.scaleXPercent, 15));
    store.WriteProfileString(group, PrinterCalibration::kScaleY, NumberText::Format(calibration.scaleYPercent, 15));
    return store.Flush();
}
