/*
 * Picks the interface language from the locale variables and loads the matching translation into
 * the running application. Install() does the work at its first call and records the language in
 * g_language, which later calls and Installed() hand back. Without a usable translation g_language
 * stays empty.
 */
#include "core/Translation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

namespace {

bool g_installed = false;
QString g_language;

} // namespace

namespace Translation {

QString LanguageOf(const QString& localeName)
{
    // "zh_CN.UTF-8" is cut at index 2 to "zh"; "en" has no separator, so indexOf gives -1 and
    // left(-1) keeps it whole.
    QString language = localeName.left(localeName.indexOf(QRegularExpression(QStringLiteral("[_.@]"))));
    if (language == QLatin1String("C") || language == QLatin1String("POSIX"))
        return {};
    return language.toLower();
}

QString MessagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString Install()
{
    if (g_installed)
        return g_language;
    // Set before the lookup, so a failed load is not tried again.
    g_installed = true;
    const QString language = LanguageOf(MessagesLocale());
    if (language.isEmpty() || language == QLatin1String("zh"))
        return {};
    // Owned by the application, so it lives as long as the texts it gives.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/etikor_%1.qm").arg(language))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return {};
    }
    g_language = language;
    return g_language;
}

QString Installed() { return g_language; }

QString Of(const char* context, const QString& source)
{
    return QCoreApplication::translate(context, source.toUtf8().constData());
}

} // namespace Translation
