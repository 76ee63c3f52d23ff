#include "thermal/TsplWriter.h"

#include <algorithm>
#include <cmath>

QByteArray TsplMillimetres(double mm)
{
    // QByteArray::number ignores the locale.
    QByteArray text = QByteArray::number(std::round(mm * 100) / 100, 'f', 2);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

void AppendTsplLabel(QByteArray& out, const QImage& page, const LayoutSettings& layout)
{
    const bool turned = layout.m_feedRotation == 90 || layout.m_feedRotation == 270;
    const float width = turned ? layout.m_pageCy : layout.m_pageCx;
    const float length = turned ? layout.m_pageCx : layout.m_pageCy;
    out.append("SIZE " + TsplMillimetres(width) + " mm," + TsplMillimetres(length) + " mm\r\n");
    if (layout.m_media == MediaKind::Continuous)
        out.append("GAP 0,0\r\n");
    else // a sheet's gap between rows stands for the gap between its pages
        out.append("GAP " + TsplMillimetres(std::max(0.0f, layout.m_idOffCy)) + " mm,0 mm\r\n");
    out.append("DIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n");
    const int bytesPerRow = (page.width() + 7) / 8;
    out.append("BITMAP 0,0," + QByteArray::number(bytesPerRow) + ',' + QByteArray::number(page.height()) + ",0,");
    // BITMAP prints a dot for each 0 bit (TSC's TSPL manual), the opposite
    // of ZPL's ^GF; the bits past the page's width stay 1, unprinted.
    const int spare = bytesPerRow * 8 - page.width();
    const uchar lastMask = uchar((1u << spare) - 1);
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        const qsizetype at = out.size();
        out.resize(at + bytesPerRow);
        char* bytes = out.data() + at;
        for (int i = 0; i < bytesPerRow; ++i)
            bytes[i] = char(~row[i]);
        bytes[bytesPerRow - 1] = char(uchar(bytes[bytesPerRow - 1]) | lastMask);
    }
    out.append("\r\nPRINT 1,1\r\n");
}
