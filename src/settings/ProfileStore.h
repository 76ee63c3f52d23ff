#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The per-user profile: byte, integer and string values per section and key,
// kept in an INI file through QSettings.
//
// Every read sees what is on disk now, including a save made by another
// running instance, yet costs one stat() and a hash lookup: values are
// cached and the cache is dropped whenever the file's identity (inode, size,
// times) changes. A value stored with another type than the reader expects
// counts as absent.
class CProfileStore
{
public:
    static inline const QString kOrganisation = QStringLiteral("应用程序向导生成的本地应用程序");
    static inline const QString kApplication = QStringLiteral("Etikor");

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

    // Writes pending changes to disk (atomically, through a temporary file).
    void Flush();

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
    [[nodiscard]] QVariant Value(const QString& section, const QString& key) const;
    void Store(const QString& section, const QString& key, const QVariant& value);

    QString m_filePath;
    QByteArray m_encodedPath;
    std::unique_ptr<QSettings> m_settings;
    mutable QHash<std::pair<QString, QString>, QVariant> m_cache;
    mutable FileIdentity m_seen;
};
