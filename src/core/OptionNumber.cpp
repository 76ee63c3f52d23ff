#include "core/OptionNumber.h"

std::optional<std::int64_t> ReadOptionNumber(const QStringList& arguments, qsizetype& i, std::int64_t min,
                                             std::int64_t max, const QString& missing, QString* error,
                                             std::optional<std::int64_t> namedMax)
{
    const QString option = arguments[i];
    if (i + 1 >= arguments.size()) {
        *error = missing;
        return std::nullopt;
    }
    bool number = false;
    const std::int64_t value = arguments[++i].toLongLong(&number);
    if (!number || value < min || value > max) {
        *error = QStringLiteral("%1 必须是 %2 到 %3 之间的整数：%4")
                     .arg(option, QString::number(min), QString::number(namedMax.value_or(max)), arguments[i]);
        return std::nullopt;
    }
    return value;
}
