#include "dialogs/LabelPreview.h"

#include "render/SheetPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CLabelPreview::CLabelPreview(const CEtikorDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document && document->LabelCount() > 0 ? document : nullptr)
{
    // Two lines, as a price tag's name and price.
    m_sample.m_labels.Append(QStringLiteral("商品名称\r\n12.50"));
}

void CLabelPreview::SetLayout(const SheetLayout& layout)
{
    m_layout = layout;
    // One cell on paper of its size: the label alone.
    LayoutSettings& sheet = m_layout.sheet;
    sheet.m_nOffx = sheet.m_nOffy = 0;
    sheet.m_idOffCx = sheet.m_idOffCy = 0;
    sheet.m_pageCx = sheet.m_idCx;
    sheet.m_pageCy = sheet.m_idCy;
    m_sample.FollowLayout(m_layout.sheet);
    update();
}

QImage CLabelPreview::Render() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    const double widthMm = m_layout.sheet.m_idCx;
    const double heightMm = m_layout.sheet.m_idCy;
    if (!(widthMm > 0) || !(heightMm > 0) || width() < 4 || height() < 4)
        return image;
    // The resolution at which the label fills the widget, margins kept.
    const double dpi = std::min((width() - 4) / (widthMm / 25.4), (height() - 4) / (heightMm / 25.4));
    const QSize labelSize(int(widthMm / 25.4 * dpi), int(heightMm / 25.4 * dpi));
    if (dpi < 1 || labelSize.isEmpty())
        return image;
    QImage label(labelSize, QImage::Format_RGB32);
    label.setDotsPerMeterX(qRound(dpi / 0.0254));
    label.setDotsPerMeterY(qRound(dpi / 0.0254));
    label.fill(Qt::white);
    {
        QPainter painter(&label);
        const CEtikorDoc& document = m_document ? *m_document : m_sample;
        // The document's own grid places its other labels off this image.
        CSheetPainter(document, m_layout).PaintScreen(painter, 0, 0, label.height());
    }
    QPainter painter(&image);
    const QPoint at((width() - labelSize.width()) / 2, (height() - labelSize.height()) / 2);
    painter.drawImage(at, label);
    painter.setPen(Qt::gray);
    painter.drawRect(QRect(at, labelSize).adjusted(-1, -1, 0, 0));
    return image;
}

void CLabelPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}
