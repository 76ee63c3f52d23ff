/*
 * Lets the user edit a copy of the barcode settings and writes it back on OK or Apply. The
 * constructor builds the controls, loads the settings into m_barcode and copies them to the
 * controls with UpdateData(false). Both buttons go through TakeAndSave(), which reads the controls
 * with UpdateData(true), saves, and emits SettingsSaved; afterwards the active view is repainted.
 * A box that holds no number stops that path before anything is saved, and the dialog stays open.
 */
#include "dialogs/BarcodeDlg.h"

#include "core/Translation.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/UserDialogs.h"
#include "settings/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <utility>

namespace {

// None, QR and Data Matrix give false, which greys the digits check box for them. A new linear
// type has to be listed here as well as in the type list to get that box.
bool IsLinear(BarcodeType type)
{
    return type == BarcodeType::Code128 || type == BarcodeType::Ean13 || type == BarcodeType::Ean8
        || type == BarcodeType::UpcA;
}

// Selects the item whose data is the enum's value.
template <typename Enum>
void Select(QComboBox* combo, Enum value)
{
    // A value that is not in the list makes findData return -1, which leaves the combo box with
    // nothing selected.
    combo->setCurrentIndex(combo->findData(int(value)));
}

// The counterpart of Select(). With nothing selected, currentData() is an invalid QVariant and
// toInt() gives 0, so the result is whichever enum value equals 0.
template <typename Enum>
Enum Chosen(const QComboBox* combo)
{
    return Enum(combo->currentData().toInt());
}

} // namespace

CBarcodeDlg::CBarcodeDlg(std::function<QWidget*()> activeView, QWidget* parent)
    : QDialog(parent), m_activeView(std::move(activeView))
{
    setWindowTitle(Translation::Of("CBarcodeDlg", kTitle));
    // Has to come before CreateControls(), which derives its dialog units, and with them each
    // position and size, from font().
    setFont(CDialogUnits::DialogFont(8));
    CreateControls();
    m_barcode = LoadBarcodeSettings();
    // Needs both the finished controls and the loaded m_barcode, so it comes last.
    UpdateData(false);
}

void CBarcodeDlg::CreateControls()
{
    using namespace BarcodeControl;
    const CDialogUnits du(font());
    setFixedSize(du.Size(262, 199));

    // Group boxes first, so they are drawn behind the controls placed over them.
    const auto group = [&](const QString& title, int x, int y, int cx, int cy) {
        auto* box = new QGroupBox(title, this);
        box->setFocusPolicy(Qt::NoFocus);
        box->setGeometry(du.Rect(x, y, cx, cy));
    };
    group(tr("条码位置（毫米）"), 7, 7, 248, 38);
    group(tr("条码内容"), 7, 51, 248, 92);

    const auto label = [&](const QString& text, int x, int y, int cx, int cy) {
        auto* item = new QLabel(text, this);
        // Keeps QLabel from guessing at rich text, so the words show exactly as written.
        item->setTextFormat(Qt::PlainText);
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        item->setGeometry(du.Rect(x, y, cx, cy));
        return item;
    };
    // The generic parameter hands back the concrete widget type, so a line edit or check box can
    // be assigned straight to its member without a cast.
    const auto named = [&](auto* item, int id, int x, int y, int cx, int cy) {
        item->setObjectName(ControlId::Name(id));
        item->setGeometry(du.Rect(x, y, cx, cy));
        return item;
    };
    const auto combo = [&](int id, int y, std::initializer_list<std::pair<QString, int>> items) {
        auto* item = named(new QComboBox(this), id, 66, y, 100, 14);
        // Fusion and its kin open the list over the field, centred on the
        // current item; a drop-down list opens below its field.
        item->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        for (const auto& [text, value] : items)
            item->addItem(text, value);
        return item;
    };

    label(tr("左"), 15, 24, 9, 8);
    // The four edits are stored as x, y, width, height. UpdateData() pairs them with the fields of
    // m_barcode.m_rect by index alone, so the two orders must change together.
    m_rectEdits[0] = named(new QLineEdit(this), kX, 26, 21, 40, 14);
    label(tr("上"), 74, 24, 9, 8);
    m_rectEdits[1] = named(new QLineEdit(this), kY, 85, 21, 40, 14);
    label(tr("宽"), 133, 24, 9, 8);
    m_rectEdits[2] = named(new QLineEdit(this), kWidth, 144, 21, 40, 14);
    label(tr("高"), 192, 24, 9, 8);
    m_rectEdits[3] = named(new QLineEdit(this), kHeight, 203, 21, 40, 14);

    label(tr("种类"), 15, 67, 48, 8);
    // Items are found by their data, not their position, so they can be reordered without
    // affecting what is stored.
    m_type = combo(kType, 65,
                   {
                       {tr("无"), int(BarcodeType::None)},
                       {QStringLiteral("Code 128"), int(BarcodeType::Code128)},
                       {QStringLiteral("EAN-13"), int(BarcodeType::Ean13)},
                       {QStringLiteral("EAN-8"), int(BarcodeType::Ean8)},
                       {QStringLiteral("UPC-A"), int(BarcodeType::UpcA)},
                       {tr("QR 码"), int(BarcodeType::Qr)},
                       {QStringLiteral("Data Matrix"), int(BarcodeType::DataMatrix)},
                   });
    label(tr("内容来源"), 15, 85, 48, 8);
    m_source = combo(kSource, 83,
                     {
                         {tr("整个标签"), int(BarcodeSource::Label)},
                         {tr("第一行"), int(BarcodeSource::First)},
                         {tr("最后一行"), int(BarcodeSource::Last)},
                     });
    label(tr("QR 纠错级别"), 15, 103, 48, 8);
    m_level = combo(kLevel, 101,
                    {
                        {tr("L（7%）"), int(BarcodeLevel::L)},
                        {tr("M（15%）"), int(BarcodeLevel::M)},
                        {tr("Q（25%）"), int(BarcodeLevel::Q)},
                        {tr("H（30%）"), int(BarcodeLevel::H)},
                    });
    m_humanText = named(new QCheckBox(tr("显示条码下方的数字"), this), kHumanText, 15, 121, 150, 10);

    // The rule is told before the first paint: the status bar names the
    // labels left without a barcode only afterwards.
    QLabel* note = label(tr("标签内容无法用所选种类表示（例如 EAN 中有字母），或条码在此位置放不下时，"
                            "该标签不印条码。宽=0 时不显示条码。"),
                         7, 149, 248, 24);
    note->setWordWrap(true);
    // Borrows the colour of disabled text to make the note look secondary while the label itself
    // stays enabled.
    QPalette grey = note->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    note->setPalette(grey);

    auto* ok = named(new QPushButton(tr("确定"), this), ControlId::kOk, 47, 178, 50, 14);
    ok->setDefault(true);
    auto* apply = named(new QPushButton(tr("应用"), this), kApply, 106, 178, 50, 14);
    auto* cancel = named(new QPushButton(tr("取消"), this), ControlId::kCancel, 165, 178, 50, 14);

    // Connected only after the lists are filled: adding the first item moves the index from -1 to
    // 0 and emits the signal, and at that moment EnableForType() would find m_level and
    // m_humanText still null.
    connect(m_type, &QComboBox::currentIndexChanged, this, &CBarcodeDlg::EnableForType);
    connect(ok, &QPushButton::clicked, this, &CBarcodeDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CBarcodeDlg::reject);
    connect(apply, &QPushButton::clicked, this, &CBarcodeDlg::OnApply);
}

BarcodeType CBarcodeDlg::ChosenType() const { return Chosen<BarcodeType>(m_type); }

// Only greys the controls. Their values are kept and UpdateData(true) still stores them, so
// switching from QR to EAN-13 and back does not lose the chosen level.
void CBarcodeDlg::EnableForType()
{
    const BarcodeType type = ChosenType();
    m_level->setEnabled(type == BarcodeType::Qr);
    m_humanText->setEnabled(IsLinear(type));
}

bool CBarcodeDlg::UpdateData(bool take)
{
    // Pointers into m_barcode in the order of m_rectEdits, so one loop serves for each direction.
    const std::array<double*, 4> members = {&m_barcode.m_rect.x, &m_barcode.m_rect.y, &m_barcode.m_rect.width,
                                            &m_barcode.m_rect.height};
    if (!take) {
        for (size_t i = 0; i < members.size(); ++i)
            m_rectEdits[i]->setText(NumberText::Format(*members[i], 15));
        Select(m_type, m_barcode.m_type);
        Select(m_source, m_barcode.m_source);
        Select(m_level, m_barcode.m_level);
        m_humanText->setChecked(m_barcode.m_humanText);
        // Called directly because the signal does not fire when the selected index stays the same,
        // for example when the stored type is the first item, which is already current.
        EnableForType();
        return true;
    }

    // Values are stored box by box. If the third box is refused, x and y in m_barcode are already
    // new while width, height and the rest keep their old values, so a caller must not save after
    // false.
    for (size_t i = 0; i < members.size(); ++i) {
        QLineEdit* const edit = m_rectEdits[i];
        const std::optional<double> value = NumberText::Read(edit->text());
        if (!value) {
            UserDialogs::ShowMessage(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                                     Translation::Of("CSettingDlg", CSettingDlg::kNumberRefusal));
            // Puts the user back at the refused box with its text selected, ready to be typed
            // over.
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
        *members[i] = *value;
    }
    m_barcode.m_type = ChosenType();
    m_barcode.m_source = Chosen<BarcodeSource>(m_source);
    m_barcode.m_level = Chosen<BarcodeLevel>(m_level);
    m_barcode.m_humanText = m_humanText->isChecked();
    return true;
}

// False means only that a box was refused. A failed write to the profile brings a warning but
// still emits SettingsSaved and returns true, so OK closes the dialog in that case too.
bool CBarcodeDlg::TakeAndSave()
{
    if (!UpdateData(true))
        return false;
    // The new settings hold for this run either way; the user must know when
    // the next start will not have them.
    if (!SaveBarcodeSettings(m_barcode))
        CSettingDlg::WarnNotSaved(this);
    Q_EMIT SettingsSaved();
    return true;
}

void CBarcodeDlg::RepaintActiveView() { CSettingDlg::RepaintView(m_activeView); }

void CBarcodeDlg::OnOK()
{
    if (!TakeAndSave())
        return;
    // The dialog closes first; the repaint then goes to the view it no longer covers.
    accept();
    RepaintActiveView();
}

void CBarcodeDlg::OnApply()
{
    if (TakeAndSave())
        RepaintActiveView();
}
