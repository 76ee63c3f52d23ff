/*
 * Translates between stored LOGFONTW records and QFont. FontFromLogFont starts from the
 * application's font and sets faces, then style, then size, then width: each measuring step needs
 * everything before it already in place. LogFontFromFont goes back without any device scaling, in
 * pixels of a 96-dpi screen.
 */
#include "render/FontFromLogFont.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace {

// A hand-edited profile may hold any number; beyond this the font engines
// only waste memory.
constexpr double kMaxPixelSize = 16384;

// Bounded to 1 through 16384 before the cast, so neither a zero size nor a value too large for int
// reaches the font.
int ClampPixels(double pixels) { return int(qBound(1.0, std::round(pixels), kMaxPixelSize)); }

QFont ApplicationFont() { return qGuiApp ? QGuiApplication::font() : QFont(); }

// The system's default size in pixels of a 96-dpi screen.
double DefaultPixels()
{
    const QFont font = ApplicationFont();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    if (font.pointSizeF() > 0)
        return font.pointSizeF() * 96.0 / 72.0;
    return 16; // 12 pt
}

// The pixel size whose cell (ascent + descent) comes closest to the wanted one.
int PixelSizeForCell(QFont font, double cell)
{
    // Tries the cell height itself as the pixel size and corrects by proportion: for a cell of 20
    // that measures 25, the guess is 20 * 20 / 25 = 16, and then 15, 16 and 17 are compared.
    const int trial = ClampPixels(cell);
    font.setPixelSize(trial);
    const double measured = QFontMetricsF(font).height();
    const int guess = measured > 0 ? ClampPixels(trial * cell / measured) : trial;

    // Cell heights round per size, so the scaled guess can be one off.
    int best = guess;
    // Negative means no size has been measured yet. Sizes are tried in ascending order and only a
    // smaller error replaces the best, so a tie keeps the smaller size.
    double bestError = -1;
    for (int size : {guess - 1, guess, guess + 1}) {
        if (size < 1 || size > kMaxPixelSize)
            continue;
        font.setPixelSize(size);
        const double error = std::abs(QFontMetrics(font).height() - cell);
        if (bestError < 0 || error < bestError) {
            best = size;
            bestError = error;
        }
    }
    return best;
}

} // namespace

const QStringList& ChineseFaces()
{
    static const QStringList faces = {
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),    QStringLiteral("Noto Sans SC"),
        QStringLiteral("Source Han Sans SC"),  QStringLiteral("Droid Sans Fallback"),
    };
    return faces;
}

QFont FontFromLogFont(const LOGFONTW& logFont, double deviceDpiY)
{
    // A resolution of zero or less counts as 96 dpi, which leaves the stored heights unscaled.
    const double scale = (deviceDpiY > 0 ? deviceDpiY : 96) / 96.0;

    QFont font = ApplicationFont();

    QStringList families;
    const QString face = logFont.FaceName();
    families.append(face.isEmpty() ? font.family() : face);
    for (const QString& fallback : ChineseFaces()) {
        if (!families.contains(fallback, Qt::CaseInsensitive))
            families.append(fallback);
    }
    font.setFamilies(families);

    // Weight 0 stands for the default in a LOGFONTW and becomes normal; other values are held to
    // the 1 to 1000 that QFont accepts.
    font.setWeight(logFont.lfWeight == 0 ? QFont::Normal : QFont::Weight(qBound(1, logFont.lfWeight, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);

    // 64-bit so that INT_MIN has a magnitude.
    const qint64 height = logFont.lfHeight;
    // At 300 dpi the scale is 3.125, so a height of -12 becomes 37.5 and rounds to 38 pixels.
    if (height < 0)
        font.setPixelSize(ClampPixels(double(-height) * scale));
    else if (height > 0)
        font.setPixelSize(PixelSizeForCell(font, double(height) * scale));
    else
        font.setPixelSize(ClampPixels(DefaultPixels() * scale));

    // The stored width is an average character width, while QFont takes a percentage. The natural
    // width is therefore measured unstretched at the final size: 8 wanted against 10 natural gives
    // 80. The sign of the width is ignored.
    if (logFont.lfWidth != 0) {
        const double wanted = double(std::abs(qint64(logFont.lfWidth))) * scale;
        font.setStretch(QFont::Unstretched);
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(qBound(1, int(std::round(100.0 * wanted / natural)), 4000));
    }
    return font;
}

LOGFONTW LogFontFromFont(const QFont& font)
{
    LOGFONTW logFont;
    // A font sized in points reports a pixel size of -1 and takes the second branch, where 9
    // points become -12.
    if (font.pixelSize() > 0)
        logFont.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        logFont.lfHeight = -int(std::round(font.pointSizeF() * 96.0 / 72.0));
    logFont.lfWeight = font.weight();
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.SetFaceName(font.family());
    return logFont;
}
