/*
 * Checks how a barcode settings record is loaded from a profile section, saved to it, and judged
 * to be shown or not. The load tests write raw values through the store and compare the record
 * from LoadBarcodeSettings with an expected one, so defaults and rejected values are covered along
 * with good ones. The round trip goes the other way: it saves a record, loads it again, then reads
 * the words and the record from a copy of the file on disk. Load and save take no store; they use
 * the one bound through CSettingsAccessor, so a test that binds another must restore the first.
 */
#include "TempProfile.h"
#include "TestFiles.h"

#include "settings/BarcodeSettings.h"
#include "settings/LabelRect.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <bit>
#include <limits>
#include <memory>

// Lets the record travel in a QVariant, which the test table columns and QFETCH depend on. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(BarcodeSettings)

class TestBarcodeSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyProfileDefaults();
    void storedValues_data();
    void storedValues();
    void shown_data();
    void shown();
    void saveLoadRoundTrip_data();
    void saveLoadRoundTrip();

private:
    // Replaced for every test and data row, so a key stored by one row is absent in the next and
    // reads as its default.
    std::unique_ptr<CTempProfile> m_profile;
};

namespace {

// The tests write raw values here, so it has to match the section LoadBarcodeSettings reads.
const QString kSection = QStringLiteral("SettingsDlg");

// Builds the stored form of a rectangle independently of LabelRect, eight bytes for each number,
// so four numbers give 32 bytes. The byte order is fixed whatever the host: 1.5 has the bits
// 3FF8000000000000 and becomes 00 00 00 00 00 00 F8 3F.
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

// Written with the store's own typed calls, as the program or a hand edit leaves them.
void WriteRaw(CProfileStore& store, const QString& key, const QVariant& value)
{
    // The type held by the variant picks the store call: QVariant("qr") holds a QString,
    // QVariant(0) an int, and a QByteArray goes in as binary.
    switch (value.typeId()) {
    case QMetaType::QString:
        store.WriteProfileString(kSection, key, value.toString());
        break;
    case QMetaType::Int:
        store.WriteProfileInt(kSection, key, value.toInt());
        break;
    case QMetaType::QByteArray:
        store.WriteProfileBinary(kSection, key, value.toByteArray());
        break;
    default:
        // QFAIL records the failure but returns only from this helper, which is why the caller
        // wraps the call in CHECKED.
        QFAIL("unexpected value type in the test table");
    }
}

// Field by field, so a failure names the field; the rectangle bit for bit.
void CompareRecords(const BarcodeSettings& actual, const BarcodeSettings& expected)
{
    // The casts let QCOMPARE print differing enum values as numbers.
    QCOMPARE(int(actual.m_type), int(expected.m_type));
    QCOMPARE(int(actual.m_source), int(expected.m_source));
    QCOMPARE(int(actual.m_level), int(expected.m_level));
    QCOMPARE(actual.m_humanText, expected.m_humanText);
    // Comparing bytes tells -0.0 from 0.0, which are equal as doubles, and avoids the tolerance
    // QCOMPARE applies to floating-point values. The hex text makes a mismatch readable.
    QCOMPARE(actual.m_rect.ToBytes().toHex(' '), expected.m_rect.ToBytes().toHex(' '));
}

// The three overloads are told apart by enum type. Each returns a default record with a single
// field changed, which is what one stored key should produce.
BarcodeSettings With(BarcodeType type)
{
    BarcodeSettings s;
    s.m_type = type;
    return s;
}

BarcodeSettings With(BarcodeSource source)
{
    BarcodeSettings s;
    s.m_source = source;
    return s;
}

BarcodeSettings With(BarcodeLevel level)
{
    BarcodeSettings s;
    s.m_level = level;
    return s;
}

} // namespace

void TestBarcodeSettings::init() { m_profile = std::make_unique<CTempProfile>(); }

void TestBarcodeSettings::cleanup() { m_profile.reset(); }

void TestBarcodeSettings::emptyProfileDefaults()
{
    const BarcodeSettings s = LoadBarcodeSettings();
    QCOMPARE(int(s.m_type), int(BarcodeType::None));
    // Four doubles of positive zero, so the default rectangle has no width.
    QCOMPARE(s.m_rect.ToBytes(), QByteArray(32, '\0'));
    QCOMPARE(int(s.m_source), int(BarcodeSource::Label));
    QCOMPARE(int(s.m_level), int(BarcodeLevel::M));
    QVERIFY(s.m_humanText);
    // Hidden on two counts: there is no kind, and the width is zero.
    QVERIFY(!s.Shown());
}

// One key stored at a time: it lands in its own field, every other field
// keeps its default.
void TestBarcodeSettings::storedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<BarcodeSettings>("expected");

    const QString type = BarcodeKeys::kType;
    QTest::newRow("type code128") << type << QVariant("code128") << With(BarcodeType::Code128);
    QTest::newRow("type ean13") << type << QVariant("ean13") << With(BarcodeType::Ean13);
    QTest::newRow("type ean8") << type << QVariant("ean8") << With(BarcodeType::Ean8);
    QTest::newRow("type upca") << type << QVariant("upca") << With(BarcodeType::UpcA);
    QTest::newRow("type qr") << type << QVariant("qr") << With(BarcodeType::Qr);
    QTest::newRow("type datamatrix") << type << QVariant("datamatrix") << With(BarcodeType::DataMatrix);
    // Words are matched without regard to case.
    QTest::newRow("type QR") << type << QVariant("QR") << With(BarcodeType::Qr);
    // Blanks and tabs around the word are ignored; the "code 128" row below shows that a blank
    // inside it is not.
    QTest::newRow("type blanks, mixed case") << type << QVariant(" \tDataMatrix  ") << With(BarcodeType::DataMatrix);
    // A word that is not recognised leaves the kind at None instead of failing the load.
    QTest::newRow("type aztec") << type << QVariant("aztec") << BarcodeSettings{};
    QTest::newRow("type empty") << type << QVariant("") << BarcodeSettings{};
    QTest::newRow("type qr2") << type << QVariant("qr2") << BarcodeSettings{};
    QTest::newRow("type code 128") << type << QVariant("code 128") << BarcodeSettings{};

    const QString source = BarcodeKeys::kSource;
    QTest::newRow("source first") << source << QVariant("first") << With(BarcodeSource::First);
    QTest::newRow("source last") << source << QVariant("last") << With(BarcodeSource::Last);
    QTest::newRow("source LAST with blanks") << source << QVariant("  LAST\t") << With(BarcodeSource::Last);
    // Label is the default source, so this row expects the same record as the unknown word
    // "middle" does.
    QTest::newRow("source Label") << source << QVariant("Label") << BarcodeSettings{};
    QTest::newRow("source middle") << source << QVariant("middle") << BarcodeSettings{};
    QTest::newRow("source empty") << source << QVariant("") << BarcodeSettings{};

    const QString level = BarcodeKeys::kLevel;
    QTest::newRow("level L") << level << QVariant("L") << With(BarcodeLevel::L);
    QTest::newRow("level Q") << level << QVariant("Q") << With(BarcodeLevel::Q);
    QTest::newRow("level H") << level << QVariant("H") << With(BarcodeLevel::H);
    QTest::newRow("level M") << level << QVariant("M") << BarcodeSettings{};
    QTest::newRow("level h with blanks") << level << QVariant(" h ") << With(BarcodeLevel::H);
    // A word that is valid for the type key means nothing here, and the level stays at M.
    QTest::newRow("level qr") << level << QVariant("qr") << BarcodeSettings{};
    QTest::newRow("level empty") << level << QVariant("") << BarcodeSettings{};

    // Human text is on by default, so only a stored 0 makes a record that differs from the
    // default.
    BarcodeSettings noDigits;
    noDigits.m_humanText = false;
    QTest::newRow("human text 0") << BarcodeKeys::kHumanText << QVariant(0) << noDigits;
    QTest::newRow("human text 1") << BarcodeKeys::kHumanText << QVariant(1) << BarcodeSettings{};

    // Four different numbers, so that any two swapped fields would show up in the comparison.
    const QByteArray rect = LittleEndianDoubles({1.5, -2.25, 30.0, 12.75});
    BarcodeSettings withRect;
    withRect.m_rect = {1.5, -2.25, 30.0, 12.75};
    QTest::newRow("rect 32 bytes: x, y, width, height") << BarcodeKeys::kRect << QVariant(rect) << withRect;
    // The length has to be exactly 32 bytes. One byte less or more drops the whole rectangle, and
    // no partial values are taken over.
    QTest::newRow("rect 31 bytes") << BarcodeKeys::kRect << QVariant(rect.left(31)) << BarcodeSettings{};
    QTest::newRow("rect 33 bytes") << BarcodeKeys::kRect << QVariant(rect + '\x01') << BarcodeSettings{};
    QTest::newRow("rect 0 bytes") << BarcodeKeys::kRect << QVariant(QByteArray("")) << BarcodeSettings{};
}

void TestBarcodeSettings::storedValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(BarcodeSettings, expected);

    // Stops the test if the row could not be written; otherwise the load would be compared against
    // a profile without the key.
    CHECKED(WriteRaw(m_profile->Store(), key, stored));
    CompareRecords(LoadBarcodeSettings(), expected);
}

void TestBarcodeSettings::shown_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("rect");
    QTest::addColumn<bool>("shown");

    QTest::newRow("qr, width 20") << "qr" << LittleEndianDoubles({0, 0, 20, 20}) << true;
    // There is no minimum size: any width above zero will do.
    QTest::newRow("code128, tiny width") << "code128" << LittleEndianDoubles({5, 5, 0.01, 10}) << true;
    // A null string tells the test not to write the type key at all, unlike the next row, which
    // stores an unknown word.
    QTest::newRow("no kind stored, width 20") << QString() << LittleEndianDoubles({0, 0, 20, 20}) << false;
    QTest::newRow("unknown kind, width 20") << "aztec" << LittleEndianDoubles({0, 0, 20, 20}) << false;
    QTest::newRow("qr, width 0") << "qr" << LittleEndianDoubles({3, 3, 0, 20}) << false;
    // The sign matters: a width of -20 is not treated as a rectangle drawn from the other side.
    QTest::newRow("qr, negative width") << "qr" << LittleEndianDoubles({30, 3, -20, 20}) << false;
    // Comparisons with NaN are false, so a check for "width <= 0" would let this one through; the
    // width has to be tested as greater than zero.
    QTest::newRow("qr, NaN width") << "qr" << LittleEndianDoubles({0, 0, std::numeric_limits<double>::quiet_NaN(), 20})
                                   << false;
    // The short value is rejected on load, which leaves the default width of zero, and so the
    // barcode is hidden.
    QTest::newRow("qr, rect of 31 bytes") << "qr" << LittleEndianDoubles({0, 0, 20, 20}).left(31) << false;
}

void TestBarcodeSettings::shown()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, rect);
    QFETCH(bool, shown);

    // Tests for null rather than empty, because an empty string would still be a stored value.
    if (!type.isNull())
        m_profile->Store().WriteProfileString(kSection, BarcodeKeys::kType, type);
    m_profile->Store().WriteProfileBinary(kSection, BarcodeKeys::kRect, rect);
    QCOMPARE(LoadBarcodeSettings().Shown(), shown);
}

void TestBarcodeSettings::saveLoadRoundTrip_data()
{
    QTest::addColumn<BarcodeSettings>("record");
    QTest::addColumn<QString>("typeWord");
    QTest::addColumn<QString>("sourceWord");
    QTest::addColumn<QString>("levelWord");

    // Builds the record and, beside it, the words expected on disk. These are spelled out in each
    // row, so a wrong word used by both save and load is still noticed.
    const auto row = [](const char* name, BarcodeType type, BarcodeSource source, BarcodeLevel level, bool humanText,
                        LabelRect rect, const char* typeWord, const char* sourceWord, const char* levelWord) {
        BarcodeSettings s;
        s.m_type = type;
        s.m_source = source;
        s.m_level = level;
        s.m_humanText = humanText;
        s.m_rect = rect;
        QTest::newRow(name) << s << QString::fromLatin1(typeWord) << QString::fromLatin1(sourceWord)
                            << QString::fromLatin1(levelWord);
    };
    // Between them the rows write every word; the first rectangle holds
    // numbers a careless encoding changes (0.1, -0, the smallest denormal).
    row("datamatrix, last, H, no digits", BarcodeType::DataMatrix, BarcodeSource::Last, BarcodeLevel::H, false,
        {0.1, -0.0, std::numeric_limits<double>::denorm_min(), 1e300}, "datamatrix", "last", "H");
    row("code128, first, L", BarcodeType::Code128, BarcodeSource::First, BarcodeLevel::L, true, {2, 14, 60, 9},
        "code128", "first", "L");
    // Source, level and the digits flag are stored whatever the kind is: an ean13 record still has
    // to keep its level Q.
    row("ean13, label, Q, no digits", BarcodeType::Ean13, BarcodeSource::Label, BarcodeLevel::Q, false, {1, 2, 40, 15},
        "ean13", "label", "Q");
    row("ean8, last, M", BarcodeType::Ean8, BarcodeSource::Last, BarcodeLevel::M, true, {1, 2, 30, 15}, "ean8", "last",
        "M");
    row("upca, first, H", BarcodeType::UpcA, BarcodeSource::First, BarcodeLevel::H, true, {0, 0, 45, 20}, "upca",
        "first", "H");
    row("qr, label, L", BarcodeType::Qr, BarcodeSource::Label, BarcodeLevel::L, true, {55, 1, 20, 20}, "qr", "label",
        "L");
}

void TestBarcodeSettings::saveLoadRoundTrip()
{
    QFETCH(BarcodeSettings, record);
    QFETCH(QString, typeWord);
    QFETCH(QString, sourceWord);
    QFETCH(QString, levelWord);

    QVERIFY(SaveBarcodeSettings(record));
    // This load goes through the store that was just written, so it shows only that save and load
    // agree; the file itself is checked below.
    CHECKED(CompareRecords(LoadBarcodeSettings(), record));

    // The save put everything on disk: a store on a copy of the file has to
    // parse the bytes there (one on the same path would share Qt's in-memory
    // copy of the file).
    QTemporaryDir copyDir;
    const QString copyPath = copyDir.filePath(QStringLiteral("copy.conf"));
    QVERIFY(QFile::copy(m_profile->FilePath(), copyPath));
    CProfileStore copy(copyPath);
    // Loading accepts any case, so the exact spelling that was saved can only be seen by reading
    // the raw strings: lower case for type and source, a capital letter for the level.
    QCOMPARE(copy.GetProfileString(kSection, BarcodeKeys::kType), typeWord);
    QCOMPARE(copy.GetProfileString(kSection, BarcodeKeys::kSource), sourceWord);
    QCOMPARE(copy.GetProfileString(kSection, BarcodeKeys::kLevel), levelWord);
    // The fallback of -1 tells a missing key apart from a stored 0.
    QCOMPARE(copy.GetProfileInt(kSection, BarcodeKeys::kHumanText, -1), record.m_humanText ? 1 : 0);

    // LoadBarcodeSettings now reads from the copy. The record is taken by value and the first
    // store is bound again before comparing, since the copy is destroyed when this function ends.
    CSettingsAccessor::Bind(&copy);
    const BarcodeSettings fromDisk = LoadBarcodeSettings();
    CSettingsAccessor::Bind(&m_profile->Store());
    CompareRecords(fromDisk, record);
}

// Needs no display, as the main function it creates starts a core application only. The moc
// include below belongs to the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestBarcodeSettings)
#include "tst_barcodesettings.moc"
