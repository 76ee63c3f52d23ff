#pragma once

// The command language of a label printer that prints one-bit pictures.
enum class ThermalLanguage {
    Zpl,  // Zebra and its many look-alikes
    Tspl, // TSC and most low-cost desktop printers
};

// What a thermal job is written as: the printer's language and its
// resolution in dots per inch (203, 300 and 600 are the common heads).
struct ThermalFormat
{
    ThermalLanguage language = ThermalLanguage::Zpl;
    int dpi = 203;
};
