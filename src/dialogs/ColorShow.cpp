#include "dialogs/ColorShow.h"

#include "dialogs/SettingDlg.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

CColorShow::CColorShow(CSettingDlg* dlg, QWidget* parent)
    : QWidget(parent), m_pDlg(dlg)
{
    // It only shows the colour; the button beside it is what takes input.
    setFocusPolicy(Qt::NoFocus);
}

void CColorShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    if (m_pDlg)
        painter.fillRect(rect().adjusted(1, 1, -1, -1), m_pDlg->FontColor());
}
