#pragma once

#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"
#include "settings/RecordTemplates.h"

// Everything a sheet is painted from: paper, grid, rectangles, font,
// colour, logo, title, barcode, and the templates a records document's
// labels are made from. One value is read per job, per paint
// event or per command and handed to whatever paints, so a job never mixes
// two layouts however the profile changes while it runs.
struct SheetLayout
{
    LayoutSettings sheet;
    BarcodeSettings barcode;
    RecordTemplates records;

    // The profile's layout as it stands now.
    [[nodiscard]] static SheetLayout FromProfile();
};
