#pragma once

#include <QColor>
#include <QWidget>

// The swatch beside the colour button: a button frame filled with the
// colour it is given.
class CColorShow : public QWidget
{
    Q_OBJECT

public:
    explicit CColorShow(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    [[nodiscard]] QColor Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
