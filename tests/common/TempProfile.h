#pragma once

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A fresh, empty profile for one test: its own configuration folder
// (XDG_CONFIG_HOME, so child processes use it too) and a store bound as the
// process's settings. Destroyed, it unbinds and removes everything.
class CTempProfile
{
public:
    CTempProfile()
    {
        QVERIFY2(m_dir.isValid(), "cannot create a temporary profile folder");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        m_store = std::make_unique<CProfileStore>(FilePath());
        CSettingsAccessor::Bind(m_store.get());
    }

    ~CTempProfile() { CSettingsAccessor::Bind(nullptr); }

    CTempProfile(const CTempProfile&) = delete;
    CTempProfile& operator=(const CTempProfile&) = delete;

    [[nodiscard]] QString FilePath() const { return CProfileStore::UserProfilePath(); }
    [[nodiscard]] QString ConfigHome() const { return m_dir.path(); }
    [[nodiscard]] CProfileStore& Store() { return *m_store; }

    // Puts a regular file where the profile's folder goes, so no save can
    // reach the disk (this holds for root too). Returns the folder's path,
    // empty when the file could not be made.
    [[nodiscard]] QString BlockProfileFolder() const
    {
        const QString folder = QFileInfo(FilePath()).absolutePath();
        QDir().rmdir(folder); // only the folder: rmpath would take the empty configuration folder too
        QFile blocker(folder);
        if (!blocker.open(QIODevice::WriteOnly))
            return {};
        return folder;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CProfileStore> m_store;
};
