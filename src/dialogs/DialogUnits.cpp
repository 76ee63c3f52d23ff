/*
 * Turns dialog units into pixels: the constructor measures a font once, and the converters scale
 * by the two base values it leaves.
 */
#include "dialogs/DialogUnits.h"

#include "render/FontFromLogFont.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

// Rounded a × b / c, as the platform's own conversion does.
int MulDiv(int a, int b, int c) { return int((qint64(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters' width over 26 is twice the average; adding 1 rounds the halving: 364 gives
    // 14, then 7.
    m_baseX = qMax(1, (width / 26 + 1) / 2);
    m_baseY = qMax(1, metrics.height());
}

// With a base of 7, 50 units are (350 + 2) / 4 = 88 pixels.
int CDialogUnits::X(int units) const { return MulDiv(units, m_baseX, 4); }

int CDialogUnits::Y(int units) const { return MulDiv(units, m_baseY, 8); }

QRect CDialogUnits::Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }

QSize CDialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

QFont CDialogUnits::DialogFont(int pointSize)
{
    QFont font;
    font.setFamilies(ChineseFaces());
    font.setPointSize(pointSize);
    return font;
}
