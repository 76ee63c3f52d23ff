/*
 * Compiles a layout's templates once against a record table and expands them label by label. Make
 * builds the object and hands it out as const; after that Text, Title, Barcode and Block map the
 * label to its record through the quantity's running totals and expand one compiled template on
 * that record. Title, barcode and blocks give nothing when they were not compiled. The counter of
 * cells that were not numbers is changed from const methods, which is why it is mutable, and
 * atomic for painters on several threads.
 */
#include "records/RecordLabels.h"

#include <QCoreApplication>

std::shared_ptr<const CRecordLabels> CRecordLabels::Make(std::shared_ptr<const CLabelRecords> records,
                                                         const RecordTemplates& templates, QString* error)
{
    return Make(std::move(records), templates, {}, error);
}

std::shared_ptr<const CRecordLabels> CRecordLabels::Make(std::shared_ptr<const CLabelRecords> records,
                                                         const RecordTemplates& templates,
                                                         const std::vector<TextBlock>& blocks, QString* error)
{
    // The one kind of records there is.
    auto set = std::dynamic_pointer_cast<const CRecordSet>(std::move(records));
    // A null pointer or another kind of records fails the cast; error is left as it was.
    if (!set)
        return nullptr;
    TemplateContext context;
    context.dateFormat = templates.dateFormat;
    context.serialStart = templates.serialStart;
    context.serialStep = templates.serialStep;
    auto labels = std::make_shared<CRecordLabels>(set, context);

    const CRecordTable& table = set->Table();
    QString text = templates.text;
    if (text.isEmpty()) {
        // No template: the record's cells, one a line, empty ones left out.
        QStringList lines;
        // Template columns are numbered from 1: three columns give ${1}, ${2} and ${3} on three
        // lines.
        for (int column = 1; column <= table.ColumnCount(); ++column)
            lines.append(QStringLiteral("${%1}").arg(column));
        text = lines.join(u'\n');
    }
    const auto compile = [&](const QString& source, const QString& what, std::optional<CRecordTemplate>& into) {
        TemplateError fault;
        into = CRecordTemplate::Compile(source, table, &fault);
        // The two-argument arg() fills both places in one pass, so a %1 inside the fault's message
        // is not replaced.
        if (!into && error)
            *error = QCoreApplication::translate("RecordLabels", "%1模板有误：%2").arg(what, fault.message);
        return into.has_value();
    };
    if (!compile(text, QCoreApplication::translate("RecordLabels", "标签内容"), labels->m_text))
        return nullptr;
    if (!templates.title.isEmpty()
        && !compile(templates.title, QCoreApplication::translate("RecordLabels", "标题"), labels->m_title))
        return nullptr;
    if (!templates.barcode.isEmpty()
        && !compile(templates.barcode, QCoreApplication::translate("RecordLabels", "条码"), labels->m_barcode))
        return nullptr;
    // Every block gets a slot, drawn or not, so indexes match the caller's list. A block without
    // width keeps an empty slot and its words are not checked.
    labels->m_blocks.resize(blocks.size());
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (blocks[k].rect.width > 0
            && !compile(blocks[k].text, QCoreApplication::translate("RecordLabels", "文字块 %1 的").arg(k + 1),
                        labels->m_blocks[k]))
            return nullptr;
    }
    return labels;
}

std::int64_t CRecordLabels::RecordOf(std::int64_t label) const { return m_records->Quantity().At(label).record; }

QString CRecordLabels::Text(std::int64_t label) const
{
    // Make returns an object only after m_text has compiled, so there is no check here.
    return m_text->Expand(m_records->Table(), RecordOf(label), m_context, &m_notNumbers);
}

std::optional<QString> CRecordLabels::Title(std::int64_t label) const
{
    if (!m_title)
        return std::nullopt;
    return m_title->Expand(m_records->Table(), RecordOf(label), m_context, &m_notNumbers);
}

std::optional<QString> CRecordLabels::Barcode(std::int64_t label) const
{
    if (!m_barcode)
        return std::nullopt;
    return m_barcode->Expand(m_records->Table(), RecordOf(label), m_context, &m_notNumbers);
}

std::optional<QString> CRecordLabels::Block(std::size_t block, std::int64_t label) const
{
    if (block >= m_blocks.size() || !m_blocks[block])
        return std::nullopt;
    return m_blocks[block]->Expand(m_records->Table(), RecordOf(label), m_context, &m_notNumbers);
}

QString CRecordLabels::NotNumbersMessage() const
{
    // Read once, so the test and the number shown agree even while another thread is painting.
    const std::uint64_t count = NotNumbers();
    if (count == 0)
        return {};
    return QCoreApplication::translate("RecordLabels", "有 %1 处按数字格式印的单元格不是数字，已按原样印出。")
        .arg(count);
}
