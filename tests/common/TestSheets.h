#pragma once

#include "sheets/SheetLibrary.h"

#include <QFile>
#include <QString>
#include <QtTest>

// A few stock sheets in Etikor's own sheet file, under a maker no system
// database has, so a lookup finds these whatever else is installed:
// TW-21 (3×7, rounded corners, alias TW21A), TW-24 (70×37, 3×8), TW-OFF
// (70×37, its third column beginning off the paper: unusable), TW-WIDE (a fit whose label
// is stored wider than sold), TW-T1 (70×37 on paper of its own, 1×4) and
// TW-LTR (US Letter, 3×10).
namespace TestSheets {

inline const QByteArray kFile =
    "Testwerk | TW-21 | Adressetiketten | A4 | 63.5×38.1 | 3×7 | 7.25,15.15 | 66,38.1 | 1.5 | TW21A\n"
    "Testwerk | TW-24 | Versand | A4 | 70×37 | 3×8 | 0,0.5 | 70,37 | 0\n"
    "Testwerk | TW-OFF | Zu breit | A4 | 70×37 | 3×8 | 0,0.5 | 110,37 | 0\n"
    "Testwerk | TW-WIDE | Breiter Rand | A4 | 60×37 | 2×8 | 10,0.5 | 62,37 | 2\n"
    "Testwerk | TW-T1 | Kleiner Bogen | 100×150 | 70×37 | 1×4 | 15,1 | 70,37 | 0\n"
    "Testwerk | TW-LTR | Letter | Letter | 66.675×25.4 | 3×10 | 4.7625,12.7 | 69.85,25.4 | 1.5875\n";

// Writes the file into the folder (as ETIKOR_SHEETS_PATH or an extra folder reads it).
inline void Write(const QString& folder)
{
    QFile file(folder + QStringLiteral("/testwerk.sheets"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(kFile), kFile.size());
}

// The library of these sheets alone (and the profile's own, when asked).
inline void Load(CSheetLibrary& library, const QString& folder, bool userSheets = false)
{
    SheetSources sources;
    sources.extraFolders = {folder};
    sources.userSheets = userSheets;
    library.Load(sources);
}

} // namespace TestSheets
