#include "app/EtikorApp.h"
#include "cli/ScriptCommands.h"
#include "settings/ProfileStore.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {

// The commands for scripts need no display, so they run before any window
// system is touched.
int RunScript(int argc, char* argv[])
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
    const bool help = first == QLatin1String("--help");
    std::fputs(CommandLineUsage().toUtf8().constData(), help ? stdout : stderr);
    return help ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (IsScriptCommand(rawArguments))
        return RunScript(argc, argv);

    QApplication app(argc, argv);
    CEtikorApp etikor;
    if (!etikor.InitInstance(QCoreApplication::arguments().mid(1)))
        return etikor.ExitInstance();
    const int status = QApplication::exec();
    etikor.ExitInstance();
    return status;
}
