#pragma once

#include <QString>
#include <QStringList>

// Where the library looks for sheets, in the order it reads them.
struct SheetSources
{
    // Folders of gLabels templates (*.xml, with their paper-sizes.xml).
    QStringList glabelsFolders;
    // Etikor's own sheet files.
    QStringList etikorFiles;
    // More folders of either kind of file: *.xml read as gLabels templates,
    // *.sheets as Etikor's own.
    QStringList extraFolders;
    // The sheets the user saved in the profile.
    bool userSheets = true;

    static constexpr QStringView kEtikorSuffix = u".sheets";

    // The system's gLabels folders that exist, Etikor's own file, and the
    // folders of ETIKOR_SHEETS_PATH (separated by ':').
    [[nodiscard]] static SheetSources Default();

    // Etikor's shipped sheet file: under ../share/etikor/sheets next to the
    // program, else in the source tree the program was built from.
    [[nodiscard]] static QString ShippedFile();
};
