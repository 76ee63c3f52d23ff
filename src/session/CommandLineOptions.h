#pragma once

#include "session/CommandLineInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// One row for each option the program takes. The parsing
// (CCommandLineInfo::Parse, through QCommandLineParser) and the help
// (CommandLineUsage) are both read from the rows, so an option is added by
// adding its row to CommandLineOptions() and the code that acts on what it
// sets.
//
// Texts for the help are marked with QT_TRANSLATE_NOOP("CommandLine", …)
// and shown through QCoreApplication::translate with that context.
struct CommandLineOption
{
    // Where the option may stand, and what it is there.
    enum Role {
        // An option of the commands in takenBy.
        Option,
        // The window's inherited flags (-p, -dde, …): anywhere among the
        // arguments, the last one naming a command wins. Printing takes them
        // all; every other argument beginning with "-" is refused by it and
        // ignored by the window.
        Flag,
        // A command that runs without a window (--labels, --help, …): only
        // as the first argument. After it only the options beginning with
        // "--" that it takes are options; an argument with a single "-" is a
        // file ("-" standard input), and "--" ends the options.
        Command,
    };

    // How it shows in the usage lines at the top of the help.
    enum UsageLine {
        NoUsageLine,
        OwnUsageLine,
        SameUsageLine, // after the previous row's, as an alternative taking nothing ("-Register | -Unregister")
    };

    // Checks the value and stores it in info. The value is missing only when
    // the option ended the arguments; an option without a value name is
    // never given one. Returns the usage error, or an empty string.
    using Setter = QString (*)(CCommandLineInfo& info, const std::optional<QString>& value,
                               std::uint32_t cellsPerSheet);

    // As written, dashes included; messages and the usage line show the first.
    QStringList spellings = {};
    Role role = Option;
    // Flag, Command: the command it names; nothing: taken, and sets nothing.
    std::optional<CCommandLineInfo::Command> command = std::nullopt;
    // The value it takes, as the help names it; nullptr: it takes none.
    const char* valueName = nullptr;
    // Flag, Command: the plain arguments after it, as the help names them.
    const char* arguments = nullptr;
    const char* description = nullptr;
    // Option: the commands that take it.
    QList<CCommandLineInfo::Command> takenBy = {};
    Setter set = nullptr;
    UsageLine usage = NoUsageLine;
    // The inherited -Register names are taken in any case.
    bool anyCase = false;
    // When set, decides alone whether an argument is this option (one
    // carrying its value after a colon, as -RestartByRestartManager:ID does).
    bool (*matches)(const QString& argument) = nullptr;

    // The name QCommandLineParser knows it by.
    [[nodiscard]] QString Name() const;
    [[nodiscard]] bool IsWrittenAs(const QString& argument) const;
};

[[nodiscard]] const QList<CommandLineOption>& CommandLineOptions();

// The row an argument spells, or nullptr.
[[nodiscard]] const CommandLineOption* FindCommandLineOption(const QString& argument);

// The row naming the command, or nullptr.
[[nodiscard]] const CommandLineOption* CommandLineOptionFor(CCommandLineInfo::Command command);
