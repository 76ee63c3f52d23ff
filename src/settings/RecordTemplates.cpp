/*
 * Loads and saves the record templates as text and integer values in one section of the shared
 * profile store. Both directions use the same keys, so a key added to one function has to be added
 * to the other.
 */
#include "settings/RecordTemplates.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

RecordTemplates LoadRecordTemplates()
{
    const CProfileStore& store = CSettingsAccessor::Store();
    const QString& section = CSettingsAccessor::kSection;
    RecordTemplates t;
    t.text = store.GetProfileString(section, RecordKeys::kText, QString());
    t.title = store.GetProfileString(section, RecordKeys::kTitle, QString());
    t.barcode = store.GetProfileString(section, RecordKeys::kBarcode, QString());
    t.serialStart = store.GetProfileInt(section, RecordKeys::kSerialStart, 1);
    t.serialStep = store.GetProfileInt(section, RecordKeys::kSerialStep, 1);
    t.dateFormat = store.GetProfileString(section, RecordKeys::kDateFormat, RecordKeys::kDateFormatDefault);
    // The default passed above covers only an absent key; one stored with empty text comes back
    // empty and is replaced here.
    if (t.dateFormat.isEmpty())
        t.dateFormat = RecordKeys::kDateFormatDefault;
    return t;
}

void SaveRecordTemplates(const RecordTemplates& t)
{
    CProfileStore& store = CSettingsAccessor::Store();
    const QString& section = CSettingsAccessor::kSection;
    // These writes show in later reads at once, but nothing here calls Flush, so the caller gets
    // no word on whether the file took them.
    store.WriteProfileString(section, RecordKeys::kText, t.text);
    store.WriteProfileString(section, RecordKeys::kTitle, t.title);
    store.WriteProfileString(section, RecordKeys::kBarcode, t.barcode);
    store.WriteProfileInt(section, RecordKeys::kSerialStart, int(t.serialStart));
    store.WriteProfileInt(section, RecordKeys::kSerialStep, int(t.serialStep));
    store.WriteProfileString(section, RecordKeys::kDateFormat, t.dateFormat);
}
