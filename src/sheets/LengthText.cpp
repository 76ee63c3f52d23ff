/*
 * Splits a length into number and trailing unit and scales it to millimetres: "1in" gives 25.4,
 * and a bare "72" also gives 25.4, as points.
 */
#include "sheets/LengthText.h"

#include <QLocale>

#include <cmath>

std::optional<double> LengthText::ToMm(QStringView text)
{
    text = text.trimmed();
    qsizetype numberEnd = text.size();
    // Only trailing letters form the unit, so "1e3" stays a number, while "inf" is taken for an
    // unknown unit and refused.
    while (numberEnd > 0 && text[numberEnd - 1].isLetter())
        --numberEnd;
    const QStringView unit = text.mid(numberEnd);
    const QStringView number = text.first(numberEnd).trimmed();
    double factor = 0;
    if (unit.isEmpty() || unit.compare(u"pt", Qt::CaseInsensitive) == 0)
        factor = kMmPerPoint;
    else if (unit.compare(u"mm", Qt::CaseInsensitive) == 0)
        factor = 1;
    else if (unit.compare(u"cm", Qt::CaseInsensitive) == 0)
        factor = 10;
    else if (unit.compare(u"in", Qt::CaseInsensitive) == 0)
        factor = 25.4;
    else
        return std::nullopt;
    if (number.isEmpty())
        return 0.0;
    // The C locale: data files write a point, whatever the user's language.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(number, &ok);
    // The product is tested because scaling can overflow a finite number.
    if (!ok || !std::isfinite(value * factor))
        return std::nullopt;
    return value * factor;
}
