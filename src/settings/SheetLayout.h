#pragma once

#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"

// Everything a sheet is painted from: paper, grid, rectangles, font,
// colour, logo, title and barcode. One value is read per job, per paint
// event or per command and handed to whatever paints, so a job never mixes
// two layouts however the profile changes while it runs.
struct SheetLayout
{
    LayoutSettings sheet;
    BarcodeSettings barcode;

    // The profile's layout as it stands now.
    [[nodiscard]] static SheetLayout FromProfile();
};
