#pragma once

#include "sheets/SheetFileResult.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Paper sizes by their id ("A4", "US-Letter"), as gLabels' paper-sizes.xml
// names them for its templates' size= attribute.
struct PaperSize
{
    QString name;
    double width = 0;
    double height = 0;
};
using PaperSizes = QHash<QString, PaperSize>;

// Reads the label templates of gLabels (its XML files, as in Debian's
// glabels-data) with Qt Core alone. Sizes may be in pt, mm, cm, in or bare
// points. A template with missing or bad numbers is left out and counted;
// XML that does not parse leaves the whole file out. A template naming
// another by equiv= comes back with equivalentOf set and no geometry: the
// library gives it the other's once every file is read.
namespace GlabelsReader {

enum class FileKind { Templates, PaperSizes, Ignored };

// Which kind of gLabels file the XML is, from its root element; categories
// and vendors are Ignored. Nothing for what is no gLabels file at all.
[[nodiscard]] std::optional<FileKind> Kind(const QByteArray& xml);

// The sizes of a paper-sizes file added to papers; false, with problem set,
// when the file is bad (nothing is added then).
bool ReadPaperSizes(const QByteArray& xml, PaperSizes& papers, QString& problem);

// A4 and US Letter, for folders without a paper-sizes file.
[[nodiscard]] PaperSizes BuiltInPaperSizes();

[[nodiscard]] SheetFileResult ReadTemplates(const QByteArray& xml, const PaperSizes& papers, const QString& source);

} // namespace GlabelsReader
