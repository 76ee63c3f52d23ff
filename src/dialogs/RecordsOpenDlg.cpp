/*
 * Lets the user settle how a data file is read and how its records become label text, with a live
 * preview. A change of separator, header or encoding runs Reread(), which reads the file's start
 * again, hands the table to the model, refills the quantity columns, reports the result and checks
 * the templates against the new columns. Editing a template runs only the check. The model's table
 * is the shared state: while it is null, OK stays disabled. Nothing is stored until accept().
 */
#include "dialogs/RecordsOpenDlg.h"

#include "core/MessageSink.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/RecordTableModel.h"
#include "labels/AnsiCodePage.h"
#include "labels/EtikorDoc.h"
#include "records/RecordTemplate.h"
#include "records/RecordsOpenSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One choice of the separator box. The character travels as the item's data, as an int, and
// Choice() turns it back into a char; 0 stands for automatic detection.
struct SeparatorEntry
{
    const char* text; // untranslated
    char separator;
};
// The texts are only marked for translation here; tr() and translate() look them up later under
// the same context name, so the two must stay alike.
constexpr SeparatorEntry kSeparators[] = {{QT_TRANSLATE_NOOP("CRecordsOpenDlg", "自动"), 0},
                                          {QT_TRANSLATE_NOOP("CRecordsOpenDlg", "逗号"), ','},
                                          {QT_TRANSLATE_NOOP("CRecordsOpenDlg", "分号"), ';'},
                                          {QT_TRANSLATE_NOOP("CRecordsOpenDlg", "制表符"), '\t'}};

struct EncodingEntry
{
    const char* text; // untranslated
    const char* codePage;
};
constexpr EncodingEntry kEncodings[] = {{QT_TRANSLATE_NOOP("CRecordsOpenDlg", "自动"), ""},
                                        {QT_TRANSLATE_NOOP("CRecordsOpenDlg", "UTF-8"), "UTF-8"},
                                        {QT_TRANSLATE_NOOP("CRecordsOpenDlg", "GBK（代码页 936）"), "CP936"}};

// Names the separator found in the file with the words of the box. Zero is kept from matching, so
// the entry for automatic is not given as a result; a character outside the list, such as '|', is
// shown as itself.
QString SeparatorName(char separator)
{
    for (const SeparatorEntry& entry : kSeparators) {
        if (entry.separator == separator && separator != 0)
            return QCoreApplication::translate("CRecordsOpenDlg", entry.text);
    }
    return QString(QLatin1Char(separator));
}

// The order matters: an encoding the file was converted from comes first, then the fallback code
// page under its readable name, and otherwise the code page's own name.
QString EncodingName(const CRecordTable::Report& report)
{
    if (!report.convertedFrom.isEmpty())
        return QString::fromLatin1(report.convertedFrom);
    if (report.codePage == CAnsiCodePage::kFallback)
        return QCoreApplication::translate("CRecordsOpenDlg", "GBK（代码页 936）");
    return QString::fromLatin1(report.codePage);
}

} // namespace

// The stored templates are loaded before any control exists because the three template boxes start
// with their text. The copy is then left alone, as accept() compares against it. The model is a
// child of the dialog, which deletes it.
CRecordsOpenDlg::CRecordsOpenDlg(const QString& path, QWidget* parent)
    : QDialog(parent), m_path(path), m_storedTemplates(LoadRecordTemplates()), m_model(new CRecordTableModel(this))
{
    setWindowTitle(tr("打开数据表"));
    setFont(CDialogUnits::DialogFont(9));
    const CDialogUnits du(font());
    const RecordsOpenChoice last = LoadRecordsOpenChoice();

    m_separator = new QComboBox(this);
    m_separator->setObjectName(ControlId::Name(RecordsOpenControl::kSeparator));
    for (const SeparatorEntry& entry : kSeparators) {
        m_separator->addItem(tr(entry.text), int(entry.separator));
        // The entry just added is the last one, hence count() - 1. A stored value that matches no
        // entry leaves the first one selected, as the box selects it when it is added.
        if (entry.separator == last.read.separator)
            m_separator->setCurrentIndex(m_separator->count() - 1);
    }
    m_header = new QCheckBox(tr("首行是列名(&H)"), this);
    m_header->setObjectName(ControlId::Name(RecordsOpenControl::kHeader));
    m_header->setChecked(last.read.header);
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(ControlId::Name(RecordsOpenControl::kEncoding));
    for (const EncodingEntry& entry : kEncodings) {
        m_encoding->addItem(tr(entry.text), QByteArray(entry.codePage));
        if (last.read.codePage == entry.codePage)
            m_encoding->setCurrentIndex(m_encoding->count() - 1);
    }
    m_quantity = new QComboBox(this);
    m_quantity->setObjectName(ControlId::Name(RecordsOpenControl::kQuantity));
    m_quantity->setToolTip(tr("每条记录印几个标签；“无”时每条一个"));

    m_table = new QTableView(this);
    m_table->setObjectName(ControlId::Name(RecordsOpenControl::kTable));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, taken from the table's font, so no row is measured by its
    // content.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_reportLine = new QLabel(this);
    m_reportLine->setObjectName(ControlId::Name(RecordsOpenControl::kReport));
    m_reportLine->setTextFormat(Qt::PlainText);
    m_reportLine->setWordWrap(true);

    m_text = new QPlainTextEdit(m_storedTemplates.text, this);
    m_text->setObjectName(ControlId::Name(RecordsOpenControl::kTextTemplate));
    m_text->setPlaceholderText(tr("空：每个单元格一行。例如 ${品名} ${规格}，换行后 ¥${单价:%.2f}/${单位}"));
    m_text->setFixedHeight(du.Y(30));
    m_title = new QLineEdit(m_storedTemplates.title, this);
    m_title->setObjectName(ControlId::Name(RecordsOpenControl::kTitleTemplate));
    m_title->setPlaceholderText(tr("空：用版式的标题"));
    m_barcode = new QLineEdit(m_storedTemplates.barcode, this);
    m_barcode->setObjectName(ControlId::Name(RecordsOpenControl::kBarcodeTemplate));
    m_barcode->setPlaceholderText(tr("空：按条码设置取标签内容，例如 ${条码}"));
    m_check = new QLabel(this);
    m_check->setObjectName(ControlId::Name(RecordsOpenControl::kTemplateCheck));
    m_check->setTextFormat(Qt::PlainText);
    m_check->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(ControlId::Name(ControlId::kOk));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(ControlId::Name(ControlId::kCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CRecordsOpenDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRecordsOpenDlg::reject);

    auto* reading = new QHBoxLayout;
    auto* separatorLabel = new QLabel(tr("分隔符(&S)："), this);
    separatorLabel->setBuddy(m_separator);
    reading->addWidget(separatorLabel);
    reading->addWidget(m_separator);
    reading->addWidget(m_header);
    auto* encodingLabel = new QLabel(tr("编码(&E)："), this);
    encodingLabel->setBuddy(m_encoding);
    reading->addWidget(encodingLabel);
    reading->addWidget(m_encoding);
    auto* quantityLabel = new QLabel(tr("份数列(&Q)："), this);
    quantityLabel->setBuddy(m_quantity);
    reading->addWidget(quantityLabel);
    reading->addWidget(m_quantity);
    reading->addStretch(1);
    auto* templates = new QFormLayout;
    templates->addRow(tr("标签内容模板(&T)："), m_text);
    templates->addRow(tr("标题模板(&I)："), m_title);
    templates->addRow(tr("条码模板(&B)："), m_barcode);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(CEtikorDoc::DisplayName(path), this));
    layout->addLayout(reading);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_reportLine);
    layout->addLayout(templates);
    layout->addWidget(m_check);
    layout->addWidget(buttons);
    resize(du.Size(400, 300));

    // The order counts. Reread() must come first, as the column names come from its table; it
    // leaves the still empty quantity box alone, so the column stored last time can be restored by
    // the next call. The signals are connected last, or filling the controls would already read
    // the file.
    Reread();
    FillQuantityColumns(last.quantityColumn);
    CheckTemplates();
    connect(m_separator, &QComboBox::currentIndexChanged, this, &CRecordsOpenDlg::Reread);
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &CRecordsOpenDlg::Reread);
    connect(m_header, &QCheckBox::toggled, this, &CRecordsOpenDlg::Reread);
    connect(m_text, &QPlainTextEdit::textChanged, this, &CRecordsOpenDlg::CheckTemplates);
    connect(m_title, &QLineEdit::textChanged, this, &CRecordsOpenDlg::CheckTemplates);
    connect(m_barcode, &QLineEdit::textChanged, this, &CRecordsOpenDlg::CheckTemplates);
}

CRecordsOpenDlg::~CRecordsOpenDlg() = default;

// Built from the controls on each call, so Reread() reads with the very settings that accept()
// stores later.
RecordsOpenChoice CRecordsOpenDlg::Choice() const
{
    RecordsOpenChoice choice;
    choice.read.separator = char(m_separator->currentData().toInt());
    choice.read.header = m_header->isChecked();
    choice.read.codePage = m_encoding->currentData().toByteArray();
    choice.quantityColumn = m_quantity->currentData().toString();
    return choice;
}

RecordTemplates CRecordsOpenDlg::Templates() const
{
    // Starting from the stored set keeps any field without a box here, so the comparison in
    // accept() sees only what the three boxes changed.
    RecordTemplates templates = m_storedTemplates;
    templates.text = m_text->toPlainText();
    templates.title = m_title->text();
    templates.barcode = m_barcode->text();
    return templates;
}

void CRecordsOpenDlg::Reread()
{
    // Taken before the new table replaces the columns, and by name rather than by position:
    // another separator can split the line differently and move the column.
    const QString keep = m_quantity->count() > 0 ? m_quantity->currentData().toString() : QString();
    // Cleared first, so that no count or error of the previous reading is left over.
    m_report = {};
    m_model->SetTable(CRecordTable::ReadPrefix(m_path, Choice().read, kPreviewBytes, &m_report));
    // Wide columns would hide the others: each as wide as its first rows need, within reason.
    m_table->resizeColumnsToContents();
    // 120 units are 120 / 4 = 30 average characters; a wider column is cut back to that, a
    // narrower one keeps its width.
    const int widest = CDialogUnits(font()).X(120);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_table->setColumnWidth(column, std::min(m_table->columnWidth(column), widest));
    // The box has at least one entry once it was filled, so a count of zero means the constructor
    // is still running and fills it itself.
    if (m_quantity->count() > 0)
        FillQuantityColumns(keep);
    // Templates are compiled against the table's columns, so one that fitted before may fail now,
    // or the reverse, without having been edited.
    ShowReport();
    CheckTemplates();
}

void CRecordsOpenDlg::FillQuantityColumns(const QString& keep)
{
    // Clearing and refilling moves the current index several times; blocked, these steps reach no
    // listener as if the user had chosen.
    const QSignalBlocker quiet(m_quantity);
    m_quantity->clear();
    // Added first, so it is the selection when the wanted column is no longer in the table.
    m_quantity->addItem(tr("无"), QString());
    if (const CRecordTable* table = m_model->Table()) {
        for (const QString& name : table->ColumnNames()) {
            m_quantity->addItem(name, name);
            if (name == keep)
                m_quantity->setCurrentIndex(m_quantity->count() - 1);
        }
    }
}

void CRecordsOpenDlg::ShowReport()
{
    const CRecordTable* table = m_model->Table();
    // With no table there are no counts to give, so the reading error takes the whole line.
    if (!table) {
        m_reportLine->setText(m_report.error);
        return;
    }
    // Each arg() fills the lowest marker left. For a cut file 64 goes into %1 first, and the
    // counts into %2 and %3; for a whole file the counts take %1 and %2.
    QStringList parts;
    // Counts of a cut file are of its first part only, and say so.
    parts.append(
        (m_report.cut ? tr("文件开头 %1 KiB 中有 %2 条记录，%3 列").arg(kPreviewBytes / 1024) : tr("%1 条记录，%2 列"))
            .arg(table->RecordCount())
            .arg(table->ColumnCount()));
    parts.append(tr("分隔符：%1").arg(SeparatorName(m_report.separator)));
    parts.append(tr("编码：%1").arg(EncodingName(m_report)));
    // Leaves out whatever did not occur, so a regular file gets only the count, separator and
    // encoding.
    const auto add = [&parts](std::uint64_t count, const QString& text) {
        if (count > 0)
            parts.append(text.arg(count));
    };
    add(m_report.shortRows, tr("%1 行单元格比第一行少"));
    add(m_report.longRows, tr("%1 行单元格比第一行多"));
    add(m_report.emptyRows, tr("跳过 %1 个空行"));
    add(m_report.nulRows, tr("%1 行含空字符"));
    add(m_report.longCells, tr("%1 个单元格过长，已留空"));
    add(m_report.unclosedQuotes, tr("%1 处引号未闭合"));
    // The view stops at 50 rows, so this note appears from 51 records on.
    if (table->RecordCount() > CRecordTableModel::kMaxRows)
        parts.append(tr("上表只列出前 %1 条").arg(CRecordTableModel::kMaxRows));
    m_reportLine->setText(parts.join(tr("；")) + tr("。"));
}

// Returns the first fault found, in the order text, title, barcode, or an empty string. It is
// empty without a table too, as there are no columns to check against, so callers must test the
// table themselves.
QString CRecordsOpenDlg::TemplateFault() const
{
    const CRecordTable* table = m_model->Table();
    if (!table)
        return {};
    const RecordTemplates templates = Templates();
    // Pointers into the local copy above, which outlives the loop; the name beside each one opens
    // the message.
    const std::pair<const QString*, QString> checked[] = {{&templates.text, tr("标签内容模板")},
                                                          {&templates.title, tr("标题模板")},
                                                          {&templates.barcode, tr("条码模板")}};
    for (const auto& [text, name] : checked) {
        TemplateError error;
        // An empty template is not compiled: it is allowed and means the default that its box's
        // placeholder describes.
        if (!text->isEmpty() && !CRecordTemplate::Compile(*text, *table, &error))
            return tr("%1：%2").arg(name, error.message);
    }
    return {};
}

void CRecordsOpenDlg::CheckTemplates()
{
    const QString fault = TemplateFault();
    m_check->setText(fault);
    // Both conditions are needed, because a missing table yields no fault text.
    m_ok->setEnabled(m_model->Table() && fault.isEmpty());
}

void CRecordsOpenDlg::accept()
{
    // Tested again because accept() is public and can be called without the button that
    // CheckTemplates() disables.
    if (!m_model->Table() || !TemplateFault().isEmpty())
        return;
    // A failure here only brings a notice: the choice still holds for this file, since the caller
    // can read it from Choice().
    if (!SaveRecordsOpenChoice(Choice()))
        Messages::Notice(tr("无法保存读取数据表的选择；下次仍用原来的选择。"));
    const RecordTemplates templates = Templates();
    // Set before the dialog closes, so TemplatesChanged() is right for whoever reacts to the
    // acceptance; unchanged templates are not written again.
    m_templatesChanged = templates != m_storedTemplates;
    if (m_templatesChanged)
        SaveRecordTemplates(templates);
    // Last, as it closes the dialog and emits accepted(); by now the storing has been attempted.
    QDialog::accept();
}
