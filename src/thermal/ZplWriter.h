#pragma once

#include "settings/LayoutSettings.h"

#include <QByteArray>
#include <QImage>

// One label in ZPL: ^XA, the label's width and length in dots, media
// tracking (gaps or marks sensed for die-cut rolls and sheets, none for a
// continuous roll), the one-bit page as one ^GFA graphic at the label's
// corner in ZPL's compressed ASCII hex, one copy, ^XZ. page is Format_Mono
// with bits set where a dot prints, as ^GF wants them.
void AppendZplLabel(QByteArray& out, const QImage& page, MediaKind media);

// A picture's rows in ZPL's compressed ASCII hex: runs of a digit as a
// count (G–Y for 1–19, g–z for 20–400 in twenties) before it, "," for zeros
// to the row's end, "!" for ones to the row's end, ":" for the row above
// again. Each row is bytesPerRow bytes.
void AppendZplHex(QByteArray& out, const uchar* rows, int bytesPerRow, int height, qsizetype stride);
