/*
 * Gathers the four separately loaded parts, in SheetLayout's member order.
 */
#include "settings/SheetLayout.h"

SheetLayout SheetLayout::FromProfile()
{
    return SheetLayout{LoadLayoutSettings(), LoadBarcodeSettings(), LoadRecordTemplates(), LoadTextBlocks()};
}
