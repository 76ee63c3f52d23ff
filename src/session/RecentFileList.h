#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The most recently used files, newest first, kept in the profile section
// "Recent File List" as the strings File1 (newest) to File4. It works on the
// store CSettingsAccessor gives at the time of each call.
//
// The list lives in memory from Load() on, and every change writes all of
// it back: what another instance stored in between is overwritten.
class CRecentFileList
{
public:
    static constexpr int kMaxEntries = 4;
    static inline const QString kSection = QStringLiteral("Recent File List");
    // The greyed menu item that stands in for an empty list.
    [[nodiscard]] static QString Placeholder() { return QCoreApplication::translate("CRecentFileList", "最近的文件"); }

    // Replaces the list with the stored one; empty or absent values are skipped.
    void Load();

    // Puts the file first (absolute and cleaned; an empty path is ignored),
    // dropping the entry it had, and stores the list.
    void Add(const QString& path);

    // Drops one entry and stores the list; an index out of range does nothing.
    void Remove(int index);

    [[nodiscard]] const QStringList& Entries() const { return m_entries; }
    [[nodiscard]] bool IsEmpty() const { return m_entries.isEmpty(); }

    // The entry as its menu item shows it: "&1 " and then the file name when
    // the file is in the current directory, otherwise the full path. Long
    // paths are not shortened: menus on Linux widen to fit. An "&" in the
    // path is doubled so it is not taken as a mnemonic. Empty when out of range.
    [[nodiscard]] QString MenuText(int index) const;

private:
    void Save() const;

    QStringList m_entries;
};
