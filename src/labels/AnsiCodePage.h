#pragma once

#include <QByteArray>
#include <QString>

// Which code page label files are decoded from: what Windows calls the
// thread's ANSI code page. In order: the --codepage of this run, the profile
// value "LabelCodePage" in "Settings", the character set of the user's
// locale. A UTF-8 (or plain C/POSIX) locale with nothing set means UTF-8,
// falling back to the code page of Chinese Windows (936: GBK with the euro
// sign at 0x80, GB18030's four-byte sequences understood) for a file that
// holds more malformed UTF-8 sequences than well-formed multi-byte ones:
// label files brought from Chinese Windows are GBK, while a UTF-8 file with
// a stray byte or a cut last character is still UTF-8.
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
    static inline const QByteArray kFallback = QByteArrayLiteral("CP936");

    // For this run only; an empty name clears it.
    static void SetOverride(const QByteArray& name);

    [[nodiscard]] static CodePageChoice Current();

    // Whether a decoder exists for the name (GBK, GB18030, Big5, Shift_JIS,
    // UTF-8, ...) and it can carry a label file: one where comma, quote, CR
    // and LF are single bytes, so not UTF-16 or UTF-32.
    [[nodiscard]] static bool IsKnown(const QByteArray& name);
    // Whether the name is a known encoding that cannot carry a label file.
    [[nodiscard]] static bool IsWideUnicode(const QByteArray& name);

    // The character set of the user's locale as the C library names it.
    [[nodiscard]] static QByteArray LocaleCodeset();
};
