#pragma once

#include <QFont>
#include <QRect>

// Dialog layouts are given in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down. Converting
// with the base units of the font the dialog really uses (one that shows
// Chinese) keeps each dialog's arrangement whatever the platform's fonts.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& font);

    [[nodiscard]] int X(int units) const;
    [[nodiscard]] int Y(int units) const;
    [[nodiscard]] QRect Rect(int x, int y, int width, int height) const;
    [[nodiscard]] QSize Size(int width, int height) const;

    // The dialogs' font: a face that shows Chinese, at the given point size.
    [[nodiscard]] static QFont DialogFont(int pointSize);

private:
    int m_baseX;
    int m_baseY;
};
