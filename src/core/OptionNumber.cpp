/*
 * Turns the text given for a command-line option into a whole number within bounds, or fills
 * *error with the reason it could not.
 */
#include "core/OptionNumber.h"

#include <QCoreApplication>

std::optional<std::int64_t> ReadOptionNumber(const QString& option, const std::optional<QString>& value,
                                             std::int64_t min, std::int64_t max, const QString& missing, QString* error,
                                             std::optional<std::int64_t> namedMax)
{
    if (!value) {
        *error = missing;
        return std::nullopt;
    }
    bool number = false;
    const std::int64_t result = value->toLongLong(&number);
    // The check uses max even when the message names namedMax: with max 100 and namedMax 50, a
    // value of 70 passes here.
    if (!number || result < min || result > max) {
        *error = QCoreApplication::translate("OptionNumber", "%1 必须是 %2 到 %3 之间的整数：%4")
                     .arg(option, QString::number(min), QString::number(namedMax.value_or(max)), *value);
        return std::nullopt;
    }
    return result;
}
