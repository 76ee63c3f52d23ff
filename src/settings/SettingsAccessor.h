#pragma once

#include <QString>

class CProfileStore;

// The process-wide way into the layout settings: which profile they live in
// and the section "SettingsDlg". It is bound once at start-up (tests bind
// their own temporary profile); unbound, it opens the user's own profile on
// first use.
class CSettingsAccessor
{
public:
    static inline const QString kSection = QStringLiteral("SettingsDlg");

    // The caller keeps ownership; nullptr goes back to the user's own profile.
    static void Bind(CProfileStore* store);
    [[nodiscard]] static CProfileStore& Store();
};

// The stored 4-byte float of the key, or defaultValue when the key is absent
// or holds any other number of bytes.
[[nodiscard]] float ReadProfileFloat(const QString& key, float defaultValue);

// Copies the stored bytes of the key into buffer when they fit in maxSize
// (leaving the rest of buffer alone) and returns their count; returns the
// negated count, copying nothing, when they do not fit; 0 when absent.
[[nodiscard]] int ReadProfileBlock(const QString& key, void* buffer, int maxSize);
