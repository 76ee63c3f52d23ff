#include "thermal/MonoPages.h"

#include "labels/EtikorDoc.h"
#include "settings/SheetLayout.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int WholeDots(float mm, int dpi)
{
    const double dots = std::round(double(mm) * dpi / 25.4);
    return std::isfinite(dots) && dots >= 1 && dots <= 1e6 ? int(dots) : 0;
}

// Below half luminance, by qGray's weights without its division.
bool Dark(QRgb pixel) { return qRed(pixel) * 11 + qGreen(pixel) * 16 + qBlue(pixel) * 5 < 128 * 32; }

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

bool Turned(int rotation) { return rotation == 90 || rotation == 270; }

// Where the unturned page's pixel lies for dot (x, y) of the page turned
// clockwise by rotation; width and height are the unturned page's.
std::pair<int, int> Source(int x, int y, int rotation, int width, int height)
{
    switch (rotation) {
    case 90:
        return {y, height - 1 - x};
    case 180:
        return {width - 1 - x, height - 1 - y};
    case 270:
        return {width - 1 - y, x};
    default:
        return {x, y};
    }
}

} // namespace

QSize MonoPageDots(const LayoutSettings& layout, int dpi)
{
    if (dpi <= 0)
        return {};
    const int width = WholeDots(layout.m_pageCx, dpi);
    const int height = WholeDots(layout.m_pageCy, dpi);
    if (width == 0 || height == 0)
        return {};
    return Turned(layout.m_feedRotation) ? QSize(height, width) : QSize(width, height);
}

CMonoPages::CMonoPages(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan, int dpi)
    : m_doc(doc), m_plan(plan), m_dpi(dpi),
      m_rotation(IsFeedRotation(layout.sheet.m_feedRotation) ? layout.sheet.m_feedRotation : 0),
      m_dots(MonoPageDots(layout.sheet, dpi)), m_painter(doc, layout, plan, PaintDots::OneBit)
{
}

std::int64_t CMonoPages::PageCount() const { return SheetCount(m_doc, m_plan); }

QImage CMonoPages::Page(std::int64_t index)
{
    if (m_dots.isEmpty())
        return {};
    const QSize unturned = Turned(m_rotation) ? m_dots.transposed() : m_dots;
    if (m_canvas.size() != unturned) {
        m_canvas = QImage(unturned, QImage::Format_RGB32);
        if (m_canvas.isNull())
            return {};
        // logicalDpi is the rounded product with 0.0254, so this gives back dpi exactly.
        const int dotsPerMetre = qRound(m_dpi / 0.0254);
        m_canvas.setDotsPerMeterX(dotsPerMetre);
        m_canvas.setDotsPerMeterY(dotsPerMetre);
    }
    m_canvas.fill(Qt::white);
    {
        QPainter painter(&m_canvas);
        m_painter.PaintSheet(painter, index);
    }

    // Thresholded row by row as painted, then turned dot by dot.
    QImage upright(unturned, QImage::Format_Mono);
    if (upright.isNull())
        return {};
    upright.setColorTable({QColor(Qt::white).rgb(), QColor(Qt::black).rgb()});
    upright.fill(0);
    const int width = unturned.width();
    const int height = unturned.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y));
        uchar* bits = upright.scanLine(y);
        int x0 = 0;
        // Whole bytes, eight pixels at a time. The one-bit painting leaves
        // mostly pure white and pure black, so a byte of either skips the weighing.
        for (; x0 + 8 <= width; x0 += 8) {
            const QRgb* eight = pixels + x0;
            QRgb all = eight[0];
            QRgb any = eight[0];
#pragma GCC unroll 8
            for (int k = 1; k < 8; ++k) {
                all &= eight[k];
                any |= eight[k];
            }
            if (all == kWhite)
                continue;
            if (any == kBlack) {
                bits[x0 >> 3] = 0xff;
                continue;
            }
            // A bar's or a glyph's edge: still only the two colours, as a rule.
            uint byte = 0;
            bool twoColours = true;
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                twoColours &= eight[k] == kWhite || eight[k] == kBlack;
                byte |= eight[k] == kBlack ? 0x80u >> k : 0u;
            }
            if (!twoColours) {
                byte = 0;
#pragma GCC unroll 8
                for (int k = 0; k < 8; ++k)
                    byte |= Dark(eight[k]) ? 0x80u >> k : 0u;
            }
            bits[x0 >> 3] = uchar(byte);
        }
        for (int x = x0; x < width; ++x) {
            if (Dark(pixels[x]))
                bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    if (m_rotation == 0)
        return upright;

    QImage page(m_dots, QImage::Format_Mono);
    if (page.isNull())
        return {};
    page.setColorTable(upright.colorTable());
    page.fill(0);
    const uchar* source = upright.constBits();
    const qsizetype stride = upright.bytesPerLine();
    for (int y = 0; y < m_dots.height(); ++y) {
        uchar* bits = page.scanLine(y);
        for (int x = 0; x < m_dots.width(); ++x) {
            const auto [sx, sy] = Source(x, y, m_rotation, width, height);
            if ((source[sy * stride + (sx >> 3)] >> (7 - (sx & 7))) & 1)
                bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return page;
}

QImage MonoPage(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan, std::int64_t index, int dpi)
{
    CMonoPages pages(doc, layout, plan, dpi);
    return pages.Page(index);
}
