#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A printf-like number format for template fields: %d, %.Nf, %0Nd, a
// width, and the thousands flag ' (%'.2f gives 1,234.50). Numbers are
// rounded in decimal, half away from zero, so 2.675 with %.2f is 2.68 as a
// shopkeeper expects, not the 2.67 of a binary double.
class CNumberFormat
{
public:
    static constexpr int kMaxDigits = 30; // width and precision

    // The whole text must be one format; nothing when it is not.
    [[nodiscard]] static std::optional<CNumberFormat> Parse(QStringView text);

    // A decimal number ("3.5", "-12", "+0.25", spaces around allowed)
    // formatted; nothing when the text is not one.
    [[nodiscard]] std::optional<QString> Format(QStringView number) const;
    [[nodiscard]] QString Format(long long number) const;

private:
    [[nodiscard]] QString Finish(bool negative, QString digits, QString fraction) const;

    int m_width = 0;
    int m_precision = 0;
    bool m_zeroPad = false;
    bool m_thousands = false;
    bool m_leftAlign = false;
};
