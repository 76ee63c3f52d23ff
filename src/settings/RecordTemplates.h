#pragma once

#include <QString>

#include <cstdint>

// How a record (a row of a product list) becomes a label: the templates
// of its text, title and barcode data, and what their counters and dates
// start from. Kept in the layout section; a profile without these keys
// prints as it always has, and label files never use them.
namespace RecordKeys {

inline const QString kText = QStringLiteral("RecordTextTemplate");
inline const QString kTitle = QStringLiteral("RecordTitleTemplate");
inline const QString kBarcode = QStringLiteral("RecordBarcodeTemplate");
inline const QString kSerialStart = QStringLiteral("RecordSerialStart");
inline const QString kSerialStep = QStringLiteral("RecordSerialStep");
inline const QString kDateFormat = QStringLiteral("RecordDateFormat");

inline const QString kDateFormatDefault = QStringLiteral("yyyy-MM-dd");

} // namespace RecordKeys

struct RecordTemplates
{
    QString text;    // empty: the record's cells, one a line
    QString title;   // empty: the layout's title
    QString barcode; // empty: from the label's text, as the barcode settings say
    std::int64_t serialStart = 1;
    std::int64_t serialStep = 1;
    QString dateFormat = RecordKeys::kDateFormatDefault;

    bool operator==(const RecordTemplates&) const = default;
};

// The stored values; a key absent or of the wrong type keeps its default.
[[nodiscard]] RecordTemplates LoadRecordTemplates();
void SaveRecordTemplates(const RecordTemplates& templates);
