#include "session/CommandLineInfo.h"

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

CCommandLineInfo CCommandLineInfo::Parse(const QStringList& arguments)
{
    CCommandLineInfo info;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-'))
            info.ParseFlag(argument.mid(1));
        else if (!argument.isEmpty())
            info.ParsePlain(argument);
    }
    // A file named without a command is opened.
    if (info.m_nShellCommand == FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = FileOpen;
    return info;
}

bool CCommandLineInfo::ActsAsNew() const
{
    return m_nShellCommand == FileNew || m_nShellCommand == FileDde || m_nShellCommand == FileDdeNoShow;
}

void CCommandLineInfo::ParseFlag(const QString& flag)
{
    using namespace Qt::StringLiterals;
    static const QLatin1StringView restartPrefix = "RestartByRestartManager:"_L1;

    if (flag == "p"_L1)
        m_nShellCommand = FilePrint;
    else if (flag == "pt"_L1)
        m_nShellCommand = FilePrintTo;
    else if (flag == "dde"_L1)
        m_nShellCommand = FileDde;
    else if (flag == "ddenoshow"_L1)
        m_nShellCommand = FileDdeNoShow;
    else if (IsOneOf(flag, {"Register"_L1, "Regserver"_L1, "RegisterPerUser"_L1, "RegserverPerUser"_L1}))
        m_nShellCommand = AppRegister;
    else if (IsOneOf(flag, {"Unregister"_L1, "Unregserver"_L1, "UnregisterPerUser"_L1, "UnregserverPerUser"_L1}))
        m_nShellCommand = AppUnregister;
    else if (flag.startsWith(restartPrefix) && flag.size() == restartPrefix.size() + kRestartIdentifierLength) {
        // A restart after a crash starts like a bare command line: there is no saved state to restore.
    }
    // Anything else is not ours to act on.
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
