#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// File names for the sheets: a pattern holding exactly one "%d", which
// stands for the sheet number from 1; "%%" stands for "%".
class CSheetFilePattern
{
public:
    // Nothing for a pattern without exactly one "%d" or with any other "%"
    // sequence; then *error (when given) says why.
    [[nodiscard]] static std::optional<CSheetFilePattern> Parse(const QString& pattern, QString* error = nullptr);

    [[nodiscard]] QString FileName(std::int64_t sheetNumber) const;

private:
    QString m_before;
    QString m_after;
};
