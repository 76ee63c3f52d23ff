#pragma once

#include "records/RecordReadOptions.h"
#include "records/RecordTable.h"

#include <QString>

class CEtikorDoc;

// How a table is opened as a records document: how it is read, and which
// column (by name, or by position from 1) gives each record's quantity.
struct RecordsOpenChoice
{
    RecordReadOptions read;
    QString quantityColumn; // empty: one label a record
};

enum class RecordsOpenStatus {
    Ok,
    ReadFailed,      // the file could not be read: nothing in it, or not at all
    NoSuchColumn,    // the quantity column is not in the table
    QuantityRefused, // a quantity of 10^12 or more
};

// Reads path as a table and makes it the document's records, the document
// then named after the file. Anything but Ok leaves the document as it was: the
// file cannot be read or the quantity column is missing or refused; the
// user has been told, and error says why. report: what the reading came to.
[[nodiscard]] RecordsOpenStatus OpenRecordsDocument(CEtikorDoc& doc, const QString& path,
                                                    const RecordsOpenChoice& choice, QString* error = nullptr,
                                                    CRecordTable::Report* report = nullptr);

// A column by name, or by position from 1 when the text is digits.
[[nodiscard]] std::optional<int> FindColumn(const CRecordTable& table, const QString& nameOrPosition);
