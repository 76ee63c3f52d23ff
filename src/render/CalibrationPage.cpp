/*
 * Works out the whole page in paper millimetres and turns them into device pixels only in the
 * drawing calls, through CPaperScale. CalibrationInsetMm sets the corner distance from which
 * PaintCalibrationPage derives the crosses, both rulers and the text block, so changing it moves
 * all of them together. The painter's font, pen and brush are saved first and restored at the end.
 */
#include "render/CalibrationPage.h"

#include "render/FontFromLogFont.h"
#include "settings/NumberText.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Millimetres on the paper to device pixels from the paper's corner.
class CPaperScale
{
public:
    // 25.4 mm make an inch, so a 254 dpi device gets 10 pixels per millimetre. Each axis has its
    // own factor, as the two resolutions may differ.
    explicit CPaperScale(const QPaintDevice& device)
        : m_pxPerMmX(device.logicalDpiX() / 25.4), m_pxPerMmY(device.logicalDpiY() / 25.4)
    {
    }

    [[nodiscard]] QPointF At(double xMm, double yMm) const { return QPointF(xMm * m_pxPerMmX, yMm * m_pxPerMmY); }
    [[nodiscard]] double X(double mm) const { return mm * m_pxPerMmX; }
    [[nodiscard]] double Y(double mm) const { return mm * m_pxPerMmY; }

private:
    double m_pxPerMmX;
    double m_pxPerMmY;
};

QString Mm(double value) { return NumberText::Format(value, 6); }

// A cross centred on the point, its position written beside it on the side
// towards the middle of the paper, so no text runs off the printable area.
void Cross(QPainter& painter, const CPaperScale& scale, double xMm, double yMm, const QSizeF& paper)
{
    constexpr double kArmMm = 6;
    painter.drawLine(scale.At(xMm - kArmMm, yMm), scale.At(xMm + kArmMm, yMm));
    painter.drawLine(scale.At(xMm, yMm - kArmMm), scale.At(xMm, yMm + kArmMm));
    const QString text = QStringLiteral("%1, %2").arg(Mm(xMm), Mm(yMm));
    // The measured pixels go back to millimetres because x is worked out on the paper: right of
    // the middle, the text has to end 1.5 mm before the cross's centre line. The division needs a
    // horizontal resolution above zero, which PaintCalibrationPage checks before it builds the
    // scale.
    const double widthMm = painter.fontMetrics().horizontalAdvance(text) / scale.X(1);
    const double x = xMm <= paper.width() / 2 ? xMm + 1.5 : xMm - 1.5 - widthMm;
    const double y = yMm <= paper.height() / 2 ? yMm + 4.5 : yMm - 1.5;
    painter.drawText(scale.At(x, y), text);
}

} // namespace

double CalibrationInsetMm(const QPageLayout& layout)
{
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const double widest = std::max({margins.left(), margins.top(), margins.right(), margins.bottom(), 0.0});
    // The 10 is the rulers' 8 mm plus 2 mm of clearance. A widest margin of 5 mm gives 15, with
    // the rulers at 7 mm; one of 6 mm gives 16 / 5 = 3.2, rounded up to 4 steps, so 20 mm.
    return std::max(15.0, std::ceil((widest + 10) / 5) * 5);
}

void PaintCalibrationPage(QPainter& painter, const QPageLayout& layout, const QString& printerName,
                          const PrinterCalibration& calibration)
{
    const QPaintDevice* device = painter.device();
    // Returns before save, so the painter is left untouched when there is no usable resolution.
    if (!device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0)
        return;
    const CPaperScale scale(*device);
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    const double width = paper.width();
    const double height = paper.height();

    painter.save();
    QFont font(ChineseFaces());
    // Text 2.5 mm high, 25 pixels at 254 dpi. The lower bound matters on coarse devices, where the
    // cut-off value could be 0, which Qt does not accept as a pixel size.
    font.setPixelSize(std::max(1, int(scale.Y(2.5))));
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, scale.X(0.15)));
    painter.setBrush(Qt::NoBrush);

    const double corner = CalibrationInsetMm(layout);
    Cross(painter, scale, corner, corner, paper);
    Cross(painter, scale, width - corner, corner, paper);
    Cross(painter, scale, corner, height - corner, paper);
    Cross(painter, scale, width - corner, height - corner, paper);
    Cross(painter, scale, width / 2, height / 2, paper);

    // Rulers from the first cross to the last, a tick every millimetre.
    const double rulerAt = corner - 8;
    // The loop variable is the distance from the paper's edge, not from the cross, so the numbers
    // agree with those beside the crosses. The inset is a whole number of millimetres, so the
    // first tick lines up with the cross; on paper 215.9 mm wide with a 15 mm inset the last tick
    // is at 200.
    for (int mm = int(corner); mm <= int(width - corner); ++mm) {
        const double tick = mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.5;
        painter.drawLine(scale.At(mm, rulerAt), scale.At(mm, rulerAt + tick));
        if (mm % 10 == 0)
            painter.drawText(scale.At(mm + 0.5, rulerAt + 4), QString::number(mm));
    }
    for (int mm = int(corner); mm <= int(height - corner); ++mm) {
        const double tick = mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.5;
        painter.drawLine(scale.At(rulerAt, mm), scale.At(rulerAt + tick, mm));
        if (mm % 10 == 0)
            painter.drawText(scale.At(rulerAt + 4.5, mm + 1), QString::number(mm));
    }

    // The calibration is only written out as text here; this function does not shift or scale the
    // painter by it.
    const QStringList lines{
        QCoreApplication::translate("CalibrationPage", "打印机校准：%1").arg(printerName),
        QCoreApplication::translate("CalibrationPage", "纸张 %1 × %2 毫米").arg(Mm(width), Mm(height)),
        QCoreApplication::translate("CalibrationPage", "本页所用校准：偏移 X %1 毫米，Y %2 毫米；比例 X %3%，Y %4%")
            .arg(Mm(calibration.offsetXMm), Mm(calibration.offsetYMm), Mm(calibration.scaleXPercent),
                 Mm(calibration.scaleYPercent)),
        QCoreApplication::translate("CalibrationPage", "每个十字旁写着它的中心到纸张左边、上边应有的距离（毫米）。"),
        QCoreApplication::translate("CalibrationPage", "偏移：加上“应有距离 − 量得距离”（左上角的十字）。"),
        QCoreApplication::translate("CalibrationPage", "比例：乘以“应有间距 ÷ 量得间距”（左右、上下两个十字之间）。"),
    };
    const double left = corner + 10;
    double top = corner + 12;
    for (const QString& line : lines) {
        painter.drawText(scale.At(left, top), line);
        top += 4.5;
    }
    painter.restore();
}
