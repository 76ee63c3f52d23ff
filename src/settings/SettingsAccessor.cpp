/*
 * Picks the profile the layout settings are read from and reads raw bytes out of it as a float or
 * a block. Both readers ask Store on each call, so a new binding takes effect at the next read.
 */
#include "settings/SettingsAccessor.h"

#include "settings/ProfileStore.h"

#include <climits>
#include <cstring>
#include <memory>

namespace {

// Not owned; it must outlive its binding, as Store hands out a reference to it.
CProfileStore* g_boundStore = nullptr;

} // namespace

void CSettingsAccessor::Bind(CProfileStore* store) { g_boundStore = store; }

CProfileStore& CSettingsAccessor::Store()
{
    if (g_boundStore)
        return *g_boundStore;
    // Built by the first unbound call and then kept, so unbinding later returns to the same
    // object.
    static const std::unique_ptr<CProfileStore> userStore =
        std::make_unique<CProfileStore>(CProfileStore::UserProfilePath());
    return *userStore;
}

float ReadProfileFloat(const QString& key, float defaultValue)
{
    const QByteArray bytes = CSettingsAccessor::Store().GetProfileBinary(CSettingsAccessor::kSection, key);
    if (bytes.size() != qsizetype(sizeof(float)))
        return defaultValue;
    float value;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

int ReadProfileBlock(const QString& key, void* buffer, int maxSize)
{
    const QByteArray bytes = CSettingsAccessor::Store().GetProfileBinary(CSettingsAccessor::kSection, key);
    // A profile value of 2 GiB or more cannot be told by an int; treat it as absent.
    if (bytes.size() > INT_MAX)
        return 0;
    const int size = int(bytes.size());
    if (size > maxSize)
        return -size;
    if (size > 0)
        std::memcpy(buffer, bytes.constData(), size_t(size));
    return size;
}
