#pragma once

#include "labels/QuoteStyle.h"
#include "labels/SheetPlan.h"
#include "session/RecordsRequest.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What the program has to do, read from its arguments (without the program
// name) through the table of options (CommandLineOptions(), which says how
// each is written and what it sets) and QCommandLineParser.
//
// When the first argument is a command that runs without a window
// (--labels, --grid, --pdf OUT, --png PATTERN, --list-sheets, --help, -h,
// --version), the
// rest are its options and its files: an option beginning with "--" that it
// does not take is a usage error ("不认识的选项：…"), an argument with a
// single "-" is a file, "--" ends the options, and --help and --version
// read nothing after them.
//
// Otherwise the arguments are the window's start-up, with the flags it
// inherited. Only an argument beginning with "-" is a flag, since "/"
// begins an absolute path on Linux; a file whose name begins with "-" is
// given as "./-name". The flags are spelt exactly as in the table (case
// matters), but for the -Register and -Unregister names, taken in any case;
// -RestartByRestartManager: takes a 36-character identifier and is
// ignored. Any other flag is ignored, and so is an empty argument. When
// flags disagree, the last one wins.
//
// Plain arguments: the first is the file, wherever it stands. Once -pt has
// been seen, the plain arguments after the file are the printer, the driver
// and the port, in that order; the ones missing stay empty. Every other
// plain argument is ignored. A file with no command is FileOpen.
//
// The print commands, which run unattended, are strict as the commands for
// scripts are: when -p or -pt is the command, anything it cannot use is a
// usage error (m_strUsageError): an option other than --start N,
// --copies K (m_plan), --sheet NAME, --layout FILE and the records' options, a flag none of ours, an argument past the
// file (for -pt, past the printer, the driver and the port, which follow the file wherever -pt stands), no file, and
// for -pt no printer. The window's start-up stays lenient, as a desktop launcher may pass what it likes.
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
        // The commands for scripts, run without a window (src/cli).
        ListLabels,
        ShowGrid,
        ExportPdf,
        ExportPng,
        ListSheets,
        ShowHelp,
        ShowVersion,
        ListColumns,
        ExportZpl,
        ExportTspl,
    };

    // What -Unregister reports, when everything was removed and when not.
    [[nodiscard]] static QString UnregisterDone()
    {
        return QCoreApplication::translate("CommandLine", "系统注册表项已移除，INI 文件(若有)已删除。");
    }
    [[nodiscard]] static QString UnregisterIncomplete()
    {
        return QCoreApplication::translate("CommandLine", "没有移除所有系统注册表项(或 INI 文件)。");
    }

    static constexpr int kRestartIdentifierLength = 36;

    // cellsPerSheet: the cells on one sheet of the layout, the range a
    // message about --start gives (0: none fit, or not known).
    [[nodiscard]] static CCommandLineInfo Parse(const QStringList& arguments, std::uint32_t cellsPerSheet = 0);

    // -p or -pt.
    [[nodiscard]] bool Prints() const { return m_nShellCommand == FilePrint || m_nShellCommand == FilePrintTo; }

    // --labels, --grid, --pdf, --png, --list-sheets, --help or --version.
    [[nodiscard]] bool ForScripts() const { return m_nShellCommand >= ListLabels; }

    // DDE has no counterpart on Linux: those commands start like a bare
    // command line, with a new document.
    [[nodiscard]] bool ActsAsNew() const;

    // False for the commands that do their work and end without a window:
    // print, print to, register, unregister and those for scripts.
    [[nodiscard]] bool ShowsWindow() const;

    Command m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    SheetPlan m_plan;        // -p, -pt, --pdf, --png: --start, --copies
    QString m_strUsageError; // what was wrong with the arguments; empty when nothing (the window never has one)

    // The commands for scripts.
    QStringList m_files;                // the label files, in order; "-" is standard input
    QString m_strOutput;                // --pdf, --zpl, --tspl: the file; --png: the file name pattern
    QByteArray m_codePage;              // --codepage
    std::optional<QuoteStyle> m_quotes; // --quotes
    int m_nDpi = 0;                     // --dpi (0: not given)
    QString m_strSheet;                 // --sheet: "maker part" or an alias, for this run only
    QString m_strLayout;                // --layout: the layout file this run paints; "-" is standard input
    QString m_strSheetText;             // --list-sheets: what to look for; empty lists all
    RecordsRequest m_records;           // --records and its options; also -p, -pt

private:
    struct Occurrence;
    void ReadCommand(const QList<Occurrence>& options, const QStringList& plain, std::uint32_t cellsPerSheet);
    void ReadWindow(const QList<Occurrence>& options, const QStringList& plain, std::uint32_t cellsPerSheet);
    [[nodiscard]] QString ReadPrint(const QList<Occurrence>& options, QStringList plain, std::uint32_t cellsPerSheet);
};
