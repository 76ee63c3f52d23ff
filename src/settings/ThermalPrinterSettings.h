#pragma once

#include <QString>

// The language a printer is sent its labels in: the print system's driver
// (pages painted into a PDF, as for any printer), or one of the command
// languages of thermal label printers, written by us and sent unchanged.
enum class PrinterLanguage { Driver, Zpl, Tspl };

// What a thermal label printer needs to be sent its labels: its language,
// its dots per inch, and whether pages for its driver are painted with each
// dot black or white, as its head prints them, rather than left to the
// driver's grey. Kept in the profile per printer name, beside its
// calibration, in the group "ThermalPrinter/<printer>".
struct ThermalPrinterSettings
{
    static inline const QString kGroup = QStringLiteral("ThermalPrinter");
    static inline const QString kLanguage = QStringLiteral("Language"); // "driver", "zpl" or "tspl"
    static inline const QString kDpi = QStringLiteral("Dpi");
    static inline const QString kOneBit = QStringLiteral("OneBit"); // 0 or 1

    // The print heads such printers come with.
    static constexpr int kDpis[] = {203, 300, 600};
    static constexpr int kDefaultDpi = 203;

    PrinterLanguage language = PrinterLanguage::Driver;
    int dpi = kDefaultDpi;
    bool oneBit = false;

    // Whether the labels are written in a command language, not painted.
    [[nodiscard]] bool SpeaksCommands() const { return language != PrinterLanguage::Driver; }

    bool operator==(const ThermalPrinterSettings&) const = default;
};

// The language's word in the profile, and back; an unknown word is none.
[[nodiscard]] QString LanguageWord(PrinterLanguage language);
[[nodiscard]] bool LanguageFromWord(const QString& word, PrinterLanguage* language);

// The printer's settings; a value missing, unreadable or not one of those
// above counts as the driver, 203 dpi, not one bit, so a printer never
// marked prints through its driver as before.
[[nodiscard]] ThermalPrinterSettings ReadThermalPrinterSettings(const QString& printerName);

// Stores the three values and puts the profile on disk; false when the file
// could not take them (they still hold for this run).
bool SaveThermalPrinterSettings(const QString& printerName, const ThermalPrinterSettings& settings);
