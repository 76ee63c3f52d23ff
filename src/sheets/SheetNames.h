#pragma once

#include "sheets/StockSheet.h"

#include <QList>
#include <QString>
#include <QStringList>

// Sheet names as people type them.
namespace SheetNames {

// Case folded, runs of white space as one space, trimmed.
[[nodiscard]] QString Normal(const QString& name);

// Up to count full names ("maker part") nearest to what was typed: those
// it begins or is contained in first, then by edit distance; each once.
[[nodiscard]] QStringList Nearest(const QString& typed, const QList<StockSheet>& sheets, int count);

} // namespace SheetNames
