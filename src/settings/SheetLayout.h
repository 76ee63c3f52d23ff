#pragma once

#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"
#include "settings/RecordTemplates.h"
#include "settings/TextBlocks.h"

#include <vector>

// Everything a sheet is painted from: paper, grid, rectangles, font,
// colour, logo, title, barcode, text blocks, and the templates a records document's
// labels are made from. One value is read per job, per paint
// event or per command and handed to whatever paints, so a job never mixes
// two layouts however the profile changes while it runs.
struct SheetLayout
{
    LayoutSettings sheet;
    BarcodeSettings barcode;
    RecordTemplates records;
    std::vector<TextBlock> blocks; // drawn in this order, after the label text

    // The profile's layout as it stands now.
    [[nodiscard]] static SheetLayout FromProfile();
};
