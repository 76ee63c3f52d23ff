/*
 * Opens a table file as a document's records. The steps run from reading through finding the
 * quantity column to working out the quantities, and each can end the call before the document's
 * first setter, which keeps a failed open from leaving it half changed. FindColumn turns the
 * user's column text into an index from 0.
 */
#include "records/RecordsDocument.h"

#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "labels/LabelSource.h"
#include "records/RecordSet.h"

#include <QCoreApplication>
#include <QFileInfo>

std::optional<int> FindColumn(const CRecordTable& table, const QString& nameOrPosition)
{
    bool digits = false;
    const int position = nameOrPosition.toInt(&digits);
    // Position 3 becomes index 2; a number outside the table gives nothing and is not tried as a
    // name. Text such as +3 converts too, but is looked up as a name.
    if (digits && !nameOrPosition.startsWith(u'+') && !nameOrPosition.startsWith(u'-'))
        return position >= 1 && position <= table.ColumnCount() ? std::optional<int>(position - 1) : std::nullopt;
    return table.ColumnIndex(nameOrPosition.trimmed());
}

RecordsOpenStatus OpenRecordsDocument(CEtikorDoc& doc, const QString& path, const RecordsOpenChoice& choice,
                                      QString* error, CRecordTable::Report* report)
{
    CRecordTable::Report local;
    // Reading reports into a local when the caller wants no report, so the reason for a failure is
    // still at hand below.
    CRecordTable::Report& out = report ? *report : local;
    const std::shared_ptr<const CRecordTable> table = CRecordTable::Read(path, choice.read, &out);
    if (!table) {
        if (error)
            *error = out.error;
        return RecordsOpenStatus::ReadFailed;
    }
    std::optional<int> column;
    if (!choice.quantityColumn.isEmpty()) {
        column = FindColumn(*table, choice.quantityColumn);
        if (!column) {
            const QString text = QCoreApplication::translate("RecordsDocument", "“%1”中没有份数列“%2”。")
                                     .arg(CEtikorDoc::DisplayName(path), choice.quantityColumn);
            Messages::Warning(text);
            if (error)
                *error = text;
            return RecordsOpenStatus::NoSuchColumn;
        }
    }
    std::optional<CRecordQuantity> quantity = CRecordQuantity::FromColumn(*table, column, error);
    if (!quantity)
        return RecordsOpenStatus::QuantityRefused;
    doc.SetPathName(path);
    // Standard input has no file name to show, so its display name serves as the title.
    doc.SetTitle(path == CLabelSource::kStandardInput ? CEtikorDoc::DisplayName(path) : QFileInfo(path).fileName());
    doc.SetRecords(std::make_shared<CRecordSet>(table, std::move(*quantity)));
    return RecordsOpenStatus::Ok;
}
