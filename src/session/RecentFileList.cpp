/*
 * Holds a short list of file paths in memory and mirrors it to numbered strings in the profile.
 * Add and Remove change the list and then rewrite the whole section through Save. Load has to run
 * before the first Add, otherwise that save replaces the stored entries with the new one alone.
 */
#include "session/RecentFileList.h"

#include "core/Mnemonic.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// Two spellings of one file compare equal; case matters on Linux file systems.
QString Normalised(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

void CRecentFileList::Load()
{
    const CProfileStore& store = CSettingsAccessor::Store();
    m_entries.clear();
    for (int i = 0; i < kMaxEntries; ++i) {
        // Gaps close up: with only File1 and File3 stored, the entries get the indexes 0 and 1,
        // and the next save writes them as File1 and File2.
        const QString path = store.GetProfileString(kSection, EntryKey(i));
        if (!path.isEmpty())
            m_entries.append(path);
    }
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString added = Normalised(path);
    // Stored entries were loaded as they stand, so both sides are normalised for the comparison:
    // "/a/../b.txt" is dropped when "/b.txt" is added. Symbolic links are not resolved.
    m_entries.removeIf([&added](const QString& entry) { return Normalised(entry) == added; });
    m_entries.prepend(added);
    if (m_entries.size() > kMaxEntries)
        m_entries.resize(kMaxEntries);
    Save();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries.removeAt(index);
    Save();
}

QString CRecentFileList::MenuText(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    const QFileInfo file(m_entries.at(index));
    // Both directories are cleaned so that a different spelling does not hide a match.
    const bool inCurrentDir = QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(QDir::currentPath());
    const QString shown = inCurrentDir ? file.fileName() : m_entries.at(index);
    return u'&' + QString::number(index + 1) + u' ' + Mnemonic::Escaped(shown);
}

void CRecentFileList::Save() const
{
    CProfileStore& store = CSettingsAccessor::Store();
    // Removing first drops the values of entries that no longer exist.
    store.RemoveSection(kSection);
    for (int i = 0; i < m_entries.size(); ++i)
        store.WriteProfileString(kSection, EntryKey(i), m_entries.at(i));
    store.Flush();
}
