/*
 * Loads and saves the choices for opening a data table through the shared profile store. Both
 * directions use one table of separator words, so what is saved can be read back, and loading
 * begins with a default choice that only recognised values change.
 */
#include "records/RecordsOpenSettings.h"

#include "labels/AnsiCodePage.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <array>
#include <utility>

namespace {

const QString& Section() { return RecordsOpenKeys::kSection; }

// The character 0 means the separator is to be guessed.
constexpr std::array<std::pair<char, const char*>, 4> kSeparators{
    {{0, "auto"}, {',', "comma"}, {';', "semicolon"}, {'\t', "tab"}}};

} // namespace

RecordsOpenChoice LoadRecordsOpenChoice()
{
    const CProfileStore& store = CSettingsAccessor::Store();
    RecordsOpenChoice choice;
    const QString separator = store.GetProfileString(Section(), RecordsOpenKeys::kSeparator, QString()).trimmed();
    // Without a match the default separator stays, so an absent key or an unknown word does no
    // harm.
    for (const auto& [character, word] : kSeparators) {
        if (separator.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            choice.read.separator = character;
    }
    // Any number but 0 means a header row.
    choice.read.header = store.GetProfileInt(Section(), RecordsOpenKeys::kHeader, 1) != 0;
    const QString codePage = store.GetProfileString(Section(), RecordsOpenKeys::kCodePage, QString()).trimmed();
    if (codePage.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        choice.read.codePage = QByteArrayLiteral("UTF-8");
    else if (codePage.compare(QLatin1String(CAnsiCodePage::kFallback), Qt::CaseInsensitive) == 0)
        choice.read.codePage = CAnsiCodePage::kFallback;
    choice.quantityColumn = store.GetProfileString(Section(), RecordsOpenKeys::kQuantityColumn, QString());
    return choice;
}

bool SaveRecordsOpenChoice(const RecordsOpenChoice& choice)
{
    CProfileStore& store = CSettingsAccessor::Store();
    // A separator that is not in the table is saved as auto and so is guessed at the next load.
    QString separator = QStringLiteral("auto");
    for (const auto& [character, word] : kSeparators) {
        if (character == choice.read.separator)
            separator = QLatin1String(word);
    }
    store.WriteProfileString(Section(), RecordsOpenKeys::kSeparator, separator);
    store.WriteProfileInt(Section(), RecordsOpenKeys::kHeader, choice.read.header ? 1 : 0);
    // An empty code page is written as auto, which loading matches with neither known name and so
    // leaves at the default.
    store.WriteProfileString(Section(), RecordsOpenKeys::kCodePage,
                             choice.read.codePage.isEmpty() ? QStringLiteral("auto")
                                                            : QString::fromLatin1(choice.read.codePage));
    store.WriteProfileString(Section(), RecordsOpenKeys::kQuantityColumn, choice.quantityColumn);
    return store.Flush();
}
