#pragma once

#include "settings/SheetLayout.h"

#include <QString>
#include <QStringList>

#include <optional>

// The layout a command for scripts or a print from the command line paints,
// taken in this one place: the --layout file's when one was given (the
// profile's layout is then neither read nor written), else the profile's.
// The file's logo is written to a temporary folder that lives as long as
// the run, as the painter loads logos by path. A file that cannot be read
// has been named, with the reason, through the message path: nothing.
[[nodiscard]] std::optional<SheetLayout> RunLayout(const QString& layoutFile);

// Whether the arguments give --layout, so nothing need be read from the
// profile's layout while they are parsed.
[[nodiscard]] bool GivesLayoutFile(const QStringList& arguments);

// The refusal of --layout - beside a label file from standard input; empty when fine.
[[nodiscard]] QString StandardInputClash(const QString& layoutFile, const QStringList& files);
