#pragma once

#include <QRect>
#include <QString>

class QPainter;

// Draws a title or a label text into its rectangle the way label sheets
// have always shown it: from the top-left corner, no word wrap (a long line
// is cut at the right edge), CR, LF and CR LF each start a new line, clipped
// to the rectangle, "&" underlines the next character and is not shown
// ("&&" shows one "&"), tabs not expanded to tab stops. Text comes in the
// painter's pen colour and font; each drawn line first fills its own text
// extent with opaque white, so text over the logo covers it behind its
// characters.
void DrawLabelText(QPainter& painter, const QRect& rect, const QString& text);
