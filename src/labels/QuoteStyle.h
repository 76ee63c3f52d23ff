#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// How quotes in a label file are read.
//   Label:    a quote byte flips quoting wherever it stands (the label-file
//             rule, which stored label files rely on).
//   Standard: as spreadsheets write CSV: a field that begins with a quote
//             is quoted up to its closing quote, and "" there is one quote;
//             anywhere else a quote is plain text.
enum class QuoteStyle { Label, Standard };

// The style imports use: the --quotes of this run, else the profile value
// "QuoteStyle" in "Settings" ("label" or "standard"); anything else means
// the label rule.
class CQuoteStyle
{
public:
    static inline const QString kSection = QStringLiteral("Settings");
    static inline const QString kKey = QStringLiteral("QuoteStyle");

    // For this run only; std::nullopt goes back to the stored style.
    static void SetOverride(std::optional<QuoteStyle> style);

    [[nodiscard]] static QuoteStyle Current();
    // The profile's value alone, without this run's override.
    [[nodiscard]] static QuoteStyle Stored();

    // "label" or "standard", in any case and with surrounding blanks.
    [[nodiscard]] static std::optional<QuoteStyle> Parse(QStringView text);
    [[nodiscard]] static QString Name(QuoteStyle style);

    // Writes the profile value; false when the profile file does not hold it
    // afterwards (the style then holds for this run only).
    [[nodiscard]] static bool Store(QuoteStyle style);
};
