#pragma once

#include <QString>

// The help printed by --help, and below a usage error: the ways to start
// the program, then each row of CommandLineOptions() with its description.
[[nodiscard]] QString CommandLineUsage();
