#include "dialogs/CalibrationDlg.h"

#include "core/MessageSink.h"
#include "core/Translation.h"
#include "dialogs/ControlIds.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
                         PrinterCalibration::kMaxScalePercent, 0.1, QStringLiteral(" %"), this))
{
    setWindowTitle(Translation::Of("CCalibrationDlg", kTitle));
    m_printer->setObjectName(ControlId::Name(CalibrationControl::kPrinter));
    m_printer->addItems(printers);
    m_printer->setCurrentIndex(std::max(0, int(printers.indexOf(current))));

    auto* form = new QFormLayout;
    form->addRow(tr("打印机"), m_printer);
    form->addRow(tr("水平偏移"), m_offsetX);
    form->addRow(tr("垂直偏移"), m_offsetY);
    form->addRow(tr("水平比例"), m_scaleX);
    form->addRow(tr("垂直比例"), m_scaleY);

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

    const bool havePrinter = !printers.isEmpty();
    for (QWidget* control : std::initializer_list<QWidget*>{m_offsetX, m_offsetY, m_scaleX, m_scaleY, printPage,
                                                            previewPage, buttons->button(QDialogButtonBox::Ok)})
        control->setEnabled(havePrinter);
    if (!havePrinter)
        m_printer->setPlaceholderText(tr("（没有可用的打印机）"));

    connect(m_printer, &QComboBox::currentIndexChanged, this, &CCalibrationDlg::ShowStored);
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

void CCalibrationDlg::ShowStored()
{
    const PrinterCalibration stored = ReadPrinterCalibration(PrinterName());
    m_offsetX->setValue(stored.offsetXMm);
    m_offsetY->setValue(stored.offsetYMm);
    m_scaleX->setValue(stored.scaleXPercent);
    m_scaleY->setValue(stored.scaleYPercent);
}

void CCalibrationDlg::accept()
{
    if (!PrinterName().isEmpty() && !SavePrinterCalibration(PrinterName(), Calibration()))
        Messages::Warning(tr("无法把校准值保存到“%1”。新的值在本次运行中有效，但下次启动时不会保留。")
                              .arg(QDir::toNativeSeparators(CSettingsAccessor::Store().FilePath())));
    QDialog::accept();
}
