/*
 * Keeps each printer's language, resolution and one-bit choice in a profile group of its own.
 * Reading starts from the defaults and replaces a value only when the stored one is recognised, so
 * one bad entry does not spoil the others.
 */
#include "settings/ThermalPrinterSettings.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <algorithm>
#include <iterator>

namespace {

// A printer called "P1" gets the group "ThermalPrinter/P1".
QString Group(const QString& printerName) { return ThermalPrinterSettings::kGroup + u'/' + printerName; }

} // namespace

QString LanguageWord(PrinterLanguage language)
{
    switch (language) {
    case PrinterLanguage::Zpl:
        return QStringLiteral("zpl");
    case PrinterLanguage::Tspl:
        return QStringLiteral("tspl");
    // Driver leaves the switch and shares the final return, which also covers a value outside the
    // enumerators.
    case PrinterLanguage::Driver:
        break;
    }
    return QStringLiteral("driver");
}

// Compares against LanguageWord itself, so both directions use the same spelling. On failure
// *language is left untouched.
bool LanguageFromWord(const QString& word, PrinterLanguage* language)
{
    for (const PrinterLanguage known : {PrinterLanguage::Driver, PrinterLanguage::Zpl, PrinterLanguage::Tspl}) {
        if (word.trimmed().compare(LanguageWord(known), Qt::CaseInsensitive) == 0) {
            *language = known;
            return true;
        }
    }
    return false;
}

ThermalPrinterSettings ReadThermalPrinterSettings(const QString& printerName)
{
    ThermalPrinterSettings settings;
    if (printerName.isEmpty())
        return settings;
    const CProfileStore& store = CSettingsAccessor::Store();
    const QString group = Group(printerName);
    PrinterLanguage language = PrinterLanguage::Driver;
    if (LanguageFromWord(store.GetProfileString(group, ThermalPrinterSettings::kLanguage), &language))
        settings.language = language;
    // 0 is not in kDpis, so a missing key fails the lookup just as a stored 250 does, and 203
    // stays.
    const int dpi = store.GetProfileInt(group, ThermalPrinterSettings::kDpi, 0);
    if (std::find(std::begin(ThermalPrinterSettings::kDpis), std::end(ThermalPrinterSettings::kDpis), dpi)
        != std::end(ThermalPrinterSettings::kDpis))
        settings.dpi = dpi;
    settings.oneBit = store.GetProfileInt(group, ThermalPrinterSettings::kOneBit, 0) == 1;
    return settings;
}

// Stores dpi as given; one outside kDpis would be read back as 203.
bool SaveThermalPrinterSettings(const QString& printerName, const ThermalPrinterSettings& settings)
{
    CProfileStore& store = CSettingsAccessor::Store();
    const QString group = Group(printerName);
    store.WriteProfileString(group, ThermalPrinterSettings::kLanguage, LanguageWord(settings.language));
    store.WriteProfileInt(group, ThermalPrinterSettings::kDpi, settings.dpi);
    store.WriteProfileInt(group, ThermalPrinterSettings::kOneBit, settings.oneBit ? 1 : 0);
    return store.Flush();
}
