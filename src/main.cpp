#include "app/EtikorApp.h"
#include "cli/RunLayout.h"
#include "cli/ScriptCommands.h"
#include "core/FileName.h"
#include "core/Translation.h"
#include "labels/SheetPlanOptions.h"
#include "session/CommandLineInfo.h"
#include "settings/ProfileStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>

#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// The arguments as the system gave them: a file name that is not valid
// UTF-8 keeps its bytes (Qt's own list would turn them into U+FFFD).
// Read after the application object took out the options it handles.
QStringList Arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(FileName::FromNative(QByteArray(argv[i])));
    return arguments;
}

// The commands for scripts say on standard error only what they mean to:
// Qt's own chatter (such as the missing XDG_RUNTIME_DIR under cron or ssh)
// is not for their readers.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // A fatal one ends the program: that, at least, is said.
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Qt's messages while the application starts without a display: held back
// until it is known whether the command needs a window, so a refusal is the
// only thing said, and otherwise passed on as they came.
QList<std::pair<QtMsgType, QString>> g_heldMessages;

void HoldQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    else
        g_heldMessages.append({type, text});
}

// The commands for scripts need no display, so they run before any window
// system is touched. Those that paint sheets need a QGuiApplication; unless
// told otherwise it uses the offscreen platform, so a display that happens
// to be there changes nothing.
int RunScript(int argc, char* argv[])
{
    qInstallMessageHandler(DropQtMessages);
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
    // Before anything is said: an English-speaking user reads English.
    Translation::Install();

    const QStringList arguments = Arguments(argc, argv);
    if (const std::optional<int> status = RunScriptCommand(arguments, stdout))
        return *status;
    return ReportUsageError(QCoreApplication::translate("main", "未知的选项：%1").arg(arguments.value(1)));
}

} // namespace

int main(int argc, char* argv[])
{
    // Past a file size limit, writes fail with EFBIG and are reported like a
    // full disk, instead of the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    if (IsScriptCommand(Arguments(argc, argv)))
        return RunScript(argc, argv);

    // Printing from the command line and the desktop registration show no
    // window, so they also work where there is no display: the application
    // starts offscreen, and any other command is refused once the arguments
    // have been read.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held until it is known whether a window opens: printing and
    // registering from the command line say on standard error only what
    // they mean to, as the commands for scripts do; without a display a
    // refusal is the only thing said.
    const QtMessageHandler previousHandler = qInstallMessageHandler(HoldQtMessages);

    QApplication app(argc, argv);
    // Before the arguments are read, whose refusals are said in the user's language.
    Translation::Install();
    // A layout file's grid is known once the file is read; the profile's is not read for it.
    const QStringList arguments = Arguments(argc, argv).mid(1);
    const CCommandLineInfo commandLine =
        CCommandLineInfo::Parse(arguments, GivesLayoutFile(arguments) ? 0 : CellsPerSheet());
    // -p and -pt take nothing they cannot use: refused before anything is opened or printed.
    if (!commandLine.m_strUsageError.isEmpty())
        return ReportUsageError(commandLine.m_strUsageError);
    if (noDisplay && commandLine.ShowsWindow()) {
        std::fprintf(
            stderr, "Etikor: %s\n",
            qUtf8Printable(QCoreApplication::translate("main",
                                                       "没有可用的图形显示（DISPLAY 与 WAYLAND_DISPLAY 均未设置）。"
                                                       "不需要窗口的命令见 etikor --help。")));
        return 1;
    }
    if (commandLine.ShowsWindow()) {
        qInstallMessageHandler(previousHandler);
        for (const auto& [type, text] : std::as_const(g_heldMessages))
            qt_message_output(type, QMessageLogContext(), text);
    } else {
        qInstallMessageHandler(DropQtMessages);
    }
    g_heldMessages.clear();

    CEtikorApp etikor;
    if (!etikor.InitInstance(commandLine))
        return etikor.ExitInstance();
    const int status = QApplication::exec();
    etikor.ExitInstance();
    return status;
}
