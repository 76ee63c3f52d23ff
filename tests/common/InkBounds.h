#pragma once

#include <QImage>
#include <QRect>

// The smallest rectangle holding every dark pixel (grey below 128) within
// the given part of the image; empty when there is none.
inline QRect InkBounds(const QImage& image, const QRect& within)
{
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
