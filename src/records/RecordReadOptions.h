#pragma once

#include <QByteArray>

// The choices a table is read with; the window's dialog changes them and
// reads the file again.
struct RecordReadOptions
{
    char separator = 0;  // ',', ';' or '\t'; 0: guessed from the first lines
    bool header = true;  // the first row names the columns
    QByteArray codePage; // empty: as label files are decoded (CAnsiCodePage, --codepage)
};
