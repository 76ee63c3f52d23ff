#pragma once

#include <QString>
#include <QStringList>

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
// plain argument is ignored.
//
// A file with no command is FileOpen. -p or -pt without a file keep their
// command with an empty file name; the caller finds nothing to print.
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

    [[nodiscard]] static CCommandLineInfo Parse(const QStringList& arguments);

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

private:
    void ParseFlag(const QString& flag);
    void ParsePlain(const QString& argument);
};
