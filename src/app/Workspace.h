#pragma once

#include <QString>

class QMainWindow;

// The main window's place, size and bar layout, kept in the profile section
// "Workspace" from one run to the next.
namespace Workspace {

static inline const QString kSection = QStringLiteral("Workspace");
static inline const QString kGeometryKey = QStringLiteral("MainWindowGeometry");
static inline const QString kBarStateKey = QStringLiteral("BarState");
static inline const QString kStatusBarKey = QStringLiteral("StatusBar");
static inline const QString kCellOutlinesKey = QStringLiteral("CellOutlines");

void Save(const QMainWindow& window);

// False when nothing usable was stored; the window keeps its own layout then.
bool Restore(QMainWindow& window);

// Whether the view outlines the label cells: on unless turned off.
[[nodiscard]] bool CellOutlines();
void StoreCellOutlines(bool shown);

} // namespace Workspace
