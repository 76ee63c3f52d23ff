#pragma once

#include <QByteArray>
#include <QString>

// Which code page label files are decoded from: what Windows calls the
// thread's ANSI code page. In order: the --codepage of this run, the profile
// value "LabelCodePage" in "Settings", the character set of the user's
// locale. A UTF-8 (or plain C/POSIX) locale with nothing set means UTF-8,
// falling back to GB18030 for a file that is not valid UTF-8: label files
// brought from Chinese Windows are GBK, and reading them as UTF-8 would print
// blank labels.
struct CodePageChoice
{
    QByteArray name;
    bool fallBackToGb18030 = false;
};

class CAnsiCodePage
{
public:
    static inline const QString kSection = QStringLiteral("Settings");
    static inline const QString kKey = QStringLiteral("LabelCodePage");
    static inline const QByteArray kFallback = QByteArrayLiteral("GB18030");

    // For this run only; an empty name clears it.
    static void SetOverride(const QByteArray& name);

    [[nodiscard]] static CodePageChoice Current();

    // Whether a decoder exists for the name (GBK, GB18030, Big5, Shift_JIS, UTF-8, ...).
    [[nodiscard]] static bool IsKnown(const QByteArray& name);

    // The character set of the user's locale as the C library names it.
    [[nodiscard]] static QByteArray LocaleCodeset();
};
