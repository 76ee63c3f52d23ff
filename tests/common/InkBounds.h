#pragma once

#include <QImage>
#include <QRect>

// The smallest rectangle holding every dark pixel (grey below 128) within
// the given part of the image; empty when there is none.
inline QRect InkBounds(const QImage& image, const QRect& within)
{
    QRect bounds;
    const QRect area = within & image.rect();
    if (image.format() == QImage::Format_Grayscale8) {
        // Pages painted at printer resolutions hold tens of millions of pixels.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const uchar* line = image.constScanLine(y);
            int left = area.left();
            while (left <= area.right() && line[left] >= 128)
                ++left;
            if (left > area.right())
                continue;
            int right = area.right();
            while (line[right] >= 128)
                --right;
            bounds |= QRect(QPoint(left, y), QPoint(right, y));
        }
        return bounds;
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
