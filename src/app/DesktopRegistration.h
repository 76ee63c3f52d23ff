#pragma once

#include <QString>

// Makes Etikor known to the desktop for the current user (-Register) and
// takes it away again (-Unregister): a desktop entry, the document MIME type
// and the icon under DataHome(), the same files "cmake --install" puts under
// the prefix. Nothing outside the user's own data folder is touched, except
// the one profile file Unregister is given.
class CDesktopRegistration
{
public:
    // $XDG_DATA_HOME, or ~/.local/share when that is not set.
    [[nodiscard]] static QString DataHome();

    // Writes applications/etikor.desktop (started as executablePath),
    // mime/packages/etikor.xml and icons/hicolor/scalable/apps/etikor.svg,
    // replacing earlier copies. False when any of them could not be written.
    [[nodiscard]] static bool Register(const QString& executablePath);

    // Removes those three files and the profile file at profilePath. A file
    // that is not there counts as removed; folders are left alone. False when
    // something could not be removed.
    [[nodiscard]] static bool Unregister(const QString& profilePath);
};
