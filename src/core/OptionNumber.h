#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The whole number given as the value of a command-line option, from min to
// max. Nothing, with *error set, when the value is missing (*error is then
// missing) or is no whole number in the range. The message names min to
// namedMax, when given: the range the caller narrows the number to later,
// once that is known.
[[nodiscard]] std::optional<std::int64_t> ReadOptionNumber(const QString& option, const std::optional<QString>& value,
                                                           std::int64_t min, std::int64_t max, const QString& missing,
                                                           QString* error,
                                                           std::optional<std::int64_t> namedMax = std::nullopt);
