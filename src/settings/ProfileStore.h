#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;
class QTemporaryDir;

// The per-user profile: byte, integer and string values per section and key,
// kept in an INI file through QSettings.
//
// Reads are served from a cache, since the view reads four values for every
// label it paints and a stat() costs microseconds here. The file's identity
// (inode, size, times) is looked at again when any store of this process has
// put the file on disk, and otherwise when a read comes more than
// kRecheckIntervalNs after the last look: a save made by another running
// instance is seen within a millisecond. When it changed, the cache goes.
// A value stored with another type than the reader expects counts as absent.
class CProfileStore
{
public:
    static inline const QString kOrganisation = QStringLiteral("应用程序向导生成的本地应用程序");
    static inline const QString kApplication = QStringLiteral("Etikor");

    static constexpr qint64 kRecheckIntervalNs = 1000000;

    explicit CProfileStore(const QString& filePath);
    ~CProfileStore();

    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    // The user's own profile file: $XDG_CONFIG_HOME (or ~/.config), then
    // organisation/application.conf, where QSettings keeps it on Linux.
    [[nodiscard]] static QString UserProfilePath();

    [[nodiscard]] QString FilePath() const { return m_filePath; }

    // The stored bytes; empty when the key is absent or not a byte value.
    [[nodiscard]] QByteArray GetProfileBinary(const QString& section, const QString& key) const;
    [[nodiscard]] int GetProfileInt(const QString& section, const QString& key, int defaultValue) const;
    [[nodiscard]] QString GetProfileString(const QString& section, const QString& key,
                                           const QString& defaultValue = QString()) const;

    void WriteProfileBinary(const QString& section, const QString& key, const QByteArray& bytes);
    void WriteProfileInt(const QString& section, const QString& key, int value);
    void WriteProfileString(const QString& section, const QString& key, const QString& text);
    void RemoveSection(const QString& section);
    void RemoveKey(const QString& section, const QString& key);
    // The keys of the section that hold a value, in no particular order.
    [[nodiscard]] QStringList Keys(const QString& section) const;

    // Writes pending changes to disk (atomically, through a temporary file).
    // False when the profile file does not hold them afterwards: it could
    // not be read or written, or it is nothing QSettings can use safely (the
    // changes then live only in this run).
    bool Flush();

private:
    struct FileIdentity
    {
        quint64 device = 0, inode = 0, size = 0;
        qint64 mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool exists = false;
        bool operator==(const FileIdentity&) const = default;
    };

    [[nodiscard]] FileIdentity StatFile() const;
    void RefreshIfChangedOnDisk() const;
    void SyncToDisk() const;
    void TakeSnapshot() const;
    [[nodiscard]] QVariant Value(const QString& section, const QString& key) const;
    void Store(const QString& section, const QString& key, const QVariant& value);

    QString m_filePath;
    QByteArray m_encodedPath;
    std::unique_ptr<QSettings> m_settings; // writes go here
    bool m_usable = true;                  // m_settings works on the profile file itself
    mutable bool m_unsaved = false;        // written here, not yet in the profile file
    // Reads come from a private copy of the file, taken when the file changes.
    mutable std::unique_ptr<QTemporaryDir> m_snapshotDir;
    mutable std::unique_ptr<QSettings> m_snapshot;
    mutable QString m_snapshotPath;
    mutable quint64 m_snapshotCount = 0;
    mutable QSet<QString> m_removedSections; // removed here, not yet re-read from disk
    mutable QHash<std::pair<QString, QString>, QVariant> m_cache;
    mutable FileIdentity m_seen;
    mutable qint64 m_lastCheckNs = 0;
    mutable quint64 m_seenGeneration = 0;
};
