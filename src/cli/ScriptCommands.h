#pragma once

#include "session/CommandLineUsage.h"

#include <QStringList>

#include <cstdio>
#include <optional>

// The commands for scripts, which need no display:
//   etikor --labels [--codepage NAME] FILE...   every label as a JSON string per line
//   etikor --grid [--codepage NAME] FILE...     the page grid as one JSON object
//   etikor --pdf OUT.pdf [--codepage NAME] FILE...          the sheets as a PDF
//   etikor --png PATTERN --dpi N [--codepage NAME] FILE...  one PNG per sheet
//   etikor --help | -h | --version               the usage or the version, on standard output
// Options before or among the files: --codepage NAME, --quotes label|standard.
// FILE "-" is standard input; --pdf "-" is standard output. The arguments
// are read by CCommandLineInfo::Parse from the table of options.
// The files are imported into one document, in order. Returns the exit
// status, or nothing when the arguments name no such command. The exports
// need a QGuiApplication (see ScriptCommandPaints).
[[nodiscard]] std::optional<int> RunScriptCommand(const QStringList& arguments, std::FILE* out);

// Whether the arguments (program name first) ask for a command that runs
// without a window: a first argument that is such a command, or one that
// begins with "--", unless -p or -pt is among the arguments (the options of
// a print command may come first).
[[nodiscard]] bool IsScriptCommand(const QStringList& arguments);

// Whether the command (the first argument) paints sheets, and so needs a
// QGuiApplication rather than a QCoreApplication.
[[nodiscard]] bool ScriptCommandPaints(const QString& command);

// Says on standard error what was wrong with the arguments, then the
// usage; returns the exit status of a usage error.
[[nodiscard]] int ReportUsageError(const QString& message);
