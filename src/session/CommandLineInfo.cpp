#include "session/CommandLineInfo.h"

#include "labels/SheetPlanOptions.h"

#include <initializer_list>

namespace {

bool IsOneOf(const QString& flag, std::initializer_list<QLatin1StringView> words)
{
    for (const QLatin1StringView word : words) {
        if (flag.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

CCommandLineInfo CCommandLineInfo::Parse(const QStringList& arguments, std::uint32_t cellsPerSheet)
{
    CCommandLineInfo info;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-'))
            (void)ReadFlag(argument.mid(1), info.m_nShellCommand);
        else if (!argument.isEmpty())
            info.ParsePlain(argument);
    }
    if (info.Prints())
        info.m_strUsageError = info.ParsePrint(arguments, cellsPerSheet);
    // A file named without a command is opened.
    else if (info.m_nShellCommand == FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = FileOpen;
    return info;
}

bool CCommandLineInfo::ActsAsNew() const
{
    return m_nShellCommand == FileNew || m_nShellCommand == FileDde || m_nShellCommand == FileDdeNoShow;
}

bool CCommandLineInfo::ReadFlag(const QString& flag, Command& command)
{
    using namespace Qt::StringLiterals;
    static const QLatin1StringView restartPrefix = "RestartByRestartManager:"_L1;

    if (flag == "p"_L1)
        command = FilePrint;
    else if (flag == "pt"_L1)
        command = FilePrintTo;
    else if (flag == "dde"_L1)
        command = FileDde;
    else if (flag == "ddenoshow"_L1)
        command = FileDdeNoShow;
    else if (IsOneOf(flag, {"Register"_L1, "Regserver"_L1, "RegisterPerUser"_L1, "RegserverPerUser"_L1}))
        command = AppRegister;
    else if (IsOneOf(flag, {"Unregister"_L1, "Unregserver"_L1, "UnregisterPerUser"_L1, "UnregserverPerUser"_L1}))
        command = AppUnregister;
    else if (flag.startsWith(restartPrefix) && flag.size() == restartPrefix.size() + kRestartIdentifierLength) {
        // A restart after a crash starts like a bare command line: there is no saved state to restore.
    } else {
        return false;
    }
    return true;
}

// The flags of ours that lost to the print command are let be, as on any
// command line; the plain arguments are taken in order, whatever stands
// between them.
QString CCommandLineInfo::ParsePrint(const QStringList& arguments, std::uint32_t cellsPerSheet)
{
    const bool printTo = m_nShellCommand == FilePrintTo;
    const QString command = printTo ? QStringLiteral("-pt") : QStringLiteral("-p");
    QStringList plain;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        Command lost = m_nShellCommand;
        if (argument == QLatin1String("--start") || argument == QLatin1String("--copies")) {
            const std::optional<QString> value =
                i + 1 < arguments.size() ? std::optional<QString>(arguments[++i]) : std::nullopt;
            const QString error = argument == QLatin1String("--start") ? ReadSheetStart(value, cellsPerSheet, m_plan)
                                                                       : ReadSheetCopies(value, m_plan);
            if (!error.isEmpty())
                return error;
        } else if (argument.startsWith(u'-')) {
            if (!ReadFlag(argument.mid(1), lost))
                return QStringLiteral("%1 不接受选项：%2").arg(command, argument);
        } else if (!argument.isEmpty()) {
            plain.append(argument);
        }
    }
    m_strFileName = plain.value(0);
    m_strPrinterName = printTo ? plain.value(1) : QString();
    m_strDriverName = printTo ? plain.value(2) : QString();
    m_strPortName = printTo ? plain.value(3) : QString();
    if (!printTo && plain.size() > 1)
        return QStringLiteral("-p 只能打印一个文件，多余的参数：%1").arg(plain.at(1));
    if (printTo && plain.size() > 4)
        return QStringLiteral("-pt 后面只有文件、打印机、驱动程序和端口，多余的参数：%1").arg(plain.at(4));
    if (m_strFileName.isEmpty())
        return QStringLiteral("%1 后面缺少要打印的文件。").arg(command);
    if (printTo && m_strPrinterName.isEmpty())
        return QStringLiteral("-pt 后面缺少打印机名称。");
    return {};
}

void CCommandLineInfo::ParsePlain(const QString& argument)
{
    if (m_strFileName.isEmpty())
        m_strFileName = argument;
    else if (m_nShellCommand != FilePrintTo)
        return;
    else if (m_strPrinterName.isEmpty())
        m_strPrinterName = argument;
    else if (m_strDriverName.isEmpty())
        m_strDriverName = argument;
    else if (m_strPortName.isEmpty())
        m_strPortName = argument;
}

bool CCommandLineInfo::ShowsWindow() const
{
    switch (m_nShellCommand) {
    case FilePrint:
    case FilePrintTo:
    case AppRegister:
    case AppUnregister:
        return false;
    default:
        return true;
    }
}
