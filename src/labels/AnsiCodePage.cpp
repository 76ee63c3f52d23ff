/*
 * Picks the decoder name for label files, working it out afresh on each call of Current, so a new
 * override or stored value counts from the next call. The stored name and the locale's must pass
 * IsKnown, which tries to build a Qt decoder; the override is returned as given.
 */
#include "labels/AnsiCodePage.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QStringDecoder>

#include <langinfo.h>
#include <locale.h>

namespace {

QByteArray g_override;

bool IsUtf8OrAscii(const QByteArray& codeset)
{
    const QByteArray c = codeset.toUpper();
    // An empty codeset counts too, so a locale that fails to load ends up as UTF-8 with the
    // fallback.
    return c == "UTF-8" || c == "UTF8" || c == "ANSI_X3.4-1968" || c == "ASCII" || c == "US-ASCII" || c.isEmpty();
}

} // namespace

void CAnsiCodePage::SetOverride(const QByteArray& name) { g_override = name; }

bool CAnsiCodePage::IsWideUnicode(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    const QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return false;
    // Dashes and underscores go so that one prefix covers each spelling: "UTF-16LE" becomes
    // "UTF16LE" and matches "UTF16".
    const QByteArray canonical = QByteArray(decoder.name()).toUpper().replace('-', "").replace('_', "");
    return canonical.startsWith("UTF16") || canonical.startsWith("UTF32") || canonical.startsWith("UCS2")
        || canonical.startsWith("UCS4");
}

bool CAnsiCodePage::IsKnown(const QByteArray& name)
{
    return !name.isEmpty() && QStringDecoder(name.constData()).isValid() && !IsWideUnicode(name);
}

QByteArray CAnsiCodePage::LocaleCodeset()
{
    // Reads the locale from the environment without changing the one the process runs under.
    locale_t loc = ::newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (loc == locale_t(0))
        return QByteArray();
    // Copied before freelocale, since the string may belong to the locale object.
    const QByteArray codeset(::nl_langinfo_l(CODESET, loc));
    ::freelocale(loc);
    return codeset;
}

CodePageChoice CAnsiCodePage::Current()
{
    if (!g_override.isEmpty())
        return {g_override, false};

    const QString stored = CSettingsAccessor::Store().GetProfileString(kSection, kKey).trimmed();
    // A name no decoder knows (a typo in a hand edit) counts as not set.
    if (!stored.isEmpty() && IsKnown(stored.toLatin1()))
        return {stored.toLatin1(), false};

    const QByteArray codeset = LocaleCodeset();
    // A C or POSIX locale says ASCII, which would blank every Chinese label; take UTF-8 then.
    if (IsUtf8OrAscii(codeset) || !IsKnown(codeset))
        return {QByteArrayLiteral("UTF-8"), true};
    return {codeset, false};
}
