#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The whole number after a command-line option, from min to max: the option
// is arguments[i], and i is left on the number. Nothing, with *error set,
// when the number is missing (*error is then missing) or is no whole number
// in the range. The message names min to namedMax, when given: the range
// the caller narrows the number to later, once that is known.
[[nodiscard]] std::optional<std::int64_t> ReadOptionNumber(const QStringList& arguments, qsizetype& i, std::int64_t min,
                                                           std::int64_t max, const QString& missing, QString* error,
                                                           std::optional<std::int64_t> namedMax = std::nullopt);
