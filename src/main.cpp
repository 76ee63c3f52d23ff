#include "cli/ScriptCommands.h"
#include "settings/ProfileStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(CProfileStore::kOrganisation);
    QCoreApplication::setApplicationName(CProfileStore::kApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(ETIKOR_VERSION));

    const QStringList arguments = QCoreApplication::arguments();
    if (const std::optional<int> status = RunScriptCommand(arguments, stdout))
        return *status;

    const QString first = arguments.value(1);
    if (first == QLatin1String("--version")) {
        std::fputs("Etikor " ETIKOR_VERSION "\n", stdout);
        return 0;
    }
    // The window comes later; until then the script commands are the program.
    std::fputs(CommandLineUsage().toUtf8().constData(), first == QLatin1String("--help") ? stdout : stderr);
    return first == QLatin1String("--help") || first.isEmpty() ? 0 : 2;
}
