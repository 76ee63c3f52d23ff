#pragma once

#include "labels/SheetPlan.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What start-up has to do, read from the program's arguments (without the
// program name). The script commands (--labels, --grid, --help, --version)
// are taken care of before this and never reach it.
//
// Only an argument beginning with "-" is a flag, since "/" begins an absolute
// path on Linux; a file whose name begins with "-" is given as "./-name".
// The flag is the rest of the argument:
//   p, pt, dde, ddenoshow     exactly so (case matters)
//   Register, Regserver, RegisterPerUser, RegserverPerUser,
//   Unregister, Unregserver, UnregisterPerUser, UnregserverPerUser
//                             in any case
//   RestartByRestartManager:  followed by a 36-character identifier; ignored
// Any other flag is ignored, and so is an empty argument. When flags
// disagree, the last one wins.
//
// Plain arguments: the first is the file, wherever it stands. Once -pt has
// been seen, the plain arguments after the file are the printer, the driver
// and the port, in that order; the ones missing stay empty. Every other
// plain argument is ignored. A file with no command is FileOpen.
//
// The print commands, which run unattended, are strict as the commands for
// scripts are: when -p or -pt is the command, the arguments are read again,
// and anything it cannot use is a usage error (m_strUsageError): an option
// other than --start N and --copies K (m_plan), a flag none of ours, an
// argument past the file (for -pt, past the printer, the driver and the
// port, which follow the file wherever -pt stands), no file, and for -pt no
// printer. The window's start-up stays lenient, as a desktop launcher may
// pass what it likes.
class CCommandLineInfo
{
public:
    enum Command {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDde,
        FileDdeNoShow,
        AppRegister,
        AppUnregister,
    };

    // What -Unregister reports, when everything was removed and when not.
    static inline const QString kUnregisterDone = QStringLiteral("系统注册表项已移除，INI 文件(若有)已删除。");
    static inline const QString kUnregisterIncomplete = QStringLiteral("没有移除所有系统注册表项(或 INI 文件)。");

    static constexpr int kRestartIdentifierLength = 36;

    // cellsPerSheet: the cells on one sheet of the layout, the range a
    // message about --start gives (0: none fit, or not known).
    [[nodiscard]] static CCommandLineInfo Parse(const QStringList& arguments, std::uint32_t cellsPerSheet = 0);

    // -p or -pt.
    [[nodiscard]] bool Prints() const { return m_nShellCommand == FilePrint || m_nShellCommand == FilePrintTo; }

    // DDE has no counterpart on Linux: those commands start like a bare
    // command line, with a new document.
    [[nodiscard]] bool ActsAsNew() const;

    // False for the commands that do their work and end without a window:
    // print, print to, register and unregister.
    [[nodiscard]] bool ShowsWindow() const;

    Command m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    SheetPlan m_plan;        // -p, -pt: --start, --copies
    QString m_strUsageError; // -p, -pt: what was wrong with the arguments; empty when nothing

private:
    // False when the flag is none of ours; otherwise sets command if it names one.
    static bool ReadFlag(const QString& flag, Command& command);
    void ParsePlain(const QString& argument);
    [[nodiscard]] QString ParsePrint(const QStringList& arguments, std::uint32_t cellsPerSheet);
};
