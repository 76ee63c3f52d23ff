/*
 * Edits a working copy of the text blocks and shows the result in a preview as the user types. Two
 * paths lead from the controls to the chosen block: Follow takes what it can on each edit and
 * stays silent, while UpdateData(true) is strict and must succeed before another block is chosen,
 * added or moved to, or the blocks are saved. m_current names the block the controls show, -1 for
 * none, and m_filling mutes Choose and Follow while code sets the controls. After the list of
 * blocks changes, the order is m_current = -1, FillList, Choose.
 */
#include "dialogs/TextBlocksDlg.h"

#include "core/Translation.h"
#include "dialogs/ColorShow.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/LabelPreview.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/UserDialogs.h"
#include "settings/ColorRef.h"
#include "settings/NumberText.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <optional>
#include <utility>

namespace {

// Finds the item by its data, not its position, so the items can be reordered freely. A value with
// no item leaves the combo box with nothing chosen.
template <typename Enum>
void Select(QComboBox* combo, Enum value)
{
    combo->setCurrentIndex(combo->findData(int(value)));
}

// The counterpart of Select. With nothing chosen the data is an invalid QVariant, which reads as
// 0.
template <typename Enum>
Enum Chosen(const QComboBox* combo)
{
    return Enum(combo->currentData().toInt());
}

// The field words of the number boxes, in the order of the controls.
const std::array<QString, 4> kRectFields = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                            QStringLiteral("height")};

// The number in the box into the block's field; why not, when it is no
// number or outside the field's rule.
std::optional<QString> TakeNumber(const QLineEdit* edit, const QString& field, TextBlock& block)
{
    // Two refusals can come back: the text is no number, or SetTextBlockField turns the number
    // down. An empty result means the field was set.
    const std::optional<double> value = NumberText::Read(edit->text());
    if (!value)
        return Translation::Of("CSettingDlg", CSettingDlg::kNumberRefusal);
    return SetTextBlockField(block, field, NumberText::Format(*value, 15));
}

} // namespace

// The order matters: the font is set before CreateControls, which measures its dialog units by it,
// and the preview is made first because CreateControls places it. Choose(0) finds m_current still
// -1 and so takes nothing from the empty boxes; Choose(-1), for no blocks, disables the controls
// and still gives the preview its layout.
CTextBlocksDlg::CTextBlocksDlg(const CEtikorDoc* document, std::function<QWidget*()> activeView, QWidget* parent)
    : QDialog(parent), m_activeView(std::move(activeView)), m_layout(SheetLayout::FromProfile())
{
    setWindowTitle(Translation::Of("CTextBlocksDlg", kTitle));
    setFont(CDialogUnits::DialogFont(8));
    m_blocks = m_layout.blocks;
    m_preview = new CLabelPreview(document, this);
    CreateControls();
    FillList();
    Choose(m_blocks.empty() ? -1 : 0);
}

// Places the controls by hand in dialog units on a window of fixed size, then connects them. The
// object names come from the control ids, so a control can be found by its id's name.
void CTextBlocksDlg::CreateControls()
{
    using namespace TextBlocksControl;
    const CDialogUnits du(font());
    setFixedSize(du.Size(402, 262));

    const auto label = [&](const QString& text, int x, int y, int cx) {
        auto* item = new QLabel(text, this);
        // Plain text, so that characters such as < in a caption are not taken for markup.
        item->setTextFormat(Qt::PlainText);
        // A caption is 8 units high and stands beside a control of 14, so 3 units down centres it:
        // (14 - 8) / 2 = 3.
        item->setGeometry(du.Rect(x, y + 3, cx, 8));
        return item;
    };
    const auto named = [&](auto* item, int id, int x, int y, int cx, int cy) {
        item->setObjectName(ControlId::Name(id));
        item->setGeometry(du.Rect(x, y, cx, cy));
        return item;
    };
    // The number beside each text becomes the item's data, which Select and Chosen go by.
    const auto combo = [&](int id, int x, int y, int cx, std::initializer_list<std::pair<QString, int>> items) {
        auto* item = named(new QComboBox(this), id, x, y, cx, 14);
        // Asks styles that open a menu-like popup over the box for an ordinary drop-down list
        // instead.
        item->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        for (const auto& [text, value] : items)
            item->addItem(text, value);
        return item;
    };

    m_list = named(new QListWidget(this), kList, 7, 7, 90, 170);
    m_add = named(new QPushButton(tr("添加"), this), kAdd, 7, 181, 43, 14);
    m_remove = named(new QPushButton(tr("删除"), this), kRemove, 54, 181, 43, 14);
    m_up = named(new QPushButton(tr("上移"), this), kUp, 7, 199, 43, 14);
    m_down = named(new QPushButton(tr("下移"), this), kDown, 54, 199, 43, 14);

    const std::array<QString, 4> rectLabels = {tr("左"), tr("上"), tr("宽"), tr("高")};
    for (int i = 0; i < 4; ++i) {
        label(rectLabels[size_t(i)], 105 + i * 62, 7, 12);
        // The ids from kX on must be consecutive, in the order of kRectFields. Each pair is 62
        // units wide: for i = 2 the caption starts at 229 and the box at 242, ending at 286,
        // before the next caption at 291.
        m_rectEdits[size_t(i)] = named(new QLineEdit(this), kX + i, 118 + i * 62, 7, 44, 14);
    }
    label(tr("毫米"), 366, 7, 30);

    label(tr("文字"), 105, 25, 30);
    m_text = named(new QLineEdit(this), kText, 138, 25, 257, 14);

    label(tr("字体"), 105, 43, 30);
    m_family = named(new QLineEdit(this), kFamily, 138, 43, 80, 14);
    m_family->setPlaceholderText(tr("标签字体"));
    label(tr("字号"), 224, 43, 20);
    m_size = named(new QLineEdit(this), kSize, 246, 43, 30, 14);
    m_bold = named(new QCheckBox(tr("粗体"), this), kBold, 282, 45, 32, 10);
    m_italic = named(new QCheckBox(tr("斜体"), this), kItalic, 316, 45, 32, 10);
    m_chooseFont = named(new QPushButton(tr("字体..."), this), kChooseFont, 350, 43, 45, 14);

    label(tr("颜色"), 105, 61, 30);
    m_color = named(new QPushButton(tr("颜色..."), this), kColor, 138, 61, 45, 14);
    m_colorShow = new CColorShow(this);
    m_colorShow->setGeometry(du.Rect(187, 61, 20, 14));
    label(tr("水平对齐"), 215, 61, 36);
    m_hAlign = combo(kHAlign, 253, 61, 45,
                     {{tr("左"), int(BlockHAlign::Left)},
                      {tr("居中"), int(BlockHAlign::Center)},
                      {tr("右"), int(BlockHAlign::Right)}});
    label(tr("垂直对齐"), 304, 61, 36);
    m_vAlign = combo(kVAlign, 342, 61, 53,
                     {{tr("上"), int(BlockVAlign::Top)},
                      {tr("居中"), int(BlockVAlign::Middle)},
                      {tr("下"), int(BlockVAlign::Bottom)}});

    label(tr("旋转"), 105, 79, 30);
    m_rotation = combo(kRotation, 138, 79, 45,
                       {{QStringLiteral("0°"), 0},
                        {QStringLiteral("90°"), 90},
                        {QStringLiteral("180°"), 180},
                        {QStringLiteral("270°"), 270}});
    m_fit = combo(kFit, 189, 79, 62, {{tr("换行"), int(BlockFit::Wrap)}, {tr("单行"), int(BlockFit::OneLine)}});
    m_shrink = named(new QCheckBox(tr("缩小以适合"), this), kShrink, 257, 81, 62, 10);
    label(tr("最小字号"), 321, 79, 36);
    m_minSize = named(new QLineEdit(this), kMinSize, 359, 79, 36, 14);

    m_preview->setObjectName(ControlId::Name(kPreview));
    m_preview->setGeometry(du.Rect(105, 99, 290, 96));

    // The words' rule is told where they are typed.
    QLabel* note = label(tr("文字中 ${1} 或 ${文本} 是标签的全部内容，${行2} 是它的第二行，$$ 是一个 $；"
                            "表格文件的标签用列名，如 ${品名}。宽=0 时不显示。"),
                         105, 197, 290);
    // Replaces the one-line place label() gave it: the wrapped note needs more than 8 units of
    // height.
    note->setGeometry(du.Rect(105, 199, 290, 20));
    note->setWordWrap(true);
    QPalette grey = note->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    note->setPalette(grey);

    auto* ok = named(new QPushButton(tr("确定"), this), ControlId::kOk, 233, 241, 50, 14);
    ok->setDefault(true);
    auto* apply = named(new QPushButton(tr("应用"), this), kApply, 289, 241, 50, 14);
    auto* cancel = named(new QPushButton(tr("取消"), this), ControlId::kCancel, 345, 241, 50, 14);

    // Connected last: the first item added to a combo box becomes current and changes its index,
    // which would otherwise call Follow while the controls are still being made.
    connect(m_list, &QListWidget::currentRowChanged, this, &CTextBlocksDlg::Choose);
    connect(m_add, &QPushButton::clicked, this, &CTextBlocksDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CTextBlocksDlg::OnRemove);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_chooseFont, &QPushButton::clicked, this, &CTextBlocksDlg::OnChooseFont);
    connect(m_color, &QPushButton::clicked, this, &CTextBlocksDlg::OnChooseColor);
    // textEdited comes from the user's typing and not from setText, so code that sets these boxes
    // has to call Follow itself.
    for (QLineEdit* edit :
         {m_rectEdits[0], m_rectEdits[1], m_rectEdits[2], m_rectEdits[3], m_text, m_family, m_size, m_minSize})
        connect(edit, &QLineEdit::textEdited, this, &CTextBlocksDlg::Follow);
    // Check boxes and combo boxes signal changes made by code too; m_filling keeps those out of
    // Follow.
    for (QCheckBox* box : {m_bold, m_italic, m_shrink})
        connect(box, &QCheckBox::toggled, this, &CTextBlocksDlg::Follow);
    for (QComboBox* box : {m_hAlign, m_vAlign, m_rotation, m_fit})
        connect(box, &QComboBox::currentIndexChanged, this, &CTextBlocksDlg::Follow);
    connect(ok, &QPushButton::clicked, this, &CTextBlocksDlg::OnOK);
    // Cancel drops m_blocks without saving, but does not take back what an earlier Apply saved.
    connect(cancel, &QPushButton::clicked, this, &CTextBlocksDlg::reject);
    connect(apply, &QPushButton::clicked, this, &CTextBlocksDlg::OnApply);
}

void CTextBlocksDlg::FillList()
{
    // Clearing and filling the list can change its current row; the flag keeps Choose from acting
    // on a half-built list.
    m_filling = true;
    m_list->clear();
    for (size_t k = 0; k < m_blocks.size(); ++k) {
        const QString words = m_blocks[k].text.isEmpty() ? tr("（无文字）") : m_blocks[k].text;
        // The words go in last, so a "%1" typed by the user is shown as typed and not replaced.
        m_list->addItem(QStringLiteral("%1. %2").arg(k + 1).arg(words));
    }
    m_filling = false;
}

// Makes row the chosen block, whether the user picked it in the list or a method calls for it. A
// row outside the list means none. When the block being left has a box that is refused, the list
// goes back to the old row and nothing else changes.
void CTextBlocksDlg::Choose(int row)
{
    if (m_filling)
        return;
    // The block left must hold what its boxes say; otherwise it stays chosen.
    if (row != m_current && m_current >= 0 && m_current < int(m_blocks.size()) && !UpdateData(true)) {
        m_filling = true;
        m_list->setCurrentRow(m_current);
        m_filling = false;
        return;
    }
    m_current = row >= 0 && row < int(m_blocks.size()) ? row : -1;
    m_filling = true;
    // Needed when the call came from code, as the list does not show the choice yet; the flag
    // stops the signal from calling Choose again.
    m_list->setCurrentRow(m_current);
    m_filling = false;
    UpdateData(false);
    EnableControls();
    // The controls now agree with the block, so this call chiefly hands the preview the current
    // blocks.
    Follow();
}

void CTextBlocksDlg::EnableControls()
{
    const bool chosen = m_current >= 0;
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_rectEdits[0], m_rectEdits[1], m_rectEdits[2], m_rectEdits[3], m_text, m_family, m_size, m_bold, m_italic,
             m_chooseFont, m_color, m_hAlign, m_vAlign, m_rotation, m_fit, m_shrink, m_minSize, m_remove})
        control->setEnabled(chosen);
    // Add depends on the number of blocks alone, so it also works with none chosen.
    m_add->setEnabled(int(m_blocks.size()) < kMaxTextBlocks);
    m_up->setEnabled(m_current > 0);
    // With three blocks and row 2 chosen, 2 + 1 < 3 fails and the last block cannot go down.
    m_down->setEnabled(chosen && m_current + 1 < int(m_blocks.size()));
}

bool CTextBlocksDlg::UpdateData(bool take)
{
    // With no block chosen there is nothing to refuse, so OnAdd and TakeAndSave can go on with an
    // empty list.
    if (m_current < 0)
        return true;
    TextBlock& block = m_blocks[size_t(m_current)];
    if (!take) {
        // Without the flag, the first check box or combo box changed here would call Follow, which
        // would write the boxes not yet set, still showing the former block, into this one.
        m_filling = true;
        for (size_t i = 0; i < kRectFields.size(); ++i)
            m_rectEdits[i]->setText(TextBlockField(block, kRectFields[i]));
        m_text->setText(block.text);
        m_family->setText(block.family);
        m_size->setText(TextBlockField(block, QStringLiteral("size")));
        m_bold->setChecked(block.bold);
        m_italic->setChecked(block.italic);
        m_colorShow->SetColor(ColorFromColorRef(block.color));
        Select(m_hAlign, block.hAlign);
        Select(m_vAlign, block.vAlign);
        Select(m_rotation, block.rotation);
        Select(m_fit, block.fit);
        m_shrink->setChecked(block.shrink);
        m_minSize->setText(TextBlockField(block, QStringLiteral("minsize")));
        m_filling = false;
        return true;
    }

    // The values are gathered in a copy and stored at the end, so a refused box does not leave the
    // block half taken.
    TextBlock taken = block;
    std::vector<std::pair<QLineEdit*, QString>> numbers;
    for (size_t i = 0; i < kRectFields.size(); ++i)
        numbers.emplace_back(m_rectEdits[i], kRectFields[i]);
    numbers.emplace_back(m_size, QStringLiteral("size"));
    numbers.emplace_back(m_minSize, QStringLiteral("minsize"));
    // The boxes are tried in the order x, y, width, height, size, minsize; the first one refused
    // ends the call.
    for (const auto& [edit, field] : numbers) {
        if (const std::optional<QString> why = TakeNumber(edit, field, taken)) {
            UserDialogs::ShowMessage(this, QMessageBox::Warning, QCoreApplication::applicationName(), *why);
            // The focus is set after the message, and the text selected, so that typing replaces
            // the refused value.
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
    }
    taken.text = m_text->text();
    // A name of spaces alone becomes empty, which stands for the label's own font, as the
    // placeholder in the box says.
    taken.family = m_family->text().trimmed();
    taken.bold = m_bold->isChecked();
    taken.italic = m_italic->isChecked();
    // The colour has no box of its own to read; the swatch holds it.
    taken.color = ColorRefFromColor(m_colorShow->Color());
    taken.hAlign = Chosen<BlockHAlign>(m_hAlign);
    taken.vAlign = Chosen<BlockVAlign>(m_vAlign);
    taken.rotation = m_rotation->currentData().toInt();
    taken.fit = Chosen<BlockFit>(m_fit);
    taken.shrink = m_shrink->isChecked();
    block = taken;
    return true;
}

// Writes straight into m_blocks, so the preview keeps up with typing. A refused number is dropped
// without a message: when "40" is deleted one character at a time, "4" is taken if the field's
// rule allows it, and the empty box then leaves the field at 4. UpdateData(true) reports such a
// box later. The colour is not read here, since OnChooseColor stores it.
void CTextBlocksDlg::Follow()
{
    if (m_filling)
        return;
    if (m_current >= 0) {
        TextBlock& block = m_blocks[size_t(m_current)];
        // While typing, a box that holds no number yet leaves its field alone.
        for (size_t i = 0; i < kRectFields.size(); ++i)
            (void)TakeNumber(m_rectEdits[i], kRectFields[i], block);
        (void)TakeNumber(m_size, QStringLiteral("size"), block);
        (void)TakeNumber(m_minSize, QStringLiteral("minsize"), block);
        block.text = m_text->text();
        block.family = m_family->text().trimmed();
        block.bold = m_bold->isChecked();
        block.italic = m_italic->isChecked();
        block.hAlign = Chosen<BlockHAlign>(m_hAlign);
        block.vAlign = Chosen<BlockVAlign>(m_vAlign);
        block.rotation = m_rotation->currentData().toInt();
        block.fit = Chosen<BlockFit>(m_fit);
        block.shrink = m_shrink->isChecked();
        if (QListWidgetItem* item = m_list->item(m_current))
            item->setText(
                QStringLiteral("%1. %2").arg(m_current + 1).arg(block.text.isEmpty() ? tr("（无文字）") : block.text));
    }
    // The whole list goes to the preview, so the other blocks are drawn along with the chosen one.
    // With no block chosen this still runs, which clears the last block from the drawing once it
    // is removed.
    m_layout.blocks = m_blocks;
    m_preview->SetLayout(m_layout);
}

void CTextBlocksDlg::OnAdd()
{
    // The chosen block must pass first, because the boxes are about to show the new one.
    if (int(m_blocks.size()) >= kMaxTextBlocks || !UpdateData(true))
        return;
    // A visible start: the label's first line across the top of the label.
    TextBlock block;
    const double labelWidth = m_layout.sheet.m_idCx;
    // A label 60 wide gives a block 56 wide, leaving 2 at either side; at 8 or less the width is
    // 10.
    block.rect = LabelRect{2, 2, labelWidth > 8 ? labelWidth - 4 : 10, 8};
    block.text = QStringLiteral("${行1}");
    block.color = m_layout.sheet.m_fontColor;
    m_blocks.push_back(block);
    m_current = -1; // taken above
    FillList();
    Choose(int(m_blocks.size()) - 1);
}

// The boxes are not checked first, so a block can be removed even while one of its numbers is
// refused.
void CTextBlocksDlg::OnRemove()
{
    if (m_current < 0)
        return;
    const int row = m_current;
    m_blocks.erase(m_blocks.begin() + row);
    m_current = -1;
    FillList();
    // The block that moved into the gap is chosen, or the new last one: of three, removing row 2
    // chooses min(2, 1) = 1. Removing the sole block gives min(0, -1) = -1, none.
    Choose(std::min(row, int(m_blocks.size()) - 1));
}

// step is -1 for up and 1 for down. The ends are tested before UpdateData, so a move that cannot
// happen brings no message.
void CTextBlocksDlg::OnMove(int step)
{
    const int to = m_current + step;
    if (m_current < 0 || to < 0 || to >= int(m_blocks.size()) || !UpdateData(true))
        return;
    std::swap(m_blocks[size_t(m_current)], m_blocks[size_t(to)]);
    // The boxes still show the moved block while this row now holds its neighbour; were the row
    // kept, Choose would write the moved block's values over the neighbour.
    m_current = -1;
    FillList();
    Choose(to);
}

// The font dialog starts from the block's values, with the default family when the block names
// none. Its answer goes into the controls first and reaches the block through Follow, like typed
// input.
void CTextBlocksDlg::OnChooseFont()
{
    if (m_current < 0)
        return;
    const TextBlock& block = m_blocks[size_t(m_current)];
    QFont initial;
    if (!block.family.isEmpty())
        initial.setFamily(block.family);
    initial.setPointSizeF(block.pointSize);
    initial.setBold(block.bold);
    initial.setItalic(block.italic);
    const std::optional<QFont> font = UserDialogs::ChooseFont(this, initial);
    if (!font)
        return;
    // Muted so that the check boxes do not call Follow between the steps; one call at the end
    // takes the family, size and style together.
    m_filling = true;
    m_family->setText(font->family());
    // A font measured in pixels has a point size of -1; the size box then keeps its text.
    if (font->pointSizeF() > 0)
        m_size->setText(NumberText::Format(font->pointSizeF(), 15));
    m_bold->setChecked(font->bold());
    m_italic->setChecked(font->italic());
    m_filling = false;
    Follow();
}

void CTextBlocksDlg::OnChooseColor()
{
    if (m_current < 0)
        return;
    const std::optional<QColor> color = UserDialogs::ChooseColor(this, m_colorShow->Color());
    if (!color)
        return;
    m_colorShow->SetColor(*color);
    // Stored here because Follow, called next to redraw the preview, leaves the colour alone.
    m_blocks[size_t(m_current)].color = ColorRefFromColor(*color);
    Follow();
}

// False means one thing: a box was refused and nothing was saved. When the store cannot be written
// the user is warned, but the result is still true, so OK closes the dialog.
bool CTextBlocksDlg::TakeAndSave()
{
    if (!UpdateData(true))
        return false;
    SaveTextBlocks(m_blocks);
    // The blocks hold for this run either way; the user must know when the
    // next start will not have them.
    if (!CSettingsAccessor::Store().Flush())
        CSettingDlg::WarnNotSaved(this);
    // Sent after SaveTextBlocks, so a listener does not run ahead of the new blocks.
    Q_EMIT SettingsSaved();
    return true;
}

// A refused box keeps the dialog open, with the focus in that box.
void CTextBlocksDlg::OnOK()
{
    if (!TakeAndSave())
        return;
    accept();
    CSettingDlg::RepaintView(m_activeView);
}

void CTextBlocksDlg::OnApply()
{
    if (TakeAndSave())
        CSettingDlg::RepaintView(m_activeView);
}
