#pragma once

#include <QWidget>

class CSettingDlg;

// The swatch beside the colour button: a button frame filled with the
// colour the dialog holds now.
class CColorShow : public QWidget
{
    Q_OBJECT

public:
    explicit CColorShow(CSettingDlg* dlg, QWidget* parent = nullptr);

    CSettingDlg* m_pDlg;

protected:
    void paintEvent(QPaintEvent* event) override;
};
