/*
 * Turns printf-like text such as %'010.2f into a format object and prints numbers with it. Parse
 * fills the fields in one pass from left to right. Both Format overloads reduce their number to a
 * sign, whole digits and exactly m_precision fraction digits, and Finish alone adds grouping, sign
 * and padding. Numbers given as text stay decimal text throughout, so no binary floating point
 * takes part and their length is not bounded by an integer type.
 */
#include "records/NumberFormat.h"

#include <algorithm>

std::optional<CNumberFormat> CNumberFormat::Parse(QStringView text)
{
    if (text.size() < 2 || text.front() != u'%')
        return std::nullopt;
    CNumberFormat format;
    qsizetype i = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == u'\'')
            format.m_thousands = true;
        else if (text[i] == u'0')
            format.m_zeroPad = true;
        else if (text[i] == u'-')
            format.m_leftAlign = true;
        else
            break;
    }
    // Reads ASCII digits from i and leaves i behind them; false when there are none, so %.f is
    // refused. isDigit() also accepts other scripts' digits, hence the 0x80 bound. The limit is
    // checked after every digit, so into never passes 309 and cannot overflow.
    const auto number = [&](int& into) {
        into = 0;
        const qsizetype from = i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) {
            into = into * 10 + (text[i].unicode() - u'0');
            if (into > kMaxDigits)
                return false;
            ++i;
        }
        return i > from;
    };
    if (i < text.size() && text[i] >= u'1' && text[i] <= u'9' && !number(format.m_width))
        return std::nullopt;
    bool precisionGiven = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!number(format.m_precision))
            return std::nullopt;
        precisionGiven = true;
    }
    // Exactly one character, the conversion letter, must be left; this also makes text[i] below
    // valid.
    if (i + 1 != text.size())
        return std::nullopt;
    if (text[i] == u'd') {
        if (precisionGiven)
            return std::nullopt;
        format.m_precision = 0;
    } else if (text[i] == u'f') {
        if (!precisionGiven)
            format.m_precision = 6;
    } else {
        return std::nullopt;
    }
    return format;
}

std::optional<QString> CNumberFormat::Format(QStringView number) const
{
    const QStringView text = number.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    QString digits, fraction;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        digits.append(text[i++]);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            fraction.append(text[i++]);
    }
    if (i != text.size() || (digits.isEmpty() && fraction.isEmpty()))
        return std::nullopt;

    // Round the decimal digits to the precision, half away from zero.
    if (fraction.size() > m_precision) {
        const bool up = fraction[m_precision] >= u'5';
        fraction.truncate(m_precision);
        if (up) {
            // The carry runs over whole digits and fraction as one string. 9.995 at precision 2
            // gives 999, which turns to 000 and gains a 1 in front: 1000, split again from the
            // right into 10 and 00.
            QString all = digits + fraction;
            qsizetype k = all.size() - 1;
            for (; k >= 0 && all[k] == u'9'; --k)
                all[k] = u'0';
            if (k >= 0)
                all[k] = QChar(all[k].unicode() + 1);
            else
                all.prepend(u'1');
            digits = all.left(all.size() - fraction.size());
            fraction = all.right(fraction.size());
        }
    }
    fraction = fraction.leftJustified(m_precision, u'0');
    return Finish(negative, digits, fraction);
}

QString CNumberFormat::Format(long long number) const
{
    const bool negative = number < 0;
    // Through unsigned, so the most negative number has its digits too.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(number) : number;
    return Finish(negative, QString::number(magnitude), QString(m_precision, u'0'));
}

QString CNumberFormat::Finish(bool negative, QString digits, QString fraction) const
{
    qsizetype lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == u'0')
        ++lead;
    // digits is empty for input such as .5, which prints with a 0 before the point.
    digits = digits.isEmpty() ? QStringLiteral("0") : digits.mid(lead);
    // -0.00 reads as 0.00.
    if (digits == u"0" && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; }))
        negative = false;
    if (m_thousands) {
        // Works from the right so that the positions still to come stay valid: 1234567 gets a
        // comma at 4, then at 1.
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, u',');
    }
    QString body = fraction.isEmpty() ? digits : digits + u'.' + fraction;
    const QString sign = negative ? QStringLiteral("-") : QString();
    const qsizetype padding = m_width - sign.size() - body.size();
    if (padding <= 0)
        return sign + body;
    // m_leftAlign is tested first, so it wins over m_zeroPad. Zeros go between sign and number: -5
    // with %05d is -0005.
    if (m_leftAlign)
        return sign + body + QString(padding, u' ');
    if (m_zeroPad)
        return sign + QString(padding, u'0') + body;
    return QString(padding, u' ') + sign + body;
}
