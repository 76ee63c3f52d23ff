#include "labels/QuoteStyle.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

namespace {

std::optional<QuoteStyle> g_override;

} // namespace

void CQuoteStyle::SetOverride(std::optional<QuoteStyle> style) { g_override = style; }

QuoteStyle CQuoteStyle::Current() { return g_override ? *g_override : Stored(); }

QuoteStyle CQuoteStyle::Stored()
{
    // A hand-edited value nobody knows reads as the label rule, which every
    // label file written so far was made for.
    return Parse(CSettingsAccessor::Store().GetProfileString(kSection, kKey)).value_or(QuoteStyle::Label);
}

std::optional<QuoteStyle> CQuoteStyle::Parse(QStringView text)
{
    const QStringView name = text.trimmed();
    if (name.compare(QLatin1String("label"), Qt::CaseInsensitive) == 0)
        return QuoteStyle::Label;
    if (name.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0)
        return QuoteStyle::Standard;
    return std::nullopt;
}

QString CQuoteStyle::Name(QuoteStyle style)
{
    return style == QuoteStyle::Standard ? QStringLiteral("standard") : QStringLiteral("label");
}

bool CQuoteStyle::Store(QuoteStyle style)
{
    CProfileStore& store = CSettingsAccessor::Store();
    store.WriteProfileString(kSection, kKey, Name(style));
    return store.Flush();
}
