#include "app/EtikorApp.h"
#include "cli/ScriptCommands.h"
#include "settings/ProfileStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// The commands for scripts need no display, so they run before any window
// system is touched. Those that paint sheets need a QGuiApplication; unless
// told otherwise it uses the offscreen platform, so a display that happens
// to be there changes nothing.
int RunScript(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && ScriptCommandPaints(QString::fromLocal8Bit(argv[1]))) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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

    // Printing from the command line and the desktop registration show no
    // window, so they also work where there is no display.
    const CCommandLineInfo commandLine = CCommandLineInfo::Parse(rawArguments.mid(1));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (commandLine.ShowsWindow()) {
            std::fputs("Etikor: 没有可用的图形显示（DISPLAY 与 WAYLAND_DISPLAY 均未设置）。"
                       "不需要窗口的命令见 etikor --help。\n",
                       stderr);
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    CEtikorApp etikor;
    if (!etikor.InitInstance(QCoreApplication::arguments().mid(1)))
        return etikor.ExitInstance();
    const int status = QApplication::exec();
    etikor.ExitInstance();
    return status;
}
