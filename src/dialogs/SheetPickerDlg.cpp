/*
 * Builds the sheet picker and keeps its parts in step. A change of the search text or of either
 * combo box runs UpdateList, which refilters the model and settles on a row through SelectRow;
 * ShowCurrent then brings the preview, the note and the OK button in line with that row. The
 * view's selection model is the single record of what is selected: Current reads it back, and the
 * other methods ask Current instead of keeping a row number. Accepting copies the sheet into
 * m_chosen.
 */
#include "dialogs/SheetPickerDlg.h"

#include "core/Translation.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/SheetPreview.h"
#include "dialogs/SheetTableModel.h"
#include "sheets/SheetChoice.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetLibrary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

struct PaperEntry
{
    const char* text; // untranslated
    PaperFilter filter;
};
// The order here is the order in the combo box, and UpdateList uses the box's index to look up the
// entry, so both must be filled from this one table. The first entry is also the initial choice.
constexpr PaperEntry kPapers[] = {{QT_TRANSLATE_NOOP("CSheetPickerDlg", "全部"), PaperFilter::Any},
                                  {QT_TRANSLATE_NOOP("CSheetPickerDlg", "A4"), PaperFilter::A4},
                                  {QT_TRANSLATE_NOOP("CSheetPickerDlg", "Letter"), PaperFilter::Letter},
                                  {QT_TRANSLATE_NOOP("CSheetPickerDlg", "其他"), PaperFilter::Other},
                                  {QT_TRANSLATE_NOOP("CSheetPickerDlg", "卷纸"), PaperFilter::Roll}};

struct LabelsEntry
{
    const char* text; // untranslated
    int min;
    // 0 means no upper limit: the last entry, 51 and 0, stands for 51 labels or more, and 0 with 0
    // sets no bound at all.
    int max;
};
constexpr LabelsEntry kLabelCounts[] = {
    {QT_TRANSLATE_NOOP("CSheetPickerDlg", "不限"), 0, 0},    {QT_TRANSLATE_NOOP("CSheetPickerDlg", "1–10"), 1, 10},
    {QT_TRANSLATE_NOOP("CSheetPickerDlg", "11–20"), 11, 20}, {QT_TRANSLATE_NOOP("CSheetPickerDlg", "21–30"), 21, 30},
    {QT_TRANSLATE_NOOP("CSheetPickerDlg", "31–50"), 31, 50}, {QT_TRANSLATE_NOOP("CSheetPickerDlg", "51 以上"), 51, 0}};

} // namespace

CSheetPickerDlg::CSheetPickerDlg(const CSheetLibrary& library, QWidget* parent)
    : QDialog(parent), m_model(new CSheetTableModel(library, this))
{
    setWindowTitle(Translation::Of("CSheetPickerDlg", kTitle));
    setFont(CDialogUnits::DialogFont(9));
    const CDialogUnits du(font());

    m_search = new QLineEdit(this);
    m_search->setObjectName(ControlId::Name(SheetPickerControl::kSearch));
    m_search->setPlaceholderText(tr("厂家、型号、说明或尺寸，如 Avery L7160、70x37"));
    m_search->setClearButtonEnabled(true);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(ControlId::Name(SheetPickerControl::kPaper));
    for (const PaperEntry& entry : kPapers)
        m_paper->addItem(tr(entry.text));
    m_labels = new QComboBox(this);
    m_labels->setObjectName(ControlId::Name(SheetPickerControl::kLabels));
    for (const LabelsEntry& entry : kLabelCounts)
        m_labels->addItem(tr(entry.text));

    m_list = new QTableView(this);
    m_list->setObjectName(ControlId::Name(SheetPickerControl::kList));
    // Setting the model gives the view its selection model, which the connection further down and
    // Current rely on, so this has to come before both. Setting another model later would leave
    // that connection on the old selection model.
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // Fixed sizes: measuring every row's contents would be slow over the whole database.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Widths in dialog units for the first four columns; du.X turns them into pixels for the
    // dialog's font.
    const int widths[] = {60, 70, 70, 80};
    for (int column = 0; column < int(std::size(widths)); ++column)
        header->resizeSection(column, du.X(widths[column]));

    m_preview = new CSheetPreview(this);
    m_preview->setObjectName(ControlId::Name(SheetPickerControl::kPreview));
    m_preview->setMinimumWidth(du.X(110));
    m_note = new QLabel(this);
    m_note->setObjectName(ControlId::Name(SheetPickerControl::kNote));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(ControlId::Name(ControlId::kOk));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(ControlId::Name(ControlId::kCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSheetPickerDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSheetPickerDlg::reject);

    auto* filters = new QHBoxLayout;
    auto* searchLabel = new QLabel(tr("查找(&F)："), this);
    searchLabel->setBuddy(m_search);
    filters->addWidget(searchLabel);
    filters->addWidget(m_search, 1);
    auto* paperLabel = new QLabel(tr("纸张(&P)："), this);
    paperLabel->setBuddy(m_paper);
    filters->addWidget(paperLabel);
    filters->addWidget(m_paper);
    auto* labelsLabel = new QLabel(tr("每张标签数(&N)："), this);
    labelsLabel->setBuddy(m_labels);
    filters->addWidget(labelsLabel);
    filters->addWidget(m_labels);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 3);
    middle->addWidget(m_preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(middle, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(du.Size(460, 300));

    // Connected only now because filling a combo box already changes its index from -1 to 0, and
    // UpdateList needs all the widgets and the view's model to be there.
    connect(m_search, &QLineEdit::textChanged, this, &CSheetPickerDlg::UpdateList);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &CSheetPickerDlg::UpdateList);
    connect(m_labels, &QComboBox::currentIndexChanged, this, &CSheetPickerDlg::UpdateList);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CSheetPickerDlg::ShowCurrent);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CSheetPickerDlg::accept);
    m_search->setFocus();
    // No signal has run the slot yet, so this first call fills the list and selects a usable
    // sheet.
    UpdateList();
}

CSheetPickerDlg::~CSheetPickerDlg() = default;

void CSheetPickerDlg::UpdateList()
{
    // Read before SetSearch, since refiltering can move or drop the row. The pointer is looked up
    // again afterwards, so the sheets must stay at their addresses while the filter changes.
    const StockSheet* kept = Current();
    // A combo box with no current item reports -1; max turns that into entry 0, which filters
    // nothing.
    const PaperEntry& paper = kPapers[std::max(0, m_paper->currentIndex())];
    const LabelsEntry& labels = kLabelCounts[std::max(0, m_labels->currentIndex())];
    SheetFilter filter;
    filter.paper = paper.filter;
    filter.minLabels = labels.min;
    filter.maxLabels = labels.max;
    m_model->SetSearch(m_search->text(), filter);

    // The sheet selected stays so while it is listed; else the first usable one.
    int row = m_model->RowOf(kept);
    // Runs only when the kept sheet is no longer listed. If rows 0 and 1 are unusable and row 2 is
    // usable, row becomes 2 and ends the loop; with no usable row it stays negative and SelectRow
    // clears the selection.
    for (int i = 0; row < 0 && i < m_model->rowCount(); ++i) {
        if (m_model->Sheet(i)->Usable())
            row = i;
    }
    SelectRow(row);
}

void CSheetPickerDlg::SelectRow(int row)
{
    if (row < 0) {
        m_list->selectionModel()->clear();
        ShowCurrent();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    // Called directly because currentRowChanged is not sent when the row number stays the same,
    // though another sheet may now stand in that row.
    ShowCurrent();
}

// Looks only through the rows the present filter lists, ignoring case, and takes the first match.
// Without a match the selection stays as it was.
void CSheetPickerDlg::SelectByName(const QString& fullName)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->Sheet(row)->FullName().compare(fullName, Qt::CaseInsensitive) == 0) {
            SelectRow(row);
            return;
        }
    }
}

const StockSheet* CSheetPickerDlg::Current() const
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    // The current index can remain after its row is deselected, for instance by a Ctrl click, so
    // being current is not enough to count as selected.
    if (!current.isValid() || !m_list->selectionModel()->isRowSelected(current.row(), {}))
        return nullptr;
    return m_model->Sheet(current.row());
}

void CSheetPickerDlg::ShowCurrent()
{
    const StockSheet* sheet = Current();
    m_preview->SetSheet(sheet ? std::optional<StockSheet>(*sheet) : std::nullopt);
    // Empty both when nothing is selected and when the sheet cannot be laid out, so the OK button
    // below needs just this one test.
    const std::optional<SheetFit> fit = sheet ? FitSheet(*sheet) : std::nullopt;
    if (!sheet)
        m_note->setText(m_model->rowCount() == 0 ? tr("没有找到标签纸。") : QString());
    else if (!fit)
        m_note->setText(tr("不可用：") + sheet->unusableWhy);
    else
        m_note->setText(SheetChoice::FitNote(*sheet, *fit));
    m_ok->setEnabled(fit.has_value());
}

// A double click arrives here without passing the OK button, so its enabled state is not relied on
// and the sheet is tested again. Returning early leaves the dialog open.
void CSheetPickerDlg::accept()
{
    const StockSheet* sheet = Current();
    if (!sheet || !FitSheet(*sheet))
        return;
    // Stored before the base class closes the dialog, so that Chosen is already filled when the
    // accepted signal goes out.
    m_chosen = *sheet;
    QDialog::accept();
}
