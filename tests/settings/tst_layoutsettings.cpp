/*
 * Checks that LayoutSettings survives the trip into a profile file and back, and what the reader
 * does with missing, wrongly sized or wrongly typed values. LoadLayoutSettings and
 * SaveLayoutSettings take no store argument: they work on whichever store was last passed to
 * CSettingsAccessor::Bind, so a test that binds another store has to bind the profile's own again.
 * Tests write raw bytes or INI text and load a record, or save a record and inspect the file.
 * Comparisons go down to bits where rounding, signed zero or NaN could hide a change.
 */
#include "TempProfile.h"
#include "TestFiles.h"

#include "settings/LabelRect.h"
#include "settings/LayoutSettings.h"
#include "settings/LogFont.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>

// Lets both structs serve as column types in the data tables and be fetched from them with QFETCH.
Q_DECLARE_METATYPE(LayoutSettings)
Q_DECLARE_METATYPE(LabelRect)

class TestLayoutSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyProfileDefaults();
    void keysMapToFields();
    void floatSizes_data();
    void floatSizes();
    void logFontSizes_data();
    void logFontSizes();
    void logFontLayout();
    void rectSizes_data();
    void rectSizes();
    void saveLoadRoundTrip_data();
    void saveLoadRoundTrip();
    void saveWritesAllKeys();
    void chosenSheetOnlyWhileChosen();
    void handEditedValues_data();
    void handEditedValues();
    void seesSaveByOtherStore();

private:
    // Replaced for each test function and each data row, so no row sees keys written by an earlier
    // one.
    std::unique_ptr<CTempProfile> m_profile;
};

namespace {

// Section and key names are spelt out here instead of being taken from the settings code, so
// renaming one there, which would orphan values in existing profiles, fails these tests.
const QString kSection = QStringLiteral("SettingsDlg");

// The key, field and default arrays run in parallel: index 2 is "m_idCx", LayoutSettings::m_idCx
// and 77 in turn. A new float has to be added at the same position in all three, because the loops
// use one index for them.
const char* const kFloatKeys[] = {"m_nOffx",   "m_nOffy",   "m_idCx",   "m_idCy",
                                  "m_idOffCx", "m_idOffCy", "m_pageCx", "m_pageCy"};
constexpr float LayoutSettings::*kFloatFields[] = {
    &LayoutSettings::m_nOffx,   &LayoutSettings::m_nOffy,   &LayoutSettings::m_idCx,   &LayoutSettings::m_idCy,
    &LayoutSettings::m_idOffCx, &LayoutSettings::m_idOffCy, &LayoutSettings::m_pageCx, &LayoutSettings::m_pageCy};
constexpr float kFloatDefaults[] = {0, 0, 77, 25, 2, 1, 157, 215};

// Parallel to kRectFields in the same way, index for index.
const char* const kRectKeys[] = {"ImageRect", "TitleRect", "ContextRect"};
constexpr LabelRect LayoutSettings::*kRectFields[] = {&LayoutSettings::m_imageRect, &LayoutSettings::m_titleRect,
                                                      &LayoutSettings::m_contextRect};

// The bit pattern as hex text, 1.0f giving "3f800000". QCOMPARE on floating-point values is
// approximate and takes -0.0 for 0.0; comparing patterns is exact and also tells one NaN payload
// from another.
QByteArray Bits(float value) { return QByteArray::number(std::bit_cast<std::uint32_t>(value), 16); }
QByteArray Bits(double value) { return QByteArray::number(std::bit_cast<quint64>(value), 16); }

// Builds the stored form of a 32-bit value independently of the host's byte order: 0x41480000
// becomes 00 00 48 41.
QByteArray LittleEndian32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Eight bytes per value, in the order given, so four values make the 32 bytes of a stored
// rectangle.
QByteArray LittleEndianDoubles(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (double value : values) {
        QByteArray one(8, '\0');
        qToLittleEndian(std::bit_cast<quint64>(value), one.data());
        bytes += one;
    }
    return bytes;
}

// Byte i holds i + 1. At the sizes used here, up to 100, no byte is zero and no two are alike, so
// a zero in a result can't have come from the input and a shifted byte shows up.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i + 1);
    return bytes;
}

// The record as read from a copy of the profile file: the copy's own store
// has to parse the bytes on disk (one on the same path would share Qt's
// in-memory copy of the file).
void LoadFromDiskCopy(CTempProfile& profile, LayoutSettings& settings)
{
    // Declared before the store, so it is destroyed after it: the directory is removed only once
    // the store on the copied file is gone.
    QTemporaryDir copyDir;
    const QString copyPath = copyDir.filePath(QStringLiteral("copy.conf"));
    // A failure returns from this helper alone, before anything is rebound, and leaves settings as
    // the caller passed it.
    QVERIFY(QFile::copy(profile.FilePath(), copyPath));
    CProfileStore copy(copyPath);
    CSettingsAccessor::Bind(&copy);
    settings = LoadLayoutSettings();
    // The local store is about to be destroyed, so the profile's own store has to be bound again
    // before returning; later loads and saves in the test depend on it.
    CSettingsAccessor::Bind(&profile.Store());
}

// Floats and rectangles are compared by bit pattern, the font by its 92-byte image, as spaced hex
// so that a failure shows which byte differs. The chosen sheet is not part of this comparison;
// chosenSheetOnlyWhileChosen looks at it field by field.
void CompareRecords(const LayoutSettings& actual, const LayoutSettings& expected)
{
    for (size_t i = 0; i < std::size(kFloatFields); ++i)
        QCOMPARE(Bits(actual.*kFloatFields[i]), Bits(expected.*kFloatFields[i]));
    QCOMPARE(actual.m_fontColor, expected.m_fontColor);
    QCOMPARE(actual.m_logfont.ToBytes().toHex(' '), expected.m_logfont.ToBytes().toHex(' '));
    QCOMPARE(actual.m_strIDImg, expected.m_strIDImg);
    // QString's equality does not tell null from empty, so a title saved as QString() matches
    // whether it is loaded as null or as "".
    QCOMPARE(actual.m_strIDTitle, expected.m_strIDTitle);
    QCOMPARE(actual.m_strIDTitle.isEmpty(), expected.m_strIDTitle.isEmpty());
    for (const auto field : kRectFields) {
        const LabelRect& a = actual.*field;
        const LabelRect& e = expected.*field;
        QCOMPARE(Bits(a.x), Bits(e.x));
        QCOMPARE(Bits(a.y), Bits(e.y));
        QCOMPARE(Bits(a.width), Bits(e.width));
        QCOMPARE(Bits(a.height), Bits(e.height));
    }
}

} // namespace

// Qt Test calls this before each test function, and before each row of those with a data table, so
// a test starts from an empty profile.
void TestLayoutSettings::init() { m_profile = std::make_unique<CTempProfile>(); }

void TestLayoutSettings::cleanup() { m_profile.reset(); }

// Nothing has been written, so each value here is the reader's fallback. Three of the four
// settings types fall back to zero or empty at least once, but the label and page sizes and the
// title do not.
void TestLayoutSettings::emptyProfileDefaults()
{
    const LayoutSettings s = LoadLayoutSettings();
    QCOMPARE(s.m_nOffx, 0.0f);
    QCOMPARE(s.m_nOffy, 0.0f);
    QCOMPARE(s.m_idCx, 77.0f);
    QCOMPARE(s.m_idCy, 25.0f);
    QCOMPARE(s.m_idOffCx, 2.0f);
    QCOMPARE(s.m_idOffCy, 1.0f);
    QCOMPARE(s.m_pageCx, 157.0f);
    QCOMPARE(s.m_pageCy, 215.0f);
    QCOMPARE(s.m_fontColor, 0u);
    // 92 is the size of the Windows structure: five 32-bit numbers (20), eight single bytes (8)
    // and a face name of 32 UTF-16 units (64).
    QCOMPARE(s.m_logfont.ToBytes(), QByteArray(92, '\0'));
    QVERIFY(s.m_strIDImg.isEmpty());
    QCOMPARE(s.m_strIDTitle, QStringLiteral("k71 张"));
    for (const auto field : kRectFields)
        QCOMPARE(s.*field, LabelRect{});
}

// Every key, spelt out here, lands in its own field and nowhere else.
void TestLayoutSettings::keysMapToFields()
{
    CProfileStore& store = m_profile->Store();
    // Values run from 10.5 to 17.5, one per key, so two swapped keys would show. Halves are exact
    // in a float, and none of these equals a default.
    for (size_t i = 0; i < std::size(kFloatKeys); ++i)
        store.WriteProfileBinary(kSection, QLatin1String(kFloatKeys[i]),
                                 LittleEndian32(std::bit_cast<std::uint32_t>(float(i) + 10.5f)));
    store.WriteProfileInt(kSection, QStringLiteral("m_fontColor"), 0x123456);
    QByteArray font(92, '\0');
    font[0] = char(0xEC); // lfHeight -20
    // The upper bytes of a negative number are all ones: EC FF FF FF read little-endian is
    // 0xFFFFFFEC, which is -20 as a signed value.
    font[1] = font[2] = font[3] = char(0xFF);
    store.WriteProfileBinary(kSection, QStringLiteral("m_logfont"), font);
    store.WriteProfileString(kSection, QStringLiteral("m_strIDImg"), QStringLiteral("/img.png"));
    store.WriteProfileString(kSection, QStringLiteral("m_strIDTitle"), QStringLiteral("Title"));
    for (size_t i = 0; i < std::size(kRectKeys); ++i) {
        // Base is 10, 20, then 30, so the rectangles hold 11 to 14, 21 to 24 and 31 to 34. No
        // number repeats, which exposes swapped rectangles as well as swapped members.
        const double base = 10.0 * double(i + 1);
        store.WriteProfileBinary(kSection, QLatin1String(kRectKeys[i]),
                                 LittleEndianDoubles({base + 1, base + 2, base + 3, base + 4}));
    }

    const LayoutSettings s = LoadLayoutSettings();
    for (size_t i = 0; i < std::size(kFloatFields); ++i)
        QCOMPARE(s.*kFloatFields[i], float(i) + 10.5f);
    QCOMPARE(s.m_fontColor, 0x123456u);
    QCOMPARE(s.m_logfont.lfHeight, -20);
    QCOMPARE(s.m_strIDImg, QStringLiteral("/img.png"));
    QCOMPARE(s.m_strIDTitle, QStringLiteral("Title"));
    for (size_t i = 0; i < std::size(kRectFields); ++i) {
        const double base = 10.0 * double(i + 1);
        QCOMPARE(s.*kRectFields[i], (LabelRect{base + 1, base + 2, base + 3, base + 4}));
    }
}

// Only a value of exactly 4 bytes is taken. Shorter and longer ones are neither padded nor cut but
// leave the default in place.
void TestLayoutSettings::floatSizes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("used"); // whether the value replaces the default

    // The explicit length is needed because the bytes begin with NUL, where a plain C string would
    // end. 0x41480000 is 1.5625 * 8 = 12.5.
    const QByteArray twelveAndAHalf("\x00\x00\x48\x41", 4); // 12.5f, little-endian
    QTest::newRow("4 bytes") << twelveAndAHalf << true;
    // The same 12.5, stored as 0x4029000000000000. It is refused for its size, not converted to
    // float.
    QTest::newRow("8 bytes: a double") << QByteArray("\x00\x00\x00\x00\x00\x00\x29\x40", 8) << false;
    QTest::newRow("5 bytes") << twelveAndAHalf + '\0' << false;
    QTest::newRow("3 bytes") << twelveAndAHalf.left(3) << false;
    QTest::newRow("2 bytes") << twelveAndAHalf.left(2) << false;
    QTest::newRow("0 bytes") << QByteArray("") << false;
}

void TestLayoutSettings::floatSizes()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, used);

    for (const char* key : kFloatKeys)
        m_profile->Store().WriteProfileBinary(kSection, QLatin1String(key), stored);

    const LayoutSettings s = LoadLayoutSettings();
    for (size_t i = 0; i < std::size(kFloatFields); ++i) {
        QCOMPARE(s.*kFloatFields[i], used ? 12.5f : kFloatDefaults[i]);
        // The fallback -1 differs from all the table's defaults, so getting it back proves that
        // ReadLayoutFloat uses the default in the setting it is given.
        QCOMPARE(ReadLayoutFloat(FloatSetting{QLatin1String(kFloatKeys[i]), -1.0f}), used ? 12.5f : -1.0f);
    }
}

// Unlike floats and rectangles, a font may be stored short: the bytes present are used and the
// remainder is zero. One byte more than 92 and the whole value is ignored, not truncated.
void TestLayoutSettings::logFontSizes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expected");

    // 60 stored bytes plus 32 zeros make the full 92. The cut falls inside the face name, which
    // starts at byte 28.
    QTest::newRow("60 bytes: the rest stays zero") << Pattern(60) << Pattern(60) + QByteArray(32, '\0');
    QTest::newRow("92 bytes") << Pattern(92) << Pattern(92);
    QTest::newRow("93 bytes: none used") << Pattern(93) << QByteArray(92, '\0');
    QTest::newRow("100 bytes: none used") << Pattern(100) << QByteArray(92, '\0');
    QTest::newRow("0 bytes") << QByteArray("") << QByteArray(92, '\0');
}

void TestLayoutSettings::logFontSizes()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);

    m_profile->Store().WriteProfileBinary(kSection, QStringLiteral("m_logfont"), stored);
    QCOMPARE(LoadLayoutSettings().m_logfont.ToBytes().toHex(' '), expected.toHex(' '));
}

// The fields sit at the offsets of the Windows structure, little-endian, both ways.
void TestLayoutSettings::logFontLayout()
{
    QByteArray image(92, '\0');
    // Writes straight into image at a byte offset. The five numbers fill bytes 0 to 19, the
    // single-byte fields 20 to 27 and the face name 28 to 91.
    auto put32 = [&image](int offset, std::int32_t value) { qToLittleEndian(value, image.data() + offset); };
    put32(0, -16);  // lfHeight
    put32(4, 7);    // lfWidth
    put32(8, 900);  // lfEscapement
    put32(12, 450); // lfOrientation
    put32(16, 700); // lfWeight
    // The cast is needed where char is signed: 134 would not fit, and narrowing inside braces does
    // not compile.
    const char flags[] = {1, 1, 1, char(134), 3, 2, 5, 0x31};
    image.replace(20, 8, flags, 8); // lfItalic .. lfPitchAndFamily
    const QString face = QStringLiteral("宋体 Bold");
    // Two bytes per UTF-16 unit. The seven units of this name fill bytes 28 to 41; the zeros left
    // behind them terminate it.
    for (qsizetype i = 0; i < face.size(); ++i)
        qToLittleEndian(face.at(i).unicode(), image.data() + 28 + 2 * i);

    m_profile->Store().WriteProfileBinary(kSection, QStringLiteral("m_logfont"), image);
    const LOGFONTW read = ReadLogFont();
    QCOMPARE(read.lfHeight, -16);
    QCOMPARE(read.lfWidth, 7);
    QCOMPARE(read.lfEscapement, 900);
    QCOMPARE(read.lfOrientation, 450);
    QCOMPARE(read.lfWeight, 700);
    QCOMPARE(read.lfItalic, 1);
    QCOMPARE(read.lfUnderline, 1);
    QCOMPARE(read.lfStrikeOut, 1);
    QCOMPARE(read.lfCharSet, 134);
    QCOMPARE(read.lfOutPrecision, 3);
    QCOMPARE(read.lfClipPrecision, 2);
    QCOMPARE(read.lfQuality, 5);
    QCOMPARE(read.lfPitchAndFamily, 0x31);
    QCOMPARE(read.FaceName(), face);

    // The other direction: a structure filled field by field has to give the same 92 bytes,
    // including zeros after the face name, which only the default construction and SetFaceName can
    // have put there.
    LOGFONTW built;
    built.lfHeight = -16;
    built.lfWidth = 7;
    built.lfEscapement = 900;
    built.lfOrientation = 450;
    built.lfWeight = 700;
    built.lfItalic = built.lfUnderline = built.lfStrikeOut = 1;
    built.lfCharSet = 134;
    built.lfOutPrecision = 3;
    built.lfClipPrecision = 2;
    built.lfQuality = 5;
    built.lfPitchAndFamily = 0x31;
    built.SetFaceName(face);
    QCOMPARE(built.ToBytes().toHex(' '), image.toHex(' '));

    // A face name too long for the field keeps 31 units and its terminating NUL.
    const QString longName(40, u'x');
    built.SetFaceName(longName);
    QCOMPARE(built.FaceName(), longName.left(31));
    // Unit 31, the last of 32, starts at byte 28 + 2 * 31 = 90.
    QCOMPARE(built.ToBytes().mid(28 + 62, 2), QByteArray(2, '\0'));
}

// A rectangle is taken whole or not at all: only 32 bytes count. With 16 bytes, x and y would be
// readable, yet the result is still the empty rectangle and not a half-filled one.
void TestLayoutSettings::rectSizes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<LabelRect>("expected");

    const QByteArray rect = LittleEndianDoubles({1.5, -2.25, 30.0, 12.75});
    QTest::newRow("32 bytes: x, y, width, height") << rect << LabelRect{1.5, -2.25, 30.0, 12.75};
    QTest::newRow("16 bytes: no rectangle") << rect.left(16) << LabelRect{};
    QTest::newRow("31 bytes") << rect.left(31) << LabelRect{};
    QTest::newRow("40 bytes") << rect + LittleEndianDoubles({5.0}) << LabelRect{};
    QTest::newRow("0 bytes") << QByteArray("") << LabelRect{};
}

void TestLayoutSettings::rectSizes()
{
    QFETCH(QByteArray, stored);
    QFETCH(LabelRect, expected);

    // All three keys get the same bytes, so each field has to apply the size rule by itself.
    for (const char* key : kRectKeys)
        m_profile->Store().WriteProfileBinary(kSection, QLatin1String(key), stored);
    const LayoutSettings s = LoadLayoutSettings();
    for (const auto field : kRectFields) {
        const LabelRect& r = s.*field;
        QCOMPARE(r.x, expected.x);
        QCOMPARE(r.y, expected.y);
        QCOMPARE(r.width, expected.width);
        QCOMPARE(r.height, expected.height);
    }
}

void TestLayoutSettings::saveLoadRoundTrip_data()
{
    QTest::addColumn<LayoutSettings>("record");

    LayoutSettings extremes;
    extremes.m_nOffx = 0.1f;
    // Equal to the default 0 under ordinary comparison; only the sign bit shows whether it was
    // really stored and read.
    extremes.m_nOffy = -0.0f;
    extremes.m_idCx = std::numeric_limits<float>::denorm_min();
    extremes.m_idCy = 1e30f;
    extremes.m_idOffCx = std::bit_cast<float>(0x7FC12345u); // NaN with a payload
    extremes.m_idOffCy = std::bit_cast<float>(0xFFC54321u); // negative NaN with a payload
    extremes.m_pageCx = -std::numeric_limits<float>::infinity();
    extremes.m_pageCy = std::numeric_limits<float>::max();
    extremes.m_fontColor = 0x00FFFFFF;
    extremes.m_logfont.lfHeight = -12;
    extremes.m_logfont.lfWeight = 400;
    extremes.m_logfont.lfCharSet = 134;
    extremes.m_logfont.SetFaceName(QStringLiteral("微软雅黑"));
    extremes.m_strIDImg = QStringLiteral("/home/用户/图片/标签.png");
    extremes.m_strIDTitle = QString(); // saved empty, so no longer the default
    extremes.m_imageRect = {0.1, -0.0, std::numeric_limits<double>::denorm_min(), 1e300};
    extremes.m_titleRect = {std::bit_cast<double>(0x7FF8000000012345ull), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::max(), -1e-300};
    extremes.m_contextRect = {5, 6, 70, 20};
    QTest::newRow("extremes numbers, empty title") << extremes;

    // Values whose bytes are the INI file's own syntax: NUL, line ends,
    // quotes, backslash, ';', '=', ',', ')', '#', '[' and 0xFF.
    LayoutSettings syntax;
    // Stored low byte first, so read the constants backwards: 0x0A0D225C is written as 5C 22 0D
    // 0A, a backslash, a quote, CR and LF. m_idCy becomes three line feeds and '[', which
    // unescaped would look like the start of a section.
    syntax.m_nOffx = std::bit_cast<float>(0x0A0D225Cu);
    syntax.m_nOffy = std::bit_cast<float>(0x293D3B00u);
    syntax.m_idCx = std::bit_cast<float>(0x2C20FF23u);
    syntax.m_idCy = std::bit_cast<float>(0x5B0A0A0Au);
    // All 32 bits set is -1 as a signed int; it has to come back as the same unsigned colour.
    syntax.m_fontColor = 0xFFFFFFFFu;
    syntax.m_logfont.SetFaceName(QStringLiteral("a=b; \"c\"\\d,\n"));
    syntax.m_strIDImg = QStringLiteral("C:\\标签\\图 1, 2.png");
    // Spaces at both ends are part of the title. An INI reader drops them unless the value is
    // quoted, so this text also tests the quoting.
    syntax.m_strIDTitle = QStringLiteral("  k71 张, \"x\"; y=z \\ @ ");
    syntax.m_imageRect = {std::bit_cast<double>(0x0A0D225C293D3B00ull), std::bit_cast<double>(0x00000000000A0D0Aull), 1,
                          2};
    QTest::newRow("bytes and text shaped like INI syntax") << syntax;
}

void TestLayoutSettings::saveLoadRoundTrip()
{
    QFETCH(LayoutSettings, record);

    // Saved once and read twice. The first load goes through the store that did the saving and
    // could be answered from memory; the second parses a copy of the file, which shows that the
    // bytes on disk are right too.
    SaveLayoutSettings(record);
    CHECKED(CompareRecords(LoadLayoutSettings(), record));
    LayoutSettings fromDisk;
    CHECKED(LoadFromDiskCopy(*m_profile, fromDisk));
    CompareRecords(fromDisk, record);
}

void TestLayoutSettings::saveWritesAllKeys()
{
    // Only the colour is changed from its default, so the key list below shows that values equal
    // to their defaults are written as well.
    LayoutSettings unchanged;
    unchanged.m_fontColor = 0x00FFFFFF;
    SaveLayoutSettings(unchanged);

    // Nothing is left to a later flush: the file is complete right after the save.
    const QList<QByteArray> lines = ReadFile(m_profile->FilePath()).split('\n');
    QByteArray section;
    QList<QByteArray> keys;
    // Collects the names before '=' but only under the [SettingsDlg] header; a key that ended up
    // in another section would be missing from the list.
    for (const QByteArray& line : lines) {
        if (line.startsWith('['))
            section = line;
        else if (section == "[SettingsDlg]" && line.contains('='))
            keys.append(line.left(line.indexOf('=')));
    }
    // The order of keys in the file is not being tested. Sorting is by byte value, so capitals
    // precede the names starting with 'm', and the expected list has to follow that order.
    std::sort(keys.begin(), keys.end());
    const QList<QByteArray> expected = {"ContextRect", "ImageRect", "TitleRect", "m_fontColor", "m_idCx",
                                        "m_idCy",      "m_idOffCx", "m_idOffCy", "m_logfont",   "m_nOffx",
                                        "m_nOffy",     "m_pageCx",  "m_pageCy",  "m_strIDImg",  "m_strIDTitle"};
    QCOMPARE(keys, expected);
    // The colour is stored as plain decimal: 0x00FFFFFF is 16777215. The title stands unquoted in
    // UTF-8, where the three escaped bytes are its last character.
    QVERIFY(lines.contains("m_fontColor=16777215"));
    QVERIFY(lines.contains("m_strIDTitle=k71 \xe5\xbc\xa0"));
}

// The chosen sheet's keys are stored with it and removed without it, so a
// profile that never chose one keeps exactly its old keys.
void TestLayoutSettings::chosenSheetOnlyWhileChosen()
{
    LayoutSettings chosen;
    chosen.m_sheet = ChosenSheet{QStringLiteral("Testwerk TW-21"), 1.5f, 63.5f, 38.1f};
    QVERIFY(SaveLayoutSettings(chosen));
    LayoutSettings read;
    // Read from a copy of the file, so the sheet is known to have reached the disk and not just
    // the store's memory.
    LoadFromDiskCopy(*m_profile, read);
    QCOMPARE(read.m_sheet.name, chosen.m_sheet.name);
    QCOMPARE(read.m_sheet.cornerRadius, 1.5f);
    QCOMPARE(read.m_sheet.labelWidth, 63.5f);
    QCOMPARE(read.m_sheet.labelHeight, 38.1f);

    // Saving a record without a sheet over one that has it must delete the four keys; merely not
    // writing them would leave the old sheet to be loaded again.
    QVERIFY(SaveLayoutSettings(LayoutSettings{}));
    const QByteArray file = ReadFile(m_profile->FilePath());
    for (const QString& key :
         {LayoutKeys::kSheetName, LayoutKeys::kSheetRadius, LayoutKeys::kSheetLabelCx, LayoutKeys::kSheetLabelCy})
        QVERIFY2(!file.contains(key.toUtf8() + '='), qPrintable(key));
    LoadFromDiskCopy(*m_profile, read);
    QVERIFY(!read.m_sheet.IsSet());
    // The size has to be gone along with the name: an unset sheet carries no leftover dimensions.
    QCOMPARE(read.m_sheet.labelWidth, 0.0f);
}

// Hand edits: a value of another type than the reader expects counts as absent.
void TestLayoutSettings::handEditedValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    const QString title = QStringLiteral("k71 张");
    const QVariant noFont = QByteArray(92, '\0').toHex();
    const QVariant noRect = QByteArray(32, '\0').toHex();
    // The doubled backslashes put the escapes themselves into the file, in the notation Qt's INI
    // format uses for byte arrays. They decode to 00 00 9C 42, that is 0x429C0000 or 78, one off
    // the default of 77.
    QTest::newRow("float as bytes") << QByteArray("m_idCx=@ByteArray(\\0\\0\\x9c\\x42)") << "m_idCx" << QVariant(78.0f);
    QTest::newRow("float as text") << QByteArray("m_idCx=78") << "m_idCx" << QVariant(77.0f);
    QTest::newRow("colour as decimal") << QByteArray("m_fontColor=16777215") << "m_fontColor" << QVariant(0xFFFFFFu);
    QTest::newRow("colour -1") << QByteArray("m_fontColor=-1") << "m_fontColor" << QVariant(0xFFFFFFFFu);
    QTest::newRow("colour as word") << QByteArray("m_fontColor=abc") << "m_fontColor" << QVariant(0u);
    QTest::newRow("colour as bytes") << QByteArray("m_fontColor=@ByteArray(1)") << "m_fontColor" << QVariant(0u);
    QTest::newRow("title as text") << QByteArray("m_strIDTitle=Hand") << "m_strIDTitle"
                                   << QVariant(QStringLiteral("Hand"));
    // An empty value is still text and so replaces the default title. The next row has the wrong
    // type and gets the default back.
    QTest::newRow("title empty") << QByteArray("m_strIDTitle=") << "m_strIDTitle" << QVariant(QString(""));
    QTest::newRow("title as bytes") << QByteArray("m_strIDTitle=@ByteArray(x)") << "m_strIDTitle" << QVariant(title);
    QTest::newRow("image path as bytes") << QByteArray("m_strIDImg=@ByteArray(/a.png)") << "m_strIDImg"
                                         << QVariant(QString(""));
    QTest::newRow("font as text") << QByteArray("m_logfont=Arial") << "m_logfont" << noFont;
    QTest::newRow("rectangle as text") << QByteArray("ImageRect=1, 2, 3, 4") << "ImageRect" << noRect;
}

void TestLayoutSettings::handEditedValues()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    // The file is replaced from outside the store, and the load that follows has to return what
    // the new file says.
    CHECKED(ReplaceFile(m_profile->FilePath(), "[SettingsDlg]\n" + line + '\n'));
    const LayoutSettings s = LoadLayoutSettings();

    // Stays invalid, and so fails the comparison, if a row names a field without a branch below. A
    // new field in the table needs a branch here.
    QVariant actual;
    if (field == QLatin1String("m_idCx"))
        actual = s.m_idCx;
    else if (field == QLatin1String("m_fontColor"))
        actual = uint(s.m_fontColor);
    else if (field == QLatin1String("m_strIDTitle"))
        actual = s.m_strIDTitle;
    else if (field == QLatin1String("m_strIDImg"))
        actual = s.m_strIDImg;
    else if (field == QLatin1String("m_logfont"))
        actual = s.m_logfont.ToBytes().toHex();
    else if (field == QLatin1String("ImageRect"))
        actual = s.m_imageRect.ToBytes().toHex();
    QCOMPARE(actual, expected);
}

// Another instance saving the whole layout is seen by the next load here,
// although this store had read (and cached) every key before.
void TestLayoutSettings::seesSaveByOtherStore()
{
    CProfileStore& mine = m_profile->Store();
    // This load is what makes the test meaningful: it has the store read the keys while the
    // profile is still empty, so stale values would be the defaults.
    CHECKED(CompareRecords(LoadLayoutSettings(), LayoutSettings{}));

    LayoutSettings theirs;
    theirs.m_idCx = 80.0f;
    theirs.m_fontColor = 0xFF;
    theirs.m_strIDTitle = QStringLiteral("other");
    theirs.m_titleRect = {1, 2, 3, 4};
    {
        // A second store on the same path stands in for the other instance. It is bound just for
        // the save, and the first one is bound again before the block ends and destroys it.
        CProfileStore other(m_profile->FilePath());
        CSettingsAccessor::Bind(&other);
        SaveLayoutSettings(theirs);
        CSettingsAccessor::Bind(&mine);
    }
    CompareRecords(LoadLayoutSettings(), theirs);
}

// Runs with a core application only, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLayoutSettings)
#include "tst_layoutsettings.moc"
