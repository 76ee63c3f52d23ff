/*
 * Checks a recent file list that keeps at most four paths, newest first, and mirrors them in a
 * profile section as File1 to File4. The tests drive it through Add, Remove, Load and MenuText,
 * then compare Entries with the expected order and, where storage matters, with values read back
 * from disk. Each test gets a fresh profile and a temporary current directory, because relative
 * paths and menu texts depend on that directory. The list is given no store; it works on the one
 * bound through CSettingsAccessor, which loadReadsWhatWasStored switches for a moment.
 */
#include "TempProfile.h"

#include "session/RecentFileList.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Qt Test calls init and cleanup around every test, and once per row for the tests that have a
// _data slot, so rows cannot affect each other.
class TestRecentFileList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyProfile();
    void keepsFourNewest();
    void addExisting_data();
    void addExisting();
    void relativePathStoredAbsolute();
    void loadReadsWhatWasStored();
    void loadSkipsGaps_data();
    void loadSkipsGaps();
    void removeRewritesValues();
    void menuText_data();
    void menuText();

private:
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_workDir; // the current directory during each test
    // The current directory belongs to the whole process, so it is kept here to be put back after
    // each test.
    QString m_oldCurrent;
};

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString FileKey(int n) { return QStringLiteral("File%1").arg(n); }

// File1..File5 as the profile file on disk holds them, empty when absent. The
// store reads a copy: one on the same path would share Qt's parsed file.
QStringList StoredOnDisk(const QString& profilePath)
{
    QTemporaryDir copyDir;
    const QString copyPath = copyDir.filePath(QStringLiteral("copy.conf"));
    // A failed copy gives a list of one entry, which cannot equal the five values the callers
    // expect, so the comparison fails and shows this text.
    if (!QFile::copy(profilePath, copyPath))
        return {QStringLiteral("<no profile file>")};
    CProfileStore copy(copyPath);
    QStringList values;
    // One key more than the list holds, so a stray File5 shows up as well.
    for (int n = 1; n <= 5; ++n)
        values.append(copy.GetProfileString(kSection, FileKey(n)));
    return values;
}

// Brings an expected list to the length StoredOnDisk returns: three paths gain two empty strings.
// QString treats null and empty as equal, so absent keys match the padding.
QStringList PaddedToFive(QStringList values)
{
    while (values.size() < 5)
        values.append(QString());
    return values;
}

} // namespace

void TestRecentFileList::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_workDir->isValid());
    // Must be read before setCurrent, or cleanup would return to the temporary directory.
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_workDir->path()));
}

void TestRecentFileList::cleanup()
{
    // Leave the directory before deleting it, since some platforms refuse to remove the current
    // directory of a process.
    QDir::setCurrent(m_oldCurrent);
    m_workDir.reset();
    m_profile.reset();
}

void TestRecentFileList::emptyProfile()
{
    CRecentFileList list;
    list.Load();
    QVERIFY(list.IsEmpty());
    QVERIFY(list.Entries().isEmpty());
    QCOMPARE(list.MenuText(0), QString());
}

void TestRecentFileList::keepsFourNewest()
{
    CRecentFileList list;
    // Five adds to a list of four: path 1 is the oldest and drops out, leaving 5, 4, 3, 2.
    for (int n = 1; n <= 5; ++n)
        list.Add(QStringLiteral("/data/标签 %1.etk").arg(n));

    const QStringList expected{"/data/标签 5.etk", "/data/标签 4.etk", "/data/标签 3.etk", "/data/标签 2.etk"};
    QCOMPARE(list.Entries(), expected);
    QVERIFY(!list.IsEmpty());
    QCOMPARE(StoredOnDisk(m_profile->FilePath()), PaddedToFive(expected));
}

void TestRecentFileList::addExisting_data()
{
    QTest::addColumn<QStringList>("added"); // in order, the last one being the one under test
    QTest::addColumn<QStringList>("expected");

    // The first three adds give c, b, a; adding a again lifts it out of third place instead of
    // duplicating it, giving a, c, b.
    QTest::newRow("moves to the front") << QStringList{"/d/a.etk", "/d/b.etk", "/d/c.etk", "/d/a.etk"}
                                        << QStringList{"/d/a.etk", "/d/c.etk", "/d/b.etk"};
    QTest::newRow("already first") << QStringList{"/d/a.etk", "/d/b.etk", "/d/b.etk"}
                                   << QStringList{"/d/b.etk", "/d/a.etk"};
    // With the list full, adding a known path again must not push another one out.
    QTest::newRow("oldest of four") << QStringList{"/d/a.etk", "/d/b.etk", "/d/c.etk", "/d/d.etk", "/d/a.etk"}
                                    << QStringList{"/d/a.etk", "/d/d.etk", "/d/c.etk", "/d/b.etk"};
    // The added path reduces to /d/a.etk, so it matches the existing entry and is stored in the
    // short form.
    QTest::newRow("other spelling") << QStringList{"/d/a.etk", "/d/b.etk", "/d/x/.././/a.etk"}
                                    << QStringList{"/d/a.etk", "/d/b.etk"};
    // Paths are compared case-sensitively: these count as two files.
    QTest::newRow("case differs") << QStringList{"/d/a.etk", "/d/A.etk"} << QStringList{"/d/A.etk", "/d/a.etk"};
}

void TestRecentFileList::addExisting()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);

    CRecentFileList list;
    for (const QString& path : added)
        list.Add(path);
    QCOMPARE(list.Entries(), expected);
    QCOMPARE(StoredOnDisk(m_profile->FilePath()), PaddedToFive(expected));
}

void TestRecentFileList::relativePathStoredAbsolute()
{
    CRecentFileList list;
    list.Add(QStringLiteral("/d/b.etk"));
    // The sub directory is never created, so the path has to be resolved as text.
    list.Add(QStringLiteral("sub/../a.etk"));
    // Asks for the current path rather than using m_workDir, as the two can differ when the
    // temporary path contains a symbolic link.
    const QString absolute = QDir::currentPath() + QStringLiteral("/a.etk");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(list.Entries(), (QStringList{absolute, "/d/b.etk"}));
    QCOMPARE(StoredOnDisk(m_profile->FilePath()), PaddedToFive({absolute, "/d/b.etk"}));

    // The relative spelling names the stored file.
    list.Add(QStringLiteral("/d/b.etk"));
    // The list was b, a before this call; a match moves a to the front, while a miss would leave
    // three entries.
    list.Add(QStringLiteral("./a.etk"));
    QCOMPARE(list.Entries(), (QStringList{absolute, "/d/b.etk"}));
}

void TestRecentFileList::loadReadsWhatWasStored()
{
    CRecentFileList written;
    written.Add(QStringLiteral("/d/a.etk"));
    written.Add(QStringLiteral("/d/二 b.etk"));
    // The names cover a space, non-Latin text, and an ampersand and equals sign, which the stored
    // form has to carry unchanged.
    written.Add(QStringLiteral("/d/R&D=c.etk"));

    // A store of its own on a copy of the file has to parse what is on disk.
    QTemporaryDir copyDir;
    const QString copyPath = copyDir.filePath(QStringLiteral("copy.conf"));
    QVERIFY(QFile::copy(m_profile->FilePath(), copyPath));
    CProfileStore copy(copyPath);
    CSettingsAccessor::Bind(&copy);
    CRecentFileList read;
    read.Load();
    // Rebind before comparing: a failed QCOMPARE returns at once, and the accessor would keep
    // pointing at the local store after its destruction.
    CSettingsAccessor::Bind(&m_profile->Store());
    QCOMPARE(read.Entries(), written.Entries());
}

void TestRecentFileList::loadSkipsGaps_data()
{
    QTest::addColumn<QStringList>("stored"); // "FileN=value"
    QTest::addColumn<QStringList>("expected");

    // Loading closes the gaps, so File3 becomes the second entry.
    QTest::newRow("File1 and File3") << QStringList{"File1=/d/a.etk", "File3=/d/c.etk"}
                                     << QStringList{"/d/a.etk", "/d/c.etk"};
    // An empty value counts as a gap, just like a missing key.
    QTest::newRow("empty File1") << QStringList{"File1=", "File2=/d/b.etk", "File4=/d/d.etk"}
                                 << QStringList{"/d/b.etk", "/d/d.etk"};
    QTest::newRow("File5 is beyond the list")
        << QStringList{"File2=/d/b.etk", "File5=/d/e.etk"} << QStringList{"/d/b.etk"};
}

void TestRecentFileList::loadSkipsGaps()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);

    CProfileStore& store = m_profile->Store();
    for (const QString& line : stored) {
        // Splits at the first equals sign: "File1=/d/a.etk" gives key "File1" and value
        // "/d/a.etk", and "File1=" gives an empty value.
        const qsizetype equals = line.indexOf(u'=');
        store.WriteProfileString(kSection, line.left(equals), line.mid(equals + 1));
    }
    store.Flush();

    CRecentFileList list;
    list.Load();
    QCOMPARE(list.Entries(), expected);
}

void TestRecentFileList::removeRewritesValues()
{
    CRecentFileList list;
    for (const char* path : {"/d/a.etk", "/d/b.etk", "/d/c.etk", "/d/d.etk"})
        list.Add(QString::fromUtf8(path));

    // Valid indexes are 0 to 3 here; one past the end and a negative one must leave the list
    // alone.
    list.Remove(4);
    list.Remove(-1);
    const QStringList all{"/d/d.etk", "/d/c.etk", "/d/b.etk", "/d/a.etk"};
    QCOMPARE(list.Entries(), all);

    // Index 1 counts from the newest, so this removes /d/c.etk, and the two older paths move up by
    // one.
    list.Remove(1);
    const QStringList expected{"/d/d.etk", "/d/b.etk", "/d/a.etk"};
    QCOMPARE(list.Entries(), expected);
    // File4 must not keep the old oldest entry.
    QCOMPARE(StoredOnDisk(m_profile->FilePath()), PaddedToFive(expected));

    // Later entries shift down after each call, so removing index 0 three times empties the list.
    list.Remove(0);
    list.Remove(0);
    list.Remove(0);
    QVERIFY(list.IsEmpty());
    QCOMPARE(StoredOnDisk(m_profile->FilePath()), PaddedToFive({}));
}

void TestRecentFileList::menuText_data()
{
    // "<cwd>" stands for the current directory of the test.
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // The label is the index plus one after an ampersand, which Qt menus take as the shortcut
    // mark. A file directly in the current directory is shown by name alone.
    QTest::newRow("in the current directory") << QStringList{"<cwd>/标签.etk"} << 0 << QStringLiteral("&1 标签.etk");
    QTest::newRow("elsewhere") << QStringList{"/d/标签 1.etk"} << 0 << QStringLiteral("&1 /d/标签 1.etk");
    // A file in a subdirectory keeps its full path.
    QTest::newRow("below the current directory")
        << QStringList{"<cwd>/sub/a.etk"} << 0 << QStringLiteral("&1 <cwd>/sub/a.etk");
    // An ampersand in a path is doubled, or the menu would read it as another shortcut mark.
    QTest::newRow("ampersand doubled") << QStringList{"/d/R&D.etk"} << 0 << QStringLiteral("&1 /d/R&&D.etk");
    QTest::newRow("ampersand in the current directory")
        << QStringList{"<cwd>/R&D.etk"} << 0 << QStringLiteral("&1 R&&D.etk");
    // Index 3 is the oldest of four, hence the path added first with the label 4.
    QTest::newRow("fourth entry") << QStringList{"/d/a.etk", "/d/b.etk", "/d/c.etk", "/d/d.etk"} << 3
                                  << QStringLiteral("&4 /d/a.etk");
    QTest::newRow("out of range") << QStringList{"/d/a.etk"} << 1 << QString();
}

void TestRecentFileList::menuText()
{
    QFETCH(QStringList, added);
    QFETCH(int, index);
    QFETCH(QString, expected);

    const QString cwd = QDir::currentPath();
    CRecentFileList list;
    // The row's path is const and replace works in place, so a copy is changed.
    for (const QString& path : added)
        list.Add(QString(path).replace(QStringLiteral("<cwd>"), cwd));
    QCOMPARE(list.MenuText(index), expected.replace(QStringLiteral("<cwd>"), cwd));
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRecentFileList)
#include "tst_recentfilelist.moc"
