#pragma once

#include "records/RecordsDocument.h"

#include <QString>

// What 打开数据表 was last read with (separator, header row, encoding,
// quantity column), offered the next time. Kept in the profile section
// "Settings"; a key absent or holding a word nobody knows keeps its default
// (guessed separator, a header row, decoded as label files, no quantity).
namespace RecordsOpenKeys {

inline const QString kSection = QStringLiteral("Settings");
inline const QString kSeparator = QStringLiteral("RecordsSeparator");           // auto, comma, semicolon, tab
inline const QString kHeader = QStringLiteral("RecordsHeader");                 // 1 or 0
inline const QString kCodePage = QStringLiteral("RecordsCodePage");             // auto, UTF-8, CP936
inline const QString kQuantityColumn = QStringLiteral("RecordsQuantityColumn"); // a column's name; empty: none

} // namespace RecordsOpenKeys

[[nodiscard]] RecordsOpenChoice LoadRecordsOpenChoice();
// False when the profile could not be written.
[[nodiscard]] bool SaveRecordsOpenChoice(const RecordsOpenChoice& choice);
