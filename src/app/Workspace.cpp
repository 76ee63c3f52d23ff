/*
 * Writes the main window's geometry, bar layout, status bar visibility and the cell outline switch
 * to the profile store, and reads them back. Both writers end in a flush. The two switches default
 * to 1, so an empty profile shows the status bar and the outlines.
 */
#include "app/Workspace.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QMainWindow>
#include <QStatusBar>

namespace Workspace {

namespace {

// Bumped when the bars change so an old layout is not forced onto new bars.
constexpr int kBarStateVersion = 1;

} // namespace

void Save(const QMainWindow& window)
{
    CProfileStore& store = CSettingsAccessor::Store();
    store.WriteProfileBinary(kSection, kGeometryKey, window.saveGeometry());
    store.WriteProfileBinary(kSection, kBarStateKey, window.saveState(kBarStateVersion));
    // Asked relative to the window, the bar counts as shown even while the window itself is
    // hidden.
    store.WriteProfileInt(kSection, kStatusBarKey, window.statusBar()->isVisibleTo(&window) ? 1 : 0);
    store.Flush();
}

bool Restore(QMainWindow& window)
{
    const CProfileStore& store = CSettingsAccessor::Store();
    const QByteArray geometry = store.GetProfileBinary(kSection, kGeometryKey);
    bool restored = !geometry.isEmpty() && window.restoreGeometry(geometry);
    const QByteArray bars = store.GetProfileBinary(kSection, kBarStateKey);
    // restoreState stands first in the && so that the bars come back even when the geometry
    // failed.
    if (!bars.isEmpty())
        restored = window.restoreState(bars, kBarStateVersion) && restored;
    window.statusBar()->setVisible(store.GetProfileInt(kSection, kStatusBarKey, 1) != 0);
    return restored;
}

bool CellOutlines() { return CSettingsAccessor::Store().GetProfileInt(kSection, kCellOutlinesKey, 1) != 0; }

void StoreCellOutlines(bool shown)
{
    CProfileStore& store = CSettingsAccessor::Store();
    store.WriteProfileInt(kSection, kCellOutlinesKey, shown ? 1 : 0);
    store.Flush();
}

} // namespace Workspace
