#include "dialogs/ColorShow.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

CColorShow::CColorShow(QWidget* parent) : QWidget(parent)
{
    // It only shows the colour; the button beside it is what takes input.
    setFocusPolicy(Qt::NoFocus);
}

void CColorShow::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void CColorShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    if (m_color.isValid())
        painter.fillRect(rect().adjusted(1, 1, -1, -1), m_color);
}
