#include "settings/ProfileStore.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <climits>
#include <ctime>

#include <sys/stat.h>

namespace {

// Bumped whenever a store of this process puts the file on disk, so every
// other store looks at the file at its next read.
std::atomic<quint64> g_flushGeneration{0};

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// QSettings opens its file for reading as it is made, and waits: a FIFO in
// the profile's place hangs it. It saves through a symbolic link by putting
// a new file in place of the link's target: a link to a device would have
// the device replaced. Only an absent path, a regular file or a directory
// (which it fails to open at once, and never replaces) is safe to hand it.
bool SafeForQSettings(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

} // namespace

CProfileStore::CProfileStore(const QString& filePath) : m_filePath(filePath), m_encodedPath(QFile::encodeName(filePath))
{
    // A profile QSettings cannot read safely is left alone: the run goes on
    // from defaults, and what it saves stays in a private file.
    QString settingsPath = filePath;
    if (!SafeForQSettings(m_encodedPath)) {
        m_snapshotDir = std::make_unique<QTemporaryDir>();
        settingsPath = m_snapshotDir->filePath(QStringLiteral("unusable-profile.conf"));
        m_usable = false;
    }
    m_settings = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
    // Only this file counts: no organisation-wide or system-wide fallbacks.
    m_settings->setFallbacksEnabled(false);
    m_seen = StatFile();
    TakeSnapshot();
}

CProfileStore::~CProfileStore() { Flush(); }

QString CProfileStore::UserProfilePath()
{
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return configHome + u'/' + kOrganisation + u'/' + kApplication + QStringLiteral(".conf");
}

CProfileStore::FileIdentity CProfileStore::StatFile() const
{
    struct stat st
    {
    };
    if (::stat(m_encodedPath.constData(), &st) != 0)
        return {};
    FileIdentity id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = quint64(st.st_size);
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    id.ctimeSec = st.st_ctim.tv_sec;
    id.ctimeNsec = st.st_ctim.tv_nsec;
    return id;
}

void CProfileStore::RefreshIfChangedOnDisk() const
{
    const quint64 generation = g_flushGeneration.load(std::memory_order_relaxed);
    const qint64 now = MonotonicNs();
    if (generation == m_seenGeneration && now - m_lastCheckNs < kRecheckIntervalNs)
        return;
    m_seenGeneration = generation;
    m_lastCheckNs = now;
    if (StatFile() == m_seen)
        return;
    // Someone (another instance, a hand edit, our own Flush) changed the
    // file: write out what is pending here, then read the file again.
    SyncToDisk();
    m_seen = StatFile();
    m_cache.clear();
    m_removedSections.clear();
    TakeSnapshot();
}

// QSettings keeps one parsed copy of a file per path, shared by the whole
// process, and reads the file again only when its size or its modification
// time in milliseconds differ from what it saw last. A replacement of the
// same size within the same millisecond (another instance saving one float,
// say) would go unseen for good. So reads come from a copy of the file under
// a name no QSettings has seen before, parsed afresh.
// Whether the file took the changes is seen by its being replaced: QSettings
// keeps reporting a failed write even after later ones succeed.
void CProfileStore::SyncToDisk() const
{
    const FileIdentity before = StatFile();
    m_settings->sync();
    if (m_unsaved && m_usable && StatFile() != before)
        m_unsaved = false;
}

void CProfileStore::TakeSnapshot() const
{
    m_snapshot.reset();
    if (!m_snapshotPath.isEmpty()) {
        QFile::remove(m_snapshotPath);
        m_snapshotPath.clear();
    }
    if (!m_seen.exists)
        return;
    if (!m_snapshotDir)
        m_snapshotDir = std::make_unique<QTemporaryDir>();
    const QString path = m_snapshotDir->filePath(QString::number(++m_snapshotCount) + QStringLiteral(".conf"));
    // Without a copy, reads fall back to m_settings. Only a regular file is
    // copied: the copy of a FIFO would wait for a writer.
    struct stat st
    {
    };
    if (::stat(m_encodedPath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (!m_snapshotDir->isValid() || !QFile::copy(m_filePath, path))
        return;
    m_snapshotPath = path;
    m_snapshot = std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_snapshot->setFallbacksEnabled(false);
}

QVariant CProfileStore::Value(const QString& section, const QString& key) const
{
    RefreshIfChangedOnDisk();
    const std::pair<QString, QString> cacheKey(section, key);
    const auto it = m_cache.constFind(cacheKey);
    if (it != m_cache.constEnd())
        return *it;
    QVariant value;
    if (!m_removedSections.contains(section))
        value = (m_snapshot ? *m_snapshot : *m_settings).value(section + u'/' + key);
    m_cache.insert(cacheKey, value);
    return value;
}

QByteArray CProfileStore::GetProfileBinary(const QString& section, const QString& key) const
{
    const QVariant value = Value(section, key);
    if (value.typeId() != QMetaType::QByteArray)
        return {};
    return value.toByteArray();
}

int CProfileStore::GetProfileInt(const QString& section, const QString& key, int defaultValue) const
{
    const QVariant value = Value(section, key);
    qlonglong number = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        // The INI file keeps integers as decimal text.
        number = value.toString().trimmed().toLongLong(&ok, 10);
        break;
    default:
        return defaultValue;
    }
    // A 32-bit value, signed or unsigned (a colour is unsigned).
    if (!ok || number < qlonglong(INT_MIN) || number > qlonglong(UINT_MAX))
        return defaultValue;
    return int(quint32(quint64(number)));
}

QString CProfileStore::GetProfileString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant value = Value(section, key);
    if (value.typeId() != QMetaType::QString)
        return defaultValue;
    return value.toString();
}

void CProfileStore::Store(const QString& section, const QString& key, const QVariant& value)
{
    RefreshIfChangedOnDisk();
    m_settings->setValue(section + u'/' + key, value);
    m_unsaved = true;
    m_cache.insert(std::pair<QString, QString>(section, key), value);
}

void CProfileStore::WriteProfileBinary(const QString& section, const QString& key, const QByteArray& bytes)
{
    Store(section, key, QVariant(bytes));
}

void CProfileStore::WriteProfileInt(const QString& section, const QString& key, int value)
{
    // Stored the way the INI file reads it back, so the cache and the disk agree.
    Store(section, key, QVariant(QString::number(value)));
}

void CProfileStore::WriteProfileString(const QString& section, const QString& key, const QString& text)
{
    Store(section, key, QVariant(text));
}

void CProfileStore::RemoveSection(const QString& section)
{
    RefreshIfChangedOnDisk();
    m_settings->remove(section);
    m_unsaved = true;
    // Only this section's entries go: the others may hold writes not yet on
    // disk, which reads (from the copy of the file) would otherwise lose.
    m_cache.removeIf([&section](const auto& entry) { return entry.key().first == section; });
    m_removedSections.insert(section);
}

void CProfileStore::RemoveKey(const QString& section, const QString& key)
{
    RefreshIfChangedOnDisk();
    m_settings->remove(section + u'/' + key);
    m_unsaved = true;
    // Absent from now on, though the copy read from still holds it.
    m_cache.insert(std::pair<QString, QString>(section, key), QVariant());
}

QStringList CProfileStore::Keys(const QString& section) const
{
    RefreshIfChangedOnDisk();
    // Those on disk and those written here since; Value() knows which of
    // them were removed meanwhile.
    QSet<QString> candidates;
    const auto collect = [&](QSettings& settings) {
        settings.beginGroup(section);
        const QStringList keys = settings.childKeys();
        candidates.unite(QSet<QString>(keys.begin(), keys.end()));
        settings.endGroup();
    };
    if (m_snapshot && !m_removedSections.contains(section))
        collect(*m_snapshot);
    collect(*m_settings);
    QStringList keys;
    for (const QString& key : std::as_const(candidates)) {
        if (Value(section, key).isValid())
            keys.append(key);
    }
    return keys;
}

bool CProfileStore::Flush()
{
    // The file's identity changes when something was written, so the next
    // read takes a fresh copy of what is now on disk.
    SyncToDisk();
    g_flushGeneration.fetch_add(1, std::memory_order_relaxed);
    return !m_unsaved;
}
