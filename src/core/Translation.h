#pragma once

#include <QString>

// The program's texts are written in Simplified Chinese; translations are
// built in as resources (:/i18n/etikor_<language>.qm, from
// translations/etikor_<language>.ts). The user's language picks one, as the
// C library picks its messages' language: LC_ALL, else LC_MESSAGES, else
// LANG. C, POSIX, Chinese and every language without a translation keep the
// Chinese texts.
namespace Translation {

// The language of a locale name as found in LC_ALL, LC_MESSAGES or LANG
// ("en" for en_GB.UTF-8); empty for C and POSIX.
[[nodiscard]] QString LanguageOf(const QString& localeName);

// The locale name that decides the messages' language, empty when none is set.
[[nodiscard]] QString MessagesLocale();

// Installs the translation into the user's language in the running
// application, once. Returns its language, empty when the texts stay Chinese.
QString Install();

// The language Install() found, empty for none.
[[nodiscard]] QString Installed();

// The translation of a text kept as its source in a constant (marked with
// QT_TRANSLATE_NOOP under the context given), which tests compare with.
[[nodiscard]] QString Of(const char* context, const QString& source);

} // namespace Translation
