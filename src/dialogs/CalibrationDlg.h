#pragma once

#include "settings/PrinterCalibration.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;

// "打印机校准": per printer, the offset across and down (mm) and the scale
// across and down (%) that make its printout match the sheet. Choosing a
// printer shows its stored values; the calibration page is printed or
// previewed with the values as they stand in the dialog, so they can be
// tried before they are kept; OK stores the shown printer's values.
class CCalibrationDlg : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("CCalibrationDlg", "打印机校准"));

    CCalibrationDlg(const QStringList& printers, const QString& current, QWidget* parent = nullptr);

    [[nodiscard]] QString PrinterName() const;
    [[nodiscard]] PrinterCalibration Calibration() const;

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
};
