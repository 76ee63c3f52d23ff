/*
 * Exercises CProfileStore, a store of values by section and key over an INI file: typed reads,
 * writes that are visible before they are saved, and changes that others make to the file. A new
 * temporary profile is made before each test and dropped after it, so the tests share m_profile
 * but no stored values. The read tests plant known contents and check what each getter makes of
 * them, while the write tests also read a copy of the saved file through a second store. The later
 * tests change the file through another store or by plain file operations, or block the profile
 * folder so that saving fails.
 */
#include "TempProfile.h"
#include "TestFiles.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <climits>
#include <memory>
#include <vector>

class TestProfileStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds init and cleanup by their names and calls them around each test function, once
    // for every data row.
    void init();
    void cleanup();

    void getters_data();
    void getters();
    void writeThenRead_data();
    void writeThenRead();
    void readProfileBlock_data();
    void readProfileBlock();
    void seesOwnWriteBeforeFlush();
    void seesOtherStoreFlush();
    void seesFileChangedOnDisk_data();
    void seesFileChangedOnDisk();
    void flushSaysWhetherSaved();

private:
    // Held by pointer so that init can build a new profile and cleanup can destroy it for each
    // row; null between tests.
    std::unique_ptr<CTempProfile> m_profile;
};

namespace {

const QString kSection = QStringLiteral("SettingsDlg");
const QString kKey = QStringLiteral("k");
// No row here expects -7 as a stored number, so a result of -7 can only be the default.
constexpr int kIntDefault = -7;
const QString kStringDefault = QStringLiteral("dflt");

// Reads one key as int, text and bytes, because each getter judges the same stored value by its
// own rules: 42 gives an int and a text but no bytes, while @ByteArray(12) gives bytes only. On
// failure QCOMPARE returns from this helper, not from its caller.
void CheckGetters(const CProfileStore& store, int expectedInt, const QString& expectedString,
                  const QByteArray& expectedBinary)
{
    QCOMPARE(store.GetProfileInt(kSection, kKey, kIntDefault), expectedInt);
    QCOMPARE(store.GetProfileString(kSection, kKey, kStringDefault), expectedString);
    QCOMPARE(store.GetProfileBinary(kSection, kKey), expectedBinary);
}

} // namespace

void TestProfileStore::init() { m_profile = std::make_unique<CTempProfile>(); }

void TestProfileStore::cleanup() { m_profile.reset(); }

void TestProfileStore::getters_data()
{
    QTest::addColumn<QByteArray>("iniValue"); // the text after "k=", null: no such key
    QTest::addColumn<int>("expectedInt");
    QTest::addColumn<QString>("expectedString");
    QTest::addColumn<QByteArray>("expectedBinary");

    // A null QByteArray compares equal to an empty one, so this stands for a missing key as well
    // as for a value that is not bytes.
    const QByteArray none;
    QTest::newRow("absent") << QByteArray() << kIntDefault << kStringDefault << none;
    QTest::newRow("decimal") << QByteArray("42") << 42 << "42" << none;
    QTest::newRow("negative") << QByteArray("-1") << -1 << "-1" << none;
    QTest::newRow("INT_MIN") << QByteArray("-2147483648") << INT_MIN << "-2147483648" << none;
    // One below the smallest 32-bit int gives the default and does not wrap round to a positive
    // number; the text getter still returns the digits as written.
    QTest::newRow("below INT_MIN") << QByteArray("-2147483649") << kIntDefault << "-2147483649" << none;
    // 4294967295 is 2^32 - 1, whose 32 bits read as a signed int are -1. One more, in the next
    // row, needs a 33rd bit and gives the default.
    QTest::newRow("UINT_MAX wraps to -1") << QByteArray("4294967295") << -1 << "4294967295" << none;
    QTest::newRow("above UINT_MAX") << QByteArray("4294967296") << kIntDefault << "4294967296" << none;
    QTest::newRow("not a number") << QByteArray("abc") << kIntDefault << "abc" << none;
    QTest::newRow("hex is not decimal") << QByteArray("0x10") << kIntDefault << "0x10" << none;
    QTest::newRow("trailing junk") << QByteArray("12abc") << kIntDefault << "12abc" << none;
    // This array is empty but not null, so the file gets k= with nothing after it. The text then
    // exists and is empty, which keeps the string default out, while the int getter still falls
    // back.
    QTest::newRow("empty text exists") << QByteArray("") << kIntDefault << "" << none;
    // An unquoted comma separates list items in a QSettings file. The quotes keep this value one
    // string; the same text without them, two rows below, is a list and gives the string default.
    QTest::newRow("quoted text with comma") << QByteArray("\"a, b\"") << kIntDefault << "a, b" << none;
    // A leading @ introduces typed values such as @ByteArray(...) in QSettings files, so a text
    // that starts with one is written with two.
    QTest::newRow("escaped @") << QByteArray("@@x") << kIntDefault << "@x" << none;
    QTest::newRow("list is no string") << QByteArray("a, b") << kIntDefault << kStringDefault << none;
    QTest::newRow("bytes") << QByteArray("@ByteArray(12)") << kIntDefault << kStringDefault << QByteArray("12");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    QTest::newRow("escaped bytes") << QByteArray("@ByteArray(\\0\\xff=)") << kIntDefault << kStringDefault
                                   << QByteArray("\0\xff=", 3);
}

void TestProfileStore::getters()
{
    QFETCH(QByteArray, iniValue);
    QFETCH(int, expectedInt);
    QFETCH(QString, expectedString);
    QFETCH(QByteArray, expectedBinary);

    // The other key keeps the section in the file when k is left out, so the absent row tests a
    // missing key and not a missing section.
    QByteArray ini = "[SettingsDlg]\nother=1\n";
    if (!iniValue.isNull())
        ini += "k=" + iniValue + '\n';
    CHECKED(ReplaceFile(m_profile->FilePath(), ini));

    CheckGetters(m_profile->Store(), expectedInt, expectedString, expectedBinary);
}

// What a store hands back right after a write (from its cache) must be what
// the file gives back when it is read afresh.
void TestProfileStore::writeThenRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expectedInt");
    QTest::addColumn<QString>("expectedString");
    QTest::addColumn<QByteArray>("expectedBinary");
    QTest::addColumn<QByteArray>("iniLine"); // expected line in the file, if not empty

    const QByteArray none;
    QTest::newRow("int") << "int" << QVariant(12) << 12 << "12" << none << QByteArray("k=12");
    // The file must hold the signed text -5 and not 4294967291, the same 32 bits written as an
    // unsigned number.
    QTest::newRow("negative int as decimal text") << "int" << QVariant(-5) << -5 << "-5" << none << QByteArray("k=-5");
    // 0x00FFFFFF is 16777215, and it must be written in decimal: text such as 0x10 reads as the
    // default in the getters rows.
    QTest::newRow("colour white") << "int" << QVariant(0x00FFFFFF) << 0x00FFFFFF << "16777215" << none
                                  << QByteArray("k=16777215");
    QTest::newRow("numeric string") << "string" << QVariant(QStringLiteral("12")) << 12 << "12" << none << none;
    // The QString written here is null, yet it must be stored as an empty text: reading gives ""
    // and not the default dflt.
    QTest::newRow("empty string") << "string" << QVariant(QString()) << kIntDefault << "" << none << none;
    QTest::newRow("string with comma and quotes") << "string" << QVariant(QStringLiteral(" a, \"b\"; c=d \\ "))
                                                  << kIntDefault << " a, \"b\"; c=d \\ " << none << none;
    // The leading @ has to be escaped in the file, or this text would come back as the byte x.
    QTest::newRow("string that looks like bytes")
        << "string" << QVariant(QStringLiteral("@ByteArray(x)")) << kIntDefault << "@ByteArray(x)" << none << none;
    QTest::newRow("Chinese string") << "string" << QVariant(QStringLiteral("标签 张")) << kIntDefault
                                    << QStringLiteral("标签 张") << none << none;
    // These 13 bytes take in a zero, line breaks, a quote, the separators and comment sign of INI
    // files, the bracket that closes @ByteArray, a backslash and a byte above 127. The explicit
    // length is needed because the first byte is zero.
    const QByteArray awkward("\0\n\r\"=;,)\\\xff 12", 13);
    QTest::newRow("bytes needing escapes")
        << "binary" << QVariant(awkward) << kIntDefault << kStringDefault << awkward << none;
    // Bytes stay apart from text: 42 stored as bytes gives nothing to the int and string getters,
    // although both characters are digits.
    QTest::newRow("digits as bytes are no int")
        << "binary" << QVariant(QByteArray("42")) << kIntDefault << kStringDefault << QByteArray("42") << none;
}

void TestProfileStore::writeThenRead()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, value);
    QFETCH(int, expectedInt);
    QFETCH(QString, expectedString);
    QFETCH(QByteArray, expectedBinary);
    QFETCH(QByteArray, iniLine);

    CProfileStore& store = m_profile->Store();
    if (kind == QLatin1String("int"))
        store.WriteProfileInt(kSection, kKey, value.toInt());
    else if (kind == QLatin1String("string"))
        store.WriteProfileString(kSection, kKey, value.toString());
    else
        store.WriteProfileBinary(kSection, kKey, value.toByteArray());

    CHECKED(CheckGetters(store, expectedInt, expectedString, expectedBinary));

    // Needed before the file is looked at or copied, as a write may until then be held only in the
    // store.
    store.Flush();
    const QByteArray file = ReadFile(m_profile->FilePath());
    QVERIFY(file.startsWith("[SettingsDlg]\n"));
    // Whole lines are compared, so k=12 would not be satisfied by a line k=123.
    if (!iniLine.isEmpty())
        QVERIFY2(file.split('\n').contains(iniLine), file.constData());

    // A store on another path parses the bytes on disk; one on the same path
    // would share Qt's in-memory copy of the file.
    QTemporaryDir copyDir;
    const QString copyPath = copyDir.filePath(QStringLiteral("copy.conf"));
    QVERIFY(QFile::copy(m_profile->FilePath(), copyPath));
    const CProfileStore fromDisk(copyPath);
    CheckGetters(fromDisk, expectedInt, expectedString, expectedBinary);
}

// The expected return has three forms: the number of bytes when they fit, 0 when the key is absent
// or empty, and minus the stored size when the buffer is too small. So 32 bytes into 32 give 32,
// and one byte more gives -33, which tells the caller the size needed.
void TestProfileStore::readProfileBlock_data()
{
    QTest::addColumn<QByteArray>("stored"); // null: no such key
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<int>("expectedReturn");

    // Gives the bytes 1 to n. With n at most 40, none of them equals the fill byte 0xA5, which is
    // 165, so copied and untouched bytes can be told apart.
    auto pattern = [](int n) {
        QByteArray bytes(n, '\0');
        for (int i = 0; i < n; ++i)
            bytes[i] = char(i + 1);
        return bytes;
    };
    QTest::newRow("40 bytes into 32") << pattern(40) << 32 << -40;
    QTest::newRow("33 bytes into 32") << pattern(33) << 32 << -33;
    QTest::newRow("absent") << QByteArray() << 32 << 0;
    QTest::newRow("empty value") << QByteArray("") << 32 << 0;
    QTest::newRow("10 bytes into 32") << pattern(10) << 32 << 10;
    QTest::newRow("32 bytes into 32") << pattern(32) << 32 << 32;
}

void TestProfileStore::readProfileBlock()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, maxSize);
    QFETCH(int, expectedReturn);

    // ReadProfileBlock is given a key but no section, so the bytes are stored under SettingsDlg,
    // where this test expects it to look.
    if (!stored.isNull())
        m_profile->Store().WriteProfileBinary(kSection, QStringLiteral("block"), stored);

    const char fill = '\xA5';
    std::vector<char> buffer(size_t(maxSize), fill);
    QCOMPARE(ReadProfileBlock(QStringLiteral("block"), buffer.data(), maxSize), expectedReturn);

    // Only a positive return may change the buffer. For 10 bytes into 32, the first 10 are
    // replaced and 22 fill bytes remain; for a return of 0 or -33, all 32 must still be fill
    // bytes, so no part of an oversized value is copied.
    QByteArray expected(maxSize, fill);
    if (expectedReturn > 0)
        expected.replace(0, expectedReturn, stored);
    QCOMPARE(QByteArray(buffer.data(), maxSize), expected);
}

// Takes one key of each type through absent, written, flushed and removed, reading after each
// write and again after the removal, so that an answer cached for too long shows up.
void TestProfileStore::seesOwnWriteBeforeFlush()
{
    CProfileStore& store = m_profile->Store();
    const QString intKey = QStringLiteral("n"), stringKey = QStringLiteral("s"), bytesKey = QStringLiteral("b");
    // Read first, so that the absent values are what the store has cached.
    QCOMPARE(store.GetProfileInt(kSection, intKey, -1), -1);
    QCOMPARE(store.GetProfileString(kSection, stringKey, kStringDefault), kStringDefault);
    QCOMPARE(store.GetProfileBinary(kSection, bytesKey), QByteArray());

    store.WriteProfileInt(kSection, intKey, 5);
    store.WriteProfileString(kSection, stringKey, QStringLiteral("t"));
    store.WriteProfileBinary(kSection, bytesKey, QByteArray("xy"));
    QCOMPARE(store.GetProfileInt(kSection, intKey, -1), 5);
    QCOMPARE(store.GetProfileString(kSection, stringKey, kStringDefault), QStringLiteral("t"));
    QCOMPARE(store.GetProfileBinary(kSection, bytesKey), QByteArray("xy"));

    // Once they are on disk, a change and a removal made here still win over the file.
    store.Flush();
    QCOMPARE(store.GetProfileInt(kSection, intKey, -1), 5);
    store.WriteProfileInt(kSection, intKey, 6);
    QCOMPARE(store.GetProfileInt(kSection, intKey, -1), 6);

    // Removing a section forgets nothing written elsewhere and not yet flushed.
    const QString otherSection = QStringLiteral("Other");
    store.WriteProfileInt(otherSection, intKey, 7);
    // At this point the section holds the flushed t and xy and the unflushed 6. All must read as
    // absent at once, without another Flush, while the 7 under Other is still waiting to be saved.
    store.RemoveSection(kSection);
    QCOMPARE(store.GetProfileInt(kSection, intKey, -1), -1);
    QCOMPARE(store.GetProfileString(kSection, stringKey, kStringDefault), kStringDefault);
    QCOMPARE(store.GetProfileBinary(kSection, bytesKey), QByteArray());
    QCOMPARE(store.GetProfileInt(otherSection, intKey, -1), 7);
}

// Two stores in one process share a file, and what one flushes the other must return on its very
// next read. No pause is allowed for, unlike in the test of changes made from outside.
void TestProfileStore::seesOtherStoreFlush()
{
    CProfileStore& mine = m_profile->Store();
    const QString key = QStringLiteral("n");
    // Read before the other store writes anything, so an absent answer kept too long would show as
    // -1 in the loop.
    QCOMPARE(mine.GetProfileInt(kSection, key, -1), -1);

    CProfileStore other(m_profile->FilePath());
    // Same-sized values one after the other: the file's size never changes.
    for (int value = 1; value <= 9; ++value) {
        other.WriteProfileInt(kSection, key, value);
        other.Flush();
        QCOMPARE(mine.GetProfileInt(kSection, key, -1), value);
    }
}

void TestProfileStore::seesFileChangedOnDisk_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");

    QTest::newRow("replaced") << "replace" << 123;
    // Another program saving within the same millisecond, or a backup
    // restored with its times kept: only the inode and ctime differ.
    QTest::newRow("replaced, same size and mtime") << "replaceKeepMtime" << 7;
    // Writing in place keeps the inode, but the text grows from count=5 to count=123, two bytes
    // longer.
    QTest::newRow("rewritten in place") << "rewrite" << 123;
    // Once the file is gone, the 5 must not be served from memory; -1 is the default that the test
    // passes in.
    QTest::newRow("deleted") << "delete" << -1;
}

void TestProfileStore::seesFileChangedOnDisk()
{
    QFETCH(QString, how);
    QFETCH(int, expected);

    CProfileStore& store = m_profile->Store();
    const QString path = m_profile->FilePath();
    const QString key = QStringLiteral("count");
    store.WriteProfileInt(kSection, key, 5);
    store.Flush();
    QCOMPARE(store.GetProfileInt(kSection, key, -1), 5);

    const QByteArray before = ReadFile(path);
    // Makes sure that the replacements below have something to find, as replace changes nothing
    // and reports nothing when there is no match.
    QVERIFY2(before.contains("\ncount=5\n"), before.constData());
    const QDateTime mtime = QFileInfo(path).lastModified();
    QByteArray after = before;

    if (how == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else if (how == QLatin1String("rewrite")) {
        after.replace("count=5", "count=123");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(after), after.size());
    } else {
        // count=7 is as long as count=5, so the file's size stays the same and only the
        // modification time has to be put back.
        const bool keepMtime = how == QLatin1String("replaceKeepMtime");
        after.replace("count=5", keepMtime ? "count=7" : "count=123");
        CHECKED(ReplaceFile(path, after));
        if (keepMtime) {
            // setFileTime needs an open file, and ReadWrite opens it without emptying it. The time
            // is set after the new contents are in place, since writing would move it again. The
            // two compares then prove that size and time match, without which this row would show
            // nothing.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(mtime, QFileDevice::FileModificationTime));
            file.close();
            QCOMPARE(QFileInfo(path).size(), before.size());
            QCOMPARE(QFileInfo(path).lastModified(), mtime);
        }
    }

    // Changes from outside the process are looked for at most once per recheck interval.
    QThread::usleep(CProfileStore::kRecheckIntervalNs / 1000 + 1000);
    // The pause above converts the interval from nanoseconds to microseconds and adds a
    // millisecond, so the interval is over and this read has to look at the file. Without the
    // pause it could still answer 5.
    QCOMPARE(store.GetProfileInt(kSection, key, -1), expected);
}

// A failed Flush must lose nothing: the first value stays readable and pending, and the Flush that
// succeeds later writes it together with the second.
void TestProfileStore::flushSaysWhetherSaved()
{
    // Whatever blocks the folder's path is taken away further down with QFile::remove, which
    // deletes files and not directories.
    const QString folder = m_profile->BlockProfileFolder();
    QVERIFY(!folder.isEmpty());

    CProfileStore store(m_profile->FilePath());
    store.WriteProfileInt(kSection, QStringLiteral("first"), 1);
    QVERIFY(!store.Flush());
    QCOMPARE(store.GetProfileInt(kSection, QStringLiteral("first"), -1), 1); // still holds for this run

    // Once the disk takes it again, the next save succeeds and writes everything.
    QVERIFY(QFile::remove(folder));
    store.WriteProfileInt(kSection, QStringLiteral("second"), 2);
    QVERIFY(store.Flush());
    // Asked through QSettings and not through the store, whose own cache would answer 1 and 2 even
    // if nothing had been saved.
    const QSettings file(m_profile->FilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(kSection + QStringLiteral("/first")).toInt(), 1);
    QCOMPARE(file.value(kSection + QStringLiteral("/second")).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profilestore.moc"
