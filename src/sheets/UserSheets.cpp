/*
 * Converts a page layout into a stock sheet and keeps such sheets in the profile, one formatted
 * line per key. FromLayout only builds the sheet; Save writes it, and Load parses the stored lines
 * back. Save, Remove and Load share the settings store, and the first two flush it so that their
 * result tells whether the change was written.
 */
#include "sheets/UserSheets.h"

#include "labels/PageGrid.h"
#include "settings/LayoutSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"
#include "sheets/EtikorSheetFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The profile's key for a name: QSettings reads '/' and '\' in a key as
// groups, so those become full-width; the line keeps the name as it is.
QString Key(const QString& name)
{
    // Save and Remove both go through here, so "A/B" is stored and found under "A／B", and extra
    // spaces make no difference.
    QString key = name.simplified();
    key.replace(u'/', u'／');
    key.replace(u'\\', u'＼');
    return key;
}

} // namespace

std::optional<StockSheet> UserSheets::FromLayout(const LayoutSettings& layout, const QString& name,
                                                 const QString& description)
{
    // Filled by position: label width and gap, label height and gap, then page width with left
    // offset and page height with top offset.
    const GridSettings grid{layout.m_idCx,   layout.m_idOffCx, layout.m_idCy,   layout.m_idOffCy,
                            layout.m_pageCx, layout.m_nOffx,   layout.m_pageCy, layout.m_nOffy};
    const PageGrid cells = ComputePageGrid(grid);
    if (name.trimmed().isEmpty() || cells.cols == 0 || cells.rows == 0)
        return std::nullopt;
    StockSheet sheet;
    sheet.maker = kMaker;
    sheet.part = name.simplified();
    sheet.description = description.simplified();
    sheet.paperWidth = layout.m_pageCx;
    sheet.paperHeight = layout.m_pageCy;
    sheet.labelWidth = layout.m_idCx;
    sheet.labelHeight = layout.m_idCy;
    // Limited while still unsigned, so a huge count cannot turn negative as an int. 20000 columns
    // by 2 rows becomes 10000 by 2, which GeometryProblem then refuses.
    sheet.columns = int(std::min<std::uint32_t>(cells.cols, StockSheet::kMaxCells));
    sheet.rows = int(std::min<std::uint32_t>(cells.rows, StockSheet::kMaxCells));
    sheet.x0 = layout.m_nOffx;
    sheet.y0 = layout.m_nOffy;
    // The pitch the painter steps by: label plus gap, in single precision.
    sheet.dx = layout.m_idCx + layout.m_idOffCx;
    sheet.dy = layout.m_idCy + layout.m_idOffCy;
    sheet.source = StockSheet::kProfileSource;
    // paperName stays empty and roll false, so the paper must have a positive height here.
    if (!sheet.GeometryProblem().isEmpty())
        return std::nullopt;
    return sheet;
}

bool UserSheets::Save(const StockSheet& sheet)
{
    CProfileStore& store = CSettingsAccessor::Store();
    // A copy, because the maker is replaced: a sheet from any source is saved as the user's own.
    StockSheet own = sheet;
    own.maker = kMaker;
    store.WriteProfileString(kSection, Key(own.part), EtikorSheetFile::FormatLine(own));
    return store.Flush();
}

bool UserSheets::Remove(const QString& name)
{
    CProfileStore& store = CSettingsAccessor::Store();
    const QString key = Key(name);
    // An unknown name returns early, with nothing removed or flushed.
    if (!store.Keys(kSection).contains(key))
        return false;
    store.RemoveKey(kSection, key);
    return store.Flush();
}

SheetFileResult UserSheets::Load()
{
    SheetFileResult result;
    const CProfileStore& store = CSettingsAccessor::Store();
    QStringList keys = store.Keys(kSection);
    // Sorted so that the result does not depend on the order in which the store returns its keys.
    std::sort(keys.begin(), keys.end());
    for (const QString& key : std::as_const(keys)) {
        QString why;
        // The key only fetches the line and names it in a message; the sheet itself comes from the
        // line.
        std::optional<StockSheet> sheet = EtikorSheetFile::ReadLine(store.GetProfileString(kSection, key), why);
        if (!sheet) {
            // A bad value costs only itself: it is counted and noted, and the loop goes on.
            ++result.skipped;
            result.Note(QCoreApplication::translate("UserSheets", "[%1] %2：%3").arg(kSection, key, why));
            continue;
        }
        // Set after parsing, so these override whatever maker or source the parsed sheet had.
        sheet->maker = kMaker;
        sheet->source = StockSheet::kProfileSource;
        result.sheets.append(std::move(*sheet));
    }
    return result;
}
