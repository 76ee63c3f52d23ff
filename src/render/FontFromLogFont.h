#pragma once

#include "settings/LogFont.h"

#include <QFont>
#include <QStringList>

// Faces that carry Simplified Chinese, in the order they are tried: after
// the stored face, so a profile written on another machine still shows its
// labels, and for the dialogs' own font.
[[nodiscard]] const QStringList& ChineseFaces();

// The font a stored LOGFONTW describes, for a device of deviceDpiY dots per
// inch. Heights are pixels of a 96-dpi screen and scale with the device, so
// screen, preview, printer and PDF keep the same proportions: negative is
// the character height, positive the cell height, 0 the system's default
// size. Width, weight, italic, underline, strike-out and the face name are
// honoured; a face that is not installed falls back to one that shows Chinese.
[[nodiscard]] QFont FontFromLogFont(const LOGFONTW& logFont, double deviceDpiY);

// The other way, for the settings dialog: the height as a negative
// character height in pixels of a 96-dpi screen.
[[nodiscard]] LOGFONTW LogFontFromFont(const QFont& font);
