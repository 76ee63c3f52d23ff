/*
 * Turns values into the one-line text of a layout file and back. Texts go out through Escape and
 * come back through Unescape; numbers go out through Length and come back through ReadNumber, with
 * Rect and ReadRect doing the same for four numbers at a time. The reading functions give nullopt
 * at the first piece that does not fit, so a caller never gets a half-read value. Beyond one
 * compiled pattern, nothing is kept between calls.
 */
#include "layoutfile/LayoutFileText.h"

#include "settings/NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool IsHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

} // namespace

namespace LayoutFileText {

// A space is escaped only at the first or last index, so "  a b" becomes "\s a b": the escaped one
// shields the space behind it from trimming.
QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == u' ' && (i == 0 || i == text.size() - 1))
            out += QLatin1String("\\s");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

std::optional<QString> Unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and is refused.
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case '\\':
            out += u'\\';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        case 's':
            out += u' ';
            break;
        case 'x': {
            // Both digits are checked first, so toUInt cannot fail and needs no ok flag. "\x1" is
            // refused: i is 1, and i + 2 equals the size, 3.
            if (i + 2 >= value.size() || !IsHexDigit(value.at(i + 1)) || !IsHexDigit(value.at(i + 2)))
                return std::nullopt;
            out += QChar(char16_t(value.mid(i + 1, 2).toUInt(nullptr, 16)));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Tries 6 to 8 digits for a float, 15 or 16 for a double, then falls back to 9 or 17, which are
// enough for any finite value. A float 0.1 arrives widened to 0.10000000149..., so with single set
// the comparison is made as floats and "0.1" passes.
QString Length(double value, bool single)
{
    // The shortest of the digit counts that reads back as the same value.
    for (int digits = single ? 6 : 15; digits < (single ? 9 : 17); ++digits) {
        const QString text = NumberText::Format(value, digits);
        const std::optional<double> back = NumberText::Read(text);
        if (back && (single ? float(*back) == float(value) : *back == value))
            return text;
    }
    return NumberText::Format(value, single ? 9 : 17);
}

std::optional<double> ReadNumber(QStringView value)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = value.trimmed().toString();
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    const std::optional<double> number = NumberText::Read(text);
    // "1e999" fits the pattern but is too large for a double.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

QString Rect(const LabelRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(Length(rect.x, false), Length(rect.y, false), Length(rect.width, false), Length(rect.height, false));
}

// Runs of spaces count as one separator. Negative or zero sizes pass here; only the count and the
// number syntax are checked.
std::optional<LabelRect> ReadRect(QStringView value)
{
    const QList<QStringView> parts = value.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> number = ReadNumber(parts.at(i));
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return LabelRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace LayoutFileText
