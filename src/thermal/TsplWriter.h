#pragma once

#include "settings/LayoutSettings.h"

#include <QByteArray>
#include <QImage>

// One label in TSPL, every line ending in CR LF: its size and the gap after
// it in millimetres as the printer is fed (GAP 0,0 for a continuous roll),
// the picture's corner at the label's, the page as one BITMAP, one copy.
// page is Format_Mono with bits set where a dot prints, turned as fed.
void AppendTsplLabel(QByteArray& out, const QImage& page, const LayoutSettings& layout);

// A length in millimetres as TSPL reads it: "." before the decimals
// whatever the locale, at most two of them, none when whole.
[[nodiscard]] QByteArray TsplMillimetres(double mm);
