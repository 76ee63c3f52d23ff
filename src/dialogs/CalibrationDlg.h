#pragma once

#include "settings/PrinterCalibration.h"
#include "settings/ThermalPrinterSettings.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

// "打印机校准": per printer, the offset across and down (mm) and the scale
// across and down (%) that make its printout match the sheet. Choosing a
// printer shows its stored values; the calibration page is printed or
// previewed with the values as they stand in the dialog, so they can be
// tried before they are kept. Below, what the printer is sent: its driver's
// pages or labels written in ZPL or TSPL, its dots per inch, and whether
// pages are painted one bit a dot. OK stores the shown printer's values.
class CCalibrationDlg : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("CCalibrationDlg", "打印机校准"));

    CCalibrationDlg(const QStringList& printers, const QString& current, QWidget* parent = nullptr);

    [[nodiscard]] QString PrinterName() const;
    [[nodiscard]] PrinterCalibration Calibration() const;
    [[nodiscard]] ThermalPrinterSettings Thermal() const;

    void accept() override;

Q_SIGNALS:
    void PrintPageRequested(const QString& printer, const PrinterCalibration& calibration);
    void PreviewPageRequested(const QString& printer, const PrinterCalibration& calibration);

private:
    void ShowStored();

    QComboBox* m_printer;
    QDoubleSpinBox* m_offsetX;
    QDoubleSpinBox* m_offsetY;
    QDoubleSpinBox* m_scaleX;
    QDoubleSpinBox* m_scaleY;
    QComboBox* m_language;
    QComboBox* m_dpi;
    QCheckBox* m_oneBit;
};
