#pragma once

#include "settings/SheetLayout.h"

#include <QByteArray>
#include <QString>

// A layout as a layout file carries it: the layout, and its logo as the
// image file's own bytes, so the file travels alone. The layout's logo path
// (m_strIDImg) is not kept in the file: whoever reads one places the logo
// where the painter can load it (LayoutLogo) and points the layout there.
struct LayoutFileContent
{
    SheetLayout layout;
    QByteArray logo;  // the image file's bytes; empty: no logo
    QString logoName; // its original file name, without a folder

    bool operator==(const LayoutFileContent& other) const;
};
