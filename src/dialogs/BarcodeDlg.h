#pragma once

#include "settings/BarcodeSettings.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "条码设置": where the barcode goes inside a label, which symbology it
// uses, whether it carries the whole label or one of its lines, the QR error
// correction and whether linear symbols print their digits. It edits its
// own copy of the barcode settings; the profile is written only by Apply
// and OK.
class CBarcodeDlg : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("CBarcodeDlg", "条码设置"));

    // activeView gives the view to repaint after a save; it may be empty or
    // return nullptr when no view is open.
    explicit CBarcodeDlg(std::function<QWidget*()> activeView = {}, QWidget* parent = nullptr);

    // take == true: controls into m_barcode, stopping at the first box that
    // holds no number (the user is told, and the box gets the focus); false
    // when it stopped. take == false: m_barcode into controls, always true.
    bool UpdateData(bool take = true);

    BarcodeSettings m_barcode;

Q_SIGNALS:
    // The profile now holds the dialog's values (Apply or OK).
    void SettingsSaved();

private:
    void CreateControls();
    // The level only means something to QR, the digits only to linear symbols.
    void EnableForType();
    [[nodiscard]] BarcodeType ChosenType() const;
    bool TakeAndSave();
    void RepaintActiveView();

    void OnOK();
    void OnApply();

    std::function<QWidget*()> m_activeView;
    std::array<QLineEdit*, 4> m_rectEdits{}; // x, y, width, height
    QComboBox* m_type = nullptr;
    QComboBox* m_source = nullptr;
    QComboBox* m_level = nullptr;
    QCheckBox* m_humanText = nullptr;
};
