#pragma once

#include "sheets/GlabelsReader.h"
#include "sheets/SheetFileResult.h"
#include "sheets/SheetQuery.h"
#include "sheets/SheetSources.h"
#include "sheets/StockSheet.h"

#include <QList>
#include <QString>
#include <QStringList>

// What --sheet "maker part" found: the sheet, or the names nearest to what
// was asked.
struct SheetLookup
{
    const StockSheet* sheet = nullptr;
    QStringList nearest;
};

// Every stock sheet Etikor knows, read from its sources. A file that cannot
// be read (too large, not XML, not UTF-8) is left out whole; a bad entry in
// a good file is left out alone. Either way the file is named once through
// Messages::Warning, and everything else still loads. Sheets that cannot
// be laid out stay in the list, unusable, with the reason.
class CSheetLibrary
{
public:
    // Larger files are refused unread: no label database comes near it.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kNearestCount = 5;

    // Replaces what was loaded with the sheets of the sources.
    void Load(const SheetSources& sources);

    [[nodiscard]] const QList<StockSheet>& Sheets() const { return m_sheets; }

    // Those the query and the filter keep, in the library's order.
    [[nodiscard]] QList<const StockSheet*> Search(const QString& text, const SheetFilter& filter = {}) const;

    // The sheet named "maker part", ignoring case and extra spaces, else
    // one with that alias; when several sources have it, the last read
    // wins, so a user's own file overrides the system's.
    [[nodiscard]] SheetLookup Find(const QString& makerAndPart) const;

    // Files named in a message during the last Load.
    [[nodiscard]] const QStringList& BadFiles() const { return m_badFiles; }

private:
    void LoadFolderOfGlabels(const QString& folder, bool withOwnFiles);
    void LoadGlabelsFile(const QString& path);
    void LoadEtikorFile(const QString& path);
    void LoadPaperSizes(const QStringList& folders);
    void Add(const QString& path, const SheetFileResult& result);
    void Report(const QString& path, const QString& problem, int skipped);
    [[nodiscard]] std::optional<QByteArray> ReadFile(const QString& path);
    void ResolveEquivalents();
    void MarkUnfittable();

    QList<StockSheet> m_sheets;
    PaperSizes m_papers;
    QStringList m_badFiles;
};
