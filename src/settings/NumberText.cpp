#include "settings/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string_view>

namespace {

// While alive, this thread formats numbers in the C locale, so the decimal
// point is "." whatever locale the user runs.
class CCNumericLocale
{
public:
    CCNumericLocale() : m_previous(Locale() ? uselocale(Locale()) : locale_t(nullptr)) { }
    ~CCNumericLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }

    CCNumericLocale(const CCNumericLocale&) = delete;
    CCNumericLocale& operator=(const CCNumericLocale&) = delete;

private:
    static locale_t Locale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }

    locale_t m_previous;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// from_chars leaves the value alone when it is beyond a double; %lf gives
// HUGE_VAL for too large and 0 or a denormal for too small.
double OutOfRange(const char* first, const char* last, std::chars_format format)
{
    long double wide = 0;
    if (std::from_chars(first, last, wide, format).ec == std::errc())
        return double(wide);
    // Beyond even a long double: only a huge exponent gets there.
    const std::string_view number(first, size_t(last - first));
    const auto mark = number.find_first_of(format == std::chars_format::hex ? "pP" : "eE");
    const bool tiny = mark != std::string_view::npos && mark + 1 < number.size() && number[mark + 1] == '-';
    return tiny ? 0.0 : HUGE_VAL;
}

} // namespace

namespace NumberText {

QString Format(double value, int digits)
{
    char text[64];
    const CCNumericLocale cLocale;
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return QString::fromLatin1(text);
}

std::optional<double> Read(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;

    // from_chars takes no "+", and would take "-" a second time.
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !(IsDigit(*p) || (*p == '.' && p + 1 != end && IsDigit(p[1]))))
        return std::nullopt;

    const auto read = [&](const char* first, std::chars_format format) -> std::optional<double> {
        double value = 0;
        const auto [last, error] = std::from_chars(first, end, value, format);
        if (error == std::errc::result_out_of_range)
            value = OutOfRange(first, last, format);
        else if (error != std::errc())
            return std::nullopt;
        return negative ? -value : value;
    };

    // "0x" needs a hexadecimal digit after it; otherwise %lf reads just the 0.
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')
        && (IsHexDigit(p[2]) || (p[2] == '.' && end - p > 3 && IsHexDigit(p[3])))) {
        return read(p + 2, std::chars_format::hex);
    }
    return read(p, std::chars_format::general);
}

} // namespace NumberText
