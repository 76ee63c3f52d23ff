#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

// The commands for scripts, which need no display:
//   etikor --labels [--codepage NAME] FILE...   every label as a JSON string per line
//   etikor --grid [--codepage NAME] FILE...     the page grid as one JSON object
// The files are imported into one document, in order. Returns the exit
// status, or nothing when the arguments name no such command.
[[nodiscard]] std::optional<int> RunScriptCommand(const QStringList& arguments, std::FILE* out);

// The command-line summary printed by --help.
[[nodiscard]] QString CommandLineUsage();
