#pragma once

#include "sheets/StockSheet.h"

#include <QList>
#include <QString>

// What one sheet file gave: its sheets, and what was wrong with it. A file
// that cannot be read at all gives no sheets; a bad entry in a good file is
// left out alone. Either way the library names the file once.
struct SheetFileResult
{
    QList<StockSheet> sheets;
    QString problem; // the first thing wrong; empty when all was read
    int skipped = 0; // entries left out

    [[nodiscard]] bool Clean() const { return problem.isEmpty(); }
    // Records a problem, keeping the first one.
    void Note(const QString& what)
    {
        if (problem.isEmpty())
            problem = what;
    }
};
