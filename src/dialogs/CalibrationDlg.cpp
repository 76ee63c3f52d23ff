/*
 * Shows and stores the correction values and output settings of one printer at a time. Choosing a
 * printer runs ShowStored(), which reads that printer's values into the controls; Calibration()
 * and Thermal() read them back out. The two page buttons emit signals carrying the printer's name
 * and the values currently shown, leaving the printing or preview to whoever is connected. OK ends
 * in accept(), which saves both groups under the printer's name and reports a failed write through
 * the message sink.
 */
#include "dialogs/CalibrationDlg.h"

#include "core/MessageSink.h"
#include "core/Translation.h"
#include "dialogs/ControlIds.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Values are kept to two decimals: setValue() rounds, so a stored 1.234 shows as 1.23 and is saved
// as 1.23 on OK. Input outside min to max cannot be entered, so the readers need no range check of
// their own.
QDoubleSpinBox* NumberBox(int id, double min, double max, double step, const QString& suffix, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(ControlId::Name(id));
    box->setDecimals(2);
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    // "." whatever the user's locale, as everywhere else in the layout.
    box->setLocale(QLocale::c());
    return box;
}

} // namespace

CCalibrationDlg::CCalibrationDlg(const QStringList& printers, const QString& current, QWidget* parent)
    : QDialog(parent), m_printer(new QComboBox(this)),
      m_offsetX(NumberBox(CalibrationControl::kOffsetX, -PrinterCalibration::kMaxOffsetMm,
                          PrinterCalibration::kMaxOffsetMm, 0.1, tr(" 毫米"), this)),
      m_offsetY(NumberBox(CalibrationControl::kOffsetY, -PrinterCalibration::kMaxOffsetMm,
                          PrinterCalibration::kMaxOffsetMm, 0.1, tr(" 毫米"), this)),
      m_scaleX(NumberBox(CalibrationControl::kScaleX, PrinterCalibration::kMinScalePercent,
                         PrinterCalibration::kMaxScalePercent, 0.1, QStringLiteral(" %"), this)),
      m_scaleY(NumberBox(CalibrationControl::kScaleY, PrinterCalibration::kMinScalePercent,
                         PrinterCalibration::kMaxScalePercent, 0.1, QStringLiteral(" %"), this)),
      m_language(new QComboBox(this)), m_dpi(new QComboBox(this)), m_oneBit(new QCheckBox(tr("单色点阵"), this))
{
    setWindowTitle(Translation::Of("CCalibrationDlg", kTitle));
    m_printer->setObjectName(ControlId::Name(CalibrationControl::kPrinter));
    m_printer->addItems(printers);
    // indexOf gives -1 when the current printer is not in the list, and max turns that into 0, the
    // first printer.
    m_printer->setCurrentIndex(std::max(0, int(printers.indexOf(current))));

    // Created without a parent; addLayout() below hands it to the dialog's main layout, which then
    // owns it.
    auto* form = new QFormLayout;
    form->addRow(tr("打印机"), m_printer);
    form->addRow(tr("水平偏移"), m_offsetX);
    form->addRow(tr("垂直偏移"), m_offsetY);
    form->addRow(tr("水平比例"), m_scaleX);
    form->addRow(tr("垂直比例"), m_scaleY);

    // The language's item data is its profile word, the resolution's its number.
    m_language->setObjectName(ControlId::Name(CalibrationControl::kLanguage));
    // ShowStored() looks the language up by this word and Thermal() turns it back into the enum,
    // so the visible text can change freely.
    m_language->addItem(tr("驱动程序"), LanguageWord(PrinterLanguage::Driver));
    m_language->addItem(QStringLiteral("ZPL"), LanguageWord(PrinterLanguage::Zpl));
    m_language->addItem(QStringLiteral("TSPL"), LanguageWord(PrinterLanguage::Tspl));
    m_language->setToolTip(tr("驱动程序：由打印系统的驱动程序打印。ZPL、TSPL：标签以打印机的指令语言写出，"
                              "原样发送给打印机（原始队列或 socket:// 地址）。"));
    m_dpi->setObjectName(ControlId::Name(CalibrationControl::kDpi));
    for (const int dpi : ThermalPrinterSettings::kDpis)
        m_dpi->addItem(tr("%1 dpi").arg(dpi), dpi);
    m_oneBit->setObjectName(ControlId::Name(CalibrationControl::kOneBit));
    m_oneBit->setToolTip(tr("每个点只画黑或白，如热敏打印头打出的那样。"));
    form->addRow(tr("打印机语言"), m_language);
    form->addRow(tr("打印机分辨率"), m_dpi);
    form->addRow(QString(), m_oneBit);

    auto* hint = new QLabel(tr("打印校准页，用尺子量出十字的位置和间距，按页上的说明填入修正值。"
                               "偏移向右、向下为正。只用于打印和打印预览；导出的 PDF 和 PNG 不受影响。"),
                            this);
    hint->setWordWrap(true);

    auto* printPage = new QPushButton(tr("打印校准页"), this);
    printPage->setObjectName(ControlId::Name(CalibrationControl::kPrintPage));
    auto* previewPage = new QPushButton(tr("预览校准页"), this);
    previewPage->setObjectName(ControlId::Name(CalibrationControl::kPreviewPage));
    auto* pageButtons = new QHBoxLayout;
    pageButtons->addWidget(printPage);
    pageButtons->addWidget(previewPage);
    pageButtons->addStretch();

    // The standard buttons keep their roles, which drive accepted and rejected; only their texts
    // are replaced, so that they come from this program's own translations.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(ControlId::Name(ControlId::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(ControlId::Name(ControlId::kCancel));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(pageButtons);
    layout->addWidget(buttons);

    // Without a printer there is no name to store values under, so the value controls, the page
    // buttons and OK are disabled. Cancel stays usable as the way out.
    const bool havePrinter = !printers.isEmpty();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_offsetX, m_offsetY, m_scaleX, m_scaleY, m_language, m_dpi, m_oneBit,
                                         printPage, previewPage, buttons->button(QDialogButtonBox::Ok)})
        control->setEnabled(havePrinter);
    if (!havePrinter)
        m_printer->setPlaceholderText(tr("（没有可用的打印机）"));

    // Connected after the printers are added and one is selected, so filling the list does not
    // trigger ShowStored() while the language and resolution lists are still empty. The first
    // display is the direct call at the end.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &CCalibrationDlg::ShowStored);
    // The values are read at the moment of the click, so edits that are not yet stored go into the
    // page.
    connect(printPage, &QPushButton::clicked, this,
            [this] { Q_EMIT PrintPageRequested(PrinterName(), Calibration()); });
    connect(previewPage, &QPushButton::clicked, this,
            [this] { Q_EMIT PreviewPageRequested(PrinterName(), Calibration()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalibrationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalibrationDlg::reject);
    ShowStored();
}

QString CCalibrationDlg::PrinterName() const { return m_printer->currentText(); }

PrinterCalibration CCalibrationDlg::Calibration() const
{
    PrinterCalibration calibration;
    calibration.offsetXMm = m_offsetX->value();
    calibration.offsetYMm = m_offsetY->value();
    calibration.scaleXPercent = m_scaleX->value();
    calibration.scaleYPercent = m_scaleY->value();
    return calibration;
}

ThermalPrinterSettings CCalibrationDlg::Thermal() const
{
    ThermalPrinterSettings settings;
    (void)LanguageFromWord(m_language->currentData().toString(), &settings.language);
    // The number comes from the item's data, not from its text, which carries the translated
    // "dpi".
    settings.dpi = m_dpi->currentData().toInt();
    settings.oneBit = m_oneBit->isChecked();
    return settings;
}

// Replaces whatever the controls hold. Edits made for one printer are dropped when another is
// chosen, because only accept() stores anything.
void CCalibrationDlg::ShowStored()
{
    const PrinterCalibration stored = ReadPrinterCalibration(PrinterName());
    m_offsetX->setValue(stored.offsetXMm);
    m_offsetY->setValue(stored.offsetYMm);
    m_scaleX->setValue(stored.scaleXPercent);
    m_scaleY->setValue(stored.scaleYPercent);
    const ThermalPrinterSettings thermal = ReadThermalPrinterSettings(PrinterName());
    // A stored language or resolution that is not among the items gives -1 from findData, and max
    // selects the first item instead. OK then saves that first item, as it saves whatever is
    // shown.
    m_language->setCurrentIndex(std::max(0, m_language->findData(LanguageWord(thermal.language))));
    m_dpi->setCurrentIndex(std::max(0, m_dpi->findData(thermal.dpi)));
    m_oneBit->setChecked(thermal.oneBit);
}

// Overrides the slot that the OK button reaches, so the values are saved before the dialog closes.
void CCalibrationDlg::accept()
{
    // OK is disabled without a printer, but accept() is public and can still be called; it then
    // closes the dialog and stores nothing. The base class is named explicitly because a plain
    // accept() would call itself.
    if (PrinterName().isEmpty()) {
        QDialog::accept();
        return;
    }
    // Both are stored, whichever fails.
    const bool calibrationSaved = SavePrinterCalibration(PrinterName(), Calibration());
    const bool thermalSaved = SaveThermalPrinterSettings(PrinterName(), Thermal());
    // One warning covers either failure or both, and names the profile's file.
    if (!calibrationSaved || !thermalSaved)
        Messages::Warning(tr("无法把校准值保存到“%1”。新的值在本次运行中有效，但下次启动时不会保留。")
                              .arg(QDir::toNativeSeparators(CSettingsAccessor::Store().FilePath())));
    // Closes after a failed save as well, since the user has been told that the values hold for
    // this run.
    QDialog::accept();
}
