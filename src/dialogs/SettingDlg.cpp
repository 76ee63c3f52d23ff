/*
 * Edits the layout settings: page, label, gaps, font, colour, three rectangles and the kind of
 * paper. Values pass through three stages: a settings record, the dialog's members and the
 * controls. LoadRecord() and Record() move them between record and members, UpdateData() between
 * members and controls, so loading needs LoadRecord() and then UpdateData(false), and saving needs
 * UpdateData(true) and then Record(). The font, colour, paper kind and rotation go into their
 * members as soon as they are chosen. Only TakeAndSave(), behind OK and Apply, writes to the
 * store.
 */
#include "dialogs/SettingDlg.h"

#include "core/Translation.h"
#include "dialogs/ColorShow.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/SheetPickerDlg.h"
#include "dialogs/UserDialogs.h"
#include "render/FontFromLogFont.h"
#include "settings/ColorRef.h"
#include "settings/NumberText.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"
#include "sheets/SheetChoice.h"
#include "sheets/SheetLibrary.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <optional>

// The controls must exist before UpdateData(false) fills them, and the font must be set before
// CreateControls() measures its dialog units.
CSettingDlg::CSettingDlg(std::function<QWidget*()> activeView, QWidget* parent)
    : QDialog(parent), m_activeView(std::move(activeView))
{
    setWindowTitle(tr("设置"));
    setFont(CDialogUnits::DialogFont(8));
    CreateControls();
    LoadRecord(LoadLayoutSettings());
    UpdateData(false);
}

CSettingDlg::~CSettingDlg() = default;

// Builds and places the controls in dialog units, then sets the tab order, the bindings
// UpdateData() works through, and the signals. The lambdas share one unit converter, so the whole
// arrangement scales with the dialog's font.
void CSettingDlg::CreateControls()
{
    using namespace SettingControl;
    const CDialogUnits du(font());
    // The roll's choices stand in a column of their own right of the
    // original dialog's controls, which keep their places.
    setFixedSize(du.Size(441, 343));

    // Group boxes first, so they are drawn behind the controls placed over them.
    const auto group = [&](const QString& title, int x, int y, int cx, int cy) {
        auto* box = new QGroupBox(title, this);
        box->setFocusPolicy(Qt::NoFocus);
        box->setGeometry(du.Rect(x, y, cx, cy));
    };
    group(tr("纸张尺寸（毫米）及字体"), 7, 7, 335, 117);
    group(tr("标签内容（毫米）"), 7, 132, 334, 175);
    group(tr("纸张类型"), 349, 7, 85, 117);

    const auto label = [&](const QString& text, int x, int y, int cx, int cy) {
        auto* item = new QLabel(text, this);
        item->setTextFormat(Qt::PlainText);
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        item->setGeometry(du.Rect(x, y, cx, cy));
        return item;
    };
    const auto edit = [&](int id, int x, int y, int cx = 40, int cy = 14) {
        auto* item = new QLineEdit(this);
        item->setObjectName(ControlId::Name(id));
        item->setGeometry(du.Rect(x, y, cx, cy));
        return item;
    };
    const auto button = [&](int id, const QString& text, int x, int y, int cx, int cy) {
        auto* item = new QPushButton(text, this);
        item->setObjectName(ControlId::Name(id));
        item->setGeometry(du.Rect(x, y, cx, cy));
        return item;
    };

    label(tr("纸张宽"), 51, 20, 25, 8);
    QLineEdit* pageCx = edit(kPageWidth, 83, 18);
    label(tr("纸张高"), 51, 35, 25, 8);
    QLineEdit* pageCy = edit(kPageHeight, 83, 33);
    label(tr("纸张水平偏移距离"), 166, 20, 65, 8);
    QLineEdit* offx = edit(kOffsetX, 237, 18);
    label(tr("纸张垂直偏移距离"), 166, 35, 65, 8);
    QLineEdit* offy = edit(kOffsetY, 237, 33);

    QPushButton* fontButton = button(kFontButton, tr("字体"), 15, 56, 50, 14);
    m_fontNameEdit = edit(kFontName, 70, 56, 109, 14);
    // The text is a description made by FontDescription(), not a bound value; the font changes
    // only through its button.
    m_fontNameEdit->setReadOnly(true);
    QPushButton* colorButton = button(kColorButton, tr("颜色"), 198, 56, 50, 14);
    m_colorShow = new CColorShow(this);
    m_colorShow->setObjectName(ControlId::Name(kColorSwatch));
    m_colorShow->setGeometry(du.Rect(255, 53, 20, 20));

    label(tr("标签宽"), 17, 85, 25, 8);
    QLineEdit* idCx = edit(kLabelWidth, 49, 83);
    label(tr("标签高"), 18, 101, 25, 8);
    QLineEdit* idCy = edit(kLabelHeight, 49, 99);
    label(tr("标签水平间隔距离"), 115, 85, 65, 8);
    QLineEdit* idOffCx = edit(kLabelGapX, 187, 83);
    m_gapDownLabel = label(tr("标签垂直间隔距离"), 115, 101, 65, 8);
    QLineEdit* idOffCy = edit(kLabelGapY, 187, 99);
    QPushButton* chooseSheet = button(kChooseSheet, tr("选择标签纸..."), 240, 83, 90, 14);
    m_sheetName = new QLabel(this);
    m_sheetName->setObjectName(ControlId::Name(kSheetName));
    m_sheetName->setTextFormat(Qt::PlainText);
    m_sheetName->setWordWrap(true);
    m_sheetName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sheetName->setGeometry(du.Rect(240, 100, 98, 18));

    const auto combo = [&](int id, const QStringList& items, int x, int y, int cx) {
        auto* item = new QComboBox(this);
        item->setObjectName(ControlId::Name(id));
        item->addItems(items);
        item->setGeometry(du.Rect(x, y, cx, 14));
        return item;
    };
    // The entries must stand in the order of MediaKind's values, because the index is cast to that
    // type and back.
    m_mediaBox = combo(kMedia, {tr("标签纸"), tr("卷标（有间隙）"), tr("连续卷标")}, 356, 20, 72);
    label(tr("送纸方向旋转"), 356, 41, 72, 8);
    m_rotationBox = combo(kFeedRotation,
                          {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°")},
                          356, 51, 72);

    label(tr("默认图标（宽=0，不显示）"), 7, 150, 98, 8);
    QLineEdit* image = edit(kImagePath, 24, 164, 223, 14);
    QPushButton* browse = button(kBrowse, QStringLiteral("..."), 250, 164, 22, 14);

    // x, y, width and height of one rectangle: four captions and four boxes.
    const auto rectRow = [&](int firstId, int labelY, int editY) {
        label(QStringLiteral("x"), 24, labelY, 8, 8);
        label(QStringLiteral("y"), 80, labelY, 8, 8);
        label(tr("宽"), 135, labelY, 9, 8);
        label(tr("高"), 194, labelY, 9, 8);
        // The four ids must be consecutive: y, width and height take firstId + 1, + 2 and + 3. A
        // new id put between them would give a box the wrong object name.
        return std::array<QLineEdit*, 4>{edit(firstId, 28, editY), edit(firstId + 1, 86, editY),
                                         edit(firstId + 2, 146, editY), edit(firstId + 3, 205, editY)};
    };
    const auto imageRect = rectRow(kImageX, 184, 181);

    label(tr("标题（宽=0，不显示）"), 7, 204, 82, 8);
    QLineEdit* title = edit(kTitle, 24, 220, 223, 14);
    const auto titleRect = rectRow(kTitleX, 239, 236);

    label(tr("标签内容位置（宽=0，不显示）"), 7, 269, 114, 8);
    const auto contextRect = rectRow(kContextX, 287, 284);

    QPushButton* ok = button(ControlId::kOk, tr("确定"), 81, 322, 50, 14);
    ok->setDefault(true);
    QPushButton* apply = button(kApply, tr("应用"), 148, 322, 50, 14);
    QPushButton* cancel = button(ControlId::kCancel, tr("取消"), 213, 322, 50, 14);

    const std::vector<QWidget*> tabOrder = {
        ok,
        cancel,
        offx,
        idCx,
        offy,
        idCy,
        idOffCx,
        idOffCy,
        chooseSheet,
        fontButton,
        m_fontNameEdit,
        colorButton,
        browse,
        title,
        image,
        pageCx,
        pageCy,
        m_mediaBox,
        m_rotationBox,
        imageRect[0],
        imageRect[1],
        imageRect[2],
        imageRect[3],
        titleRect[0],
        titleRect[1],
        titleRect[2],
        titleRect[3],
        contextRect[0],
        contextRect[1],
        contextRect[2],
        contextRect[3],
        apply,
    };
    // Each call links one control to the one before it, so the pairs have to run from front to
    // back to form a single chain.
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ok->setFocus();

    // Ties each box to the address of its member; the pointer's type (text, float or double)
    // decides how UpdateData() formats and reads it. The order is also the order of checking, so
    // it settles which of several bad numbers is reported first.
    m_bindings = {
        {offx, &m_nOffx}, {offy, &m_nOffy},      {image, &m_strIDImg},  {title, &m_strIDTitle}, {idCx, &m_idCx},
        {idCy, &m_idCy},  {idOffCx, &m_idOffCx}, {idOffCy, &m_idOffCy}, {pageCx, &m_pageCx},    {pageCy, &m_pageCy},
    };
    // Reads the boxes in the order rectRow() returns them: x, y, width, height.
    for (const auto& [edits, rect] :
         {std::pair{imageRect, &ImageRect}, std::pair{titleRect, &TitleRect}, std::pair{contextRect, &ContextRect}}) {
        m_bindings.push_back({edits[0], &rect->x});
        m_bindings.push_back({edits[1], &rect->y});
        m_bindings.push_back({edits[2], &rect->width});
        m_bindings.push_back({edits[3], &rect->height});
    }

    connect(ok, &QPushButton::clicked, this, &CSettingDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CSettingDlg::reject);
    connect(apply, &QPushButton::clicked, this, &CSettingDlg::OnApply);
    connect(fontButton, &QPushButton::clicked, this, &CSettingDlg::OnFont);
    connect(colorButton, &QPushButton::clicked, this, &CSettingDlg::OnColor);
    connect(browse, &QPushButton::clicked, this, &CSettingDlg::OnBrowse);
    connect(chooseSheet, &QPushButton::clicked, this, &CSettingDlg::OnChooseSheet);

    // Kept as members because ShowMedia() and KeepRollLength() use them; they must be set before
    // the handlers below can run.
    m_pageCyEdit = pageCy;
    m_offyEdit = offy;
    m_idCyEdit = idCy;
    m_gapDownEdit = idOffCy;
    connect(m_mediaBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_media = MediaKind(index);
        // Moving the box back to 0° also sets m_feedRotation through the box's own handler, so
        // ShowMedia() then finds 0.
        if (m_media == MediaKind::Sheet)
            m_rotationBox->setCurrentIndex(0);
        ShowMedia();
    });
    // The entries are quarter turns: index 3 gives 270.
    connect(m_rotationBox, &QComboBox::currentIndexChanged, this, [this](int index) { m_feedRotation = index * 90; });
    // textEdited comes only from the user's typing, not from setText(), so filling the boxes in
    // UpdateData() does not start the calculation box by box; ShowMedia() runs it once at the end.
    connect(offy, &QLineEdit::textEdited, this, &CSettingDlg::KeepRollLength);
    connect(idCy, &QLineEdit::textEdited, this, &CSettingDlg::KeepRollLength);
}

// Brings the controls in line with the paper kind and rotation. Setting the box to a new index
// calls its handler and so this method again, but the inner call finds the index already set and
// goes no deeper.
void CSettingDlg::ShowMedia()
{
    const bool roll = m_media != MediaKind::Sheet;
    m_mediaBox->setCurrentIndex(int(m_media));
    // 270 / 90 selects entry 3. LoadRecord() and the box's handler keep the member at values that
    // have an entry.
    m_rotationBox->setCurrentIndex(m_feedRotation / 90);
    m_rotationBox->setEnabled(roll);
    // On a roll this height is worked out from two other boxes, so it cannot be typed.
    m_pageCyEdit->setEnabled(!roll);
    m_gapDownEdit->setEnabled(m_media != MediaKind::Continuous);
    m_gapDownLabel->setText(roll ? tr("卷上标签间隙") : tr("标签垂直间隔距离"));
    // The disabled box has to read zero as well, since UpdateData(true) takes its text like that
    // of the others.
    if (m_media == MediaKind::Continuous)
        m_gapDownEdit->setText(NumberText::Format(0, 6));
    KeepRollLength();
}

// On a roll, shows the page height as vertical offset plus label height: 2 and 30 give 32. While
// either box holds no readable number, as in the middle of typing, the last result stays. Record()
// works out the same sum for the stored record.
void CSettingDlg::KeepRollLength()
{
    if (m_media == MediaKind::Sheet)
        return;
    const std::optional<double> offy = NumberText::Read(m_offyEdit->text());
    const std::optional<double> length = NumberText::Read(m_idCyEdit->text());
    if (offy && length)
        m_pageCyEdit->setText(NumberText::Format(double(float(*offy) + float(*length)), 6));
}

// Fills the members only; the controls show the old values until UpdateData(false) follows.
void CSettingDlg::LoadRecord(const LayoutSettings& record)
{
    m_nOffx = record.m_nOffx;
    m_nOffy = record.m_nOffy;
    m_idCx = record.m_idCx;
    m_idCy = record.m_idCy;
    m_idOffCx = record.m_idOffCx;
    m_idOffCy = record.m_idOffCy;
    m_pageCx = record.m_pageCx;
    m_pageCy = record.m_pageCy;
    m_fontColor = record.m_fontColor;
    m_logfont = record.m_logfont;
    m_strIDImg = record.m_strIDImg;
    m_strIDTitle = record.m_strIDTitle;
    ImageRect = record.m_imageRect;
    TitleRect = record.m_titleRect;
    ContextRect = record.m_contextRect;
    m_sheet = record.m_sheet;
    m_media = record.m_media;
    // Sheets, and rolls with an angle IsFeedRotation() refuses, fall back to 0, which the rotation
    // box can show.
    m_feedRotation = record.IsRoll() && IsFeedRotation(record.m_feedRotation) ? record.m_feedRotation : 0;
    // Keeps what was loaded as the base that Record() later passes to ForgetSheetIfMoved().
    m_sheetLengths = record;
}

// Builds a record from the members, not from the boxes, so typed text counts only after
// UpdateData(true).
LayoutSettings CSettingDlg::Record() const
{
    LayoutSettings record;
    record.m_nOffx = m_nOffx;
    record.m_nOffy = m_nOffy;
    record.m_idCx = m_idCx;
    record.m_idCy = m_idCy;
    record.m_idOffCx = m_idOffCx;
    record.m_idOffCy = m_idOffCy;
    record.m_pageCx = m_pageCx;
    record.m_pageCy = m_pageCy;
    record.m_fontColor = m_fontColor;
    record.m_logfont = m_logfont;
    record.m_strIDImg = m_strIDImg;
    record.m_strIDTitle = m_strIDTitle;
    record.m_imageRect = ImageRect;
    record.m_titleRect = TitleRect;
    record.m_contextRect = ContextRect;
    record.m_sheet = m_sheet;
    record.m_media = m_media;
    // IsRoll() is asked of the new record, so its m_media has to be filled in before this line.
    record.m_feedRotation = record.IsRoll() ? m_feedRotation : 0;
    // A roll's page is one label long; a continuous roll has no gap.
    if (record.IsRoll())
        record.m_pageCy = record.m_nOffy + record.m_idCy;
    if (record.m_media == MediaKind::Continuous)
        record.m_idOffCy = 0;
    // Comes after the page height and gap were adjusted, so the lengths compared are the ones that
    // will be stored.
    ForgetSheetIfMoved(record, m_sheetLengths);
    return record;
}

// With take false it shows the members and returns true. With take true it reads the boxes in
// binding order and stops at the first unreadable number, returning false; the boxes before that
// one have already reached their members, so a refusal does not undo them.
bool CSettingDlg::UpdateData(bool take)
{
    for (const Binding& binding : m_bindings) {
        QLineEdit* const edit = binding.edit;
        if (!take) {
            if (auto* const* text = std::get_if<QString*>(&binding.member))
                edit->setText(**text);
            else if (auto* const* single = std::get_if<float*>(&binding.member))
                edit->setText(NumberText::Format(double(**single), 6));
            else
                edit->setText(NumberText::Format(*std::get<double*>(binding.member), 15));
            continue;
        }

        if (auto* const* text = std::get_if<QString*>(&binding.member)) {
            **text = edit->text();
            continue;
        }
        // A box left as shown keeps its exact value: six digits do not give
        // back every float, and a stock sheet's fit needs its own.
        if (auto* const* single = std::get_if<float*>(&binding.member);
            single && std::isfinite(**single) && edit->text() == NumberText::Format(double(**single), 6))
            continue;
        const std::optional<double> value = NumberText::Read(edit->text());
        // The message comes first; then the faulty box gets the focus with its text selected, so
        // typing replaces it.
        if (!value) {
            UserDialogs::ShowMessage(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                                     Translation::Of("CSettingDlg", kNumberRefusal));
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
        if (auto* const* single = std::get_if<float*>(&binding.member))
            **single = float(*value);
        else
            *std::get<double*>(binding.member) = *value;
    }

    // These controls have no binding. ShowMedia() runs last because it may overwrite the gap and
    // page height boxes the loop has just filled.
    if (!take) {
        m_fontNameEdit->setText(FontDescription());
        m_colorShow->SetColor(FontColor());
        ShowSheetName();
        ShowMedia();
    }
    return true;
}

QString CSettingDlg::FontDescription() const
{
    QString face = m_logfont.FaceName();
    if (face.isEmpty())
        face = tr("默认字体");
    // A height of zero names no size, so only the face is shown.
    if (m_logfont.lfHeight == 0)
        return face;
    // The size the labels really get: a cell height or an absurd value
    // comes out as the character height the font is made with.
    const int pixels = FontFromLogFont(m_logfont, 96).pixelSize();
    return tr("%1, %2 像素").arg(face).arg(pixels);
}

QColor CSettingDlg::FontColor() const { return ColorFromColorRef(m_fontColor); }

// The common part of OK and Apply. False means a box was refused and nothing was saved; a failed
// write still returns true after its warning.
bool CSettingDlg::TakeAndSave()
{
    if (!UpdateData(true))
        return false;
    const LayoutSettings record = Record();
    // Record() may have dropped the named sheet, so the member and the line showing it follow.
    m_sheet = record.m_sheet;
    ShowSheetName();
    // The new layout holds for this run either way; the user must know when
    // the next start will not have it.
    if (!SaveLayoutSettings(record))
        WarnNotSaved(this);
    // Sent after the attempt to save, whether or not it succeeded.
    Q_EMIT SettingsSaved();
    return true;
}

void CSettingDlg::RepaintActiveView() { RepaintView(m_activeView); }

void CSettingDlg::RepaintView(const std::function<QWidget*()>& activeView)
{
    // Copes with an empty function as well as one that returns no view; both leave nothing to
    // repaint.
    QWidget* const view = activeView ? activeView() : nullptr;
    if (!view)
        return;
    // A scroll area paints its content on its viewport, so updating the area itself would not
    // redraw it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
        area->viewport()->update();
    else
        view->update();
}

void CSettingDlg::WarnNotSaved(QWidget* parent)
{
    UserDialogs::ShowMessage(parent, QMessageBox::Warning, QCoreApplication::applicationName(),
                             tr("无法把设置保存到“%1”。新的设置在本次运行中有效，但下次启动时不会保留。")
                                 .arg(QDir::toNativeSeparators(CSettingsAccessor::Store().FilePath())));
}

void CSettingDlg::OnOK()
{
    // On a refused number the dialog stays open with the faulty box selected.
    if (!TakeAndSave())
        return;
    accept();
    RepaintActiveView();
}

void CSettingDlg::OnApply()
{
    if (TakeAndSave())
        RepaintActiveView();
}

void CSettingDlg::OnFont()
{
    // Uses the same 96 as FontDescription(), so the font offered has the size named in the box.
    const std::optional<QFont> chosen = UserDialogs::ChooseFont(this, FontFromLogFont(m_logfont, 96));
    if (!chosen)
        return;
    // Changes the member only; the font is stored by the next OK or Apply, and Cancel drops it.
    m_logfont = LogFontFromFont(*chosen);
    m_fontNameEdit->setText(FontDescription());
}

void CSettingDlg::OnColor()
{
    const std::optional<QColor> chosen = UserDialogs::ChooseColor(this, FontColor());
    if (!chosen || !chosen->isValid())
        return;
    m_fontColor = ColorRefFromColor(*chosen);
    // Shows the colour read back from the member, so the swatch matches what will be stored.
    m_colorShow->SetColor(FontColor());
}

void CSettingDlg::OnBrowse()
{
    // The file dialog starts from the path as typed, and a chosen file
    // refills every box, so whatever else was typed is taken first.
    if (!UpdateData(true))
        return;
    const QString path = UserDialogs::ChooseOpenFile(this, tr("打开"), m_strIDImg, kImageFilters);
    // An empty path means the user cancelled. What was typed stays both in the boxes and in the
    // members taken above.
    if (path.isEmpty())
        return;
    m_strIDImg = path;
    UpdateData(false);
}

void CSettingDlg::ShowSheetName()
{
    // Layouts tied to no sheet get the translated wording for a custom one. The full name also
    // goes into the tooltip, as the label has little room.
    const QString name = m_sheet.IsSet() ? m_sheet.name : Translation::Of("CSettingDlg", kCustomSheet);
    m_sheetName->setText(tr("标签纸：%1").arg(name));
    m_sheetName->setToolTip(name);
}

void CSettingDlg::OnChooseSheet()
{
    // The choice refills the boxes, so whatever else was typed is taken first.
    if (!UpdateData(true))
        return;
    // A library supplied from outside takes precedence. Otherwise the dialog loads its own on
    // first use and keeps it, so choosing again does not load it anew.
    if (!m_library && !m_ownLibrary) {
        m_ownLibrary = std::make_unique<CSheetLibrary>();
        m_ownLibrary->Load(SheetSources::Default());
    }
    const CSheetLibrary& library = m_library ? m_library() : *m_ownLibrary;
    CSheetPickerDlg picker(library, this);
    picker.SelectByName(m_sheet.name);
    // Accepting without a sheet selected counts as cancelling, which also keeps the dereference
    // below valid.
    if (UserDialogs::RunDialog(picker) != QDialog::Accepted || !picker.Chosen())
        return;
    // Starts from the current, perhaps unsaved, values instead of the stored ones. It is a local
    // copy, so if the sheet cannot be applied the members stay as they were.
    LayoutSettings record = Record();
    if (!SheetChoice::ApplyTo(*picker.Chosen(), record))
        return;
    // Stored only by 应用 or 确定, as every other box.
    LoadRecord(record);
    // LoadRecord() has also made the chosen sheet the new base for ForgetSheetIfMoved(); this call
    // brings the boxes into line.
    UpdateData(false);
}
