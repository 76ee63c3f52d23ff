/*
 * Tests registering the program with the desktop and taking it back, on real files in a temporary
 * folder. Before each test, init() points XDG_DATA_HOME at a new folder, which
 * CDesktopRegistration must then report as its data home; the path helpers name the files expected
 * below it. What Register writes is compared with the files under kResDir, and Unregister is tried
 * on a full set, on nothing and with one removal blocked. The desktop entry also goes through
 * desktop-file-validate where that is installed.
 */
#include "app/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

const QString kResDir = QStringLiteral(ETIKOR_TEST_DATA "/../../res/");

// A file that cannot be opened reads as empty, so two missing files would compare equal; callers
// comparing files also look for known content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so writing "x/inside" also creates x as a folder. A short write
// counts as failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

} // namespace

class TestDesktopRegistration : public QObject
{
    Q_OBJECT

public:
    enum Blocker {
        ReadOnlyFolder,
        FolderAsDesktopEntry,
        FolderAsProfile,
    };
    Q_ENUM(Blocker)

private Q_SLOTS:
    void initTestCase();
    void init();
    void registerWritesFiles_data();
    void registerWritesFiles();
    void registerReportsUnwritableFolder();
    void unregisterRemovesEverything();
    void unregisterWithNothingThere();
    void unregisterReportsLeftovers_data();
    void unregisterReportsLeftovers();
    void desktopEntryValidates_data();
    void desktopEntryValidates();

private:
    // A fresh, empty data home, so nothing ever lands in the user's own.
    void UseFreshDataHome();
    // These places are spelled out here rather than asked of CDesktopRegistration, so a file
    // written elsewhere fails the tests.
    QString DesktopEntry() const { return m_data->filePath(QStringLiteral("applications/etikor.desktop")); }
    QString MimePackage() const { return m_data->filePath(QStringLiteral("mime/packages/etikor.xml")); }
    QString Icon() const { return m_data->filePath(QStringLiteral("icons/hicolor/scalable/apps/etikor.svg")); }
    QString Profile() const { return m_data->filePath(QStringLiteral("profile/etikor.ini")); }

    // Replacing or destroying it deletes the folder with what it holds, so no test sees another's
    // files.
    std::unique_ptr<QTemporaryDir> m_data;
};

void TestDesktopRegistration::UseFreshDataHome()
{
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
}

void TestDesktopRegistration::initTestCase() { UseFreshDataHome(); }

void TestDesktopRegistration::init()
{
    UseFreshDataHome();
    // Without this match the tests could write into the user's own data home; a failure in init()
    // keeps the test itself from running.
    QCOMPARE(CDesktopRegistration::DataHome(), m_data->path());
}

// In the last row the path holds one backslash before y: quoting makes it two and the string
// escape four. The dollar sign gets one backslash from quoting, which becomes two, and % becomes
// %%. The first row has nothing to escape and stays unquoted.
void TestDesktopRegistration::registerWritesFiles_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("execLine");

    QTest::newRow("plain") << QStringLiteral("/usr/local/bin/etikor")
                           << QStringLiteral("Exec=/usr/local/bin/etikor %F");
    QTest::newRow("space") << QStringLiteral("/opt/Etikor Files/etikor")
                           << QStringLiteral("Exec=\"/opt/Etikor Files/etikor\" %F");
    // Quote escapes, then %%, then the string escape that doubles every backslash.
    QTest::newRow("reserved") << QStringLiteral("/tmp/a \"b\"/$x\\y%z/etikor")
                              << QStringLiteral("Exec=\"/tmp/a \\\\\"b\\\\\"/\\\\$x\\\\\\\\y%%z/etikor\" %F");
}

void TestDesktopRegistration::registerWritesFiles()
{
    QFETCH(QString, executable);
    QFETCH(QString, execLine);

    // A second run replaces the first one's files.
    QVERIFY(CDesktopRegistration::Register(QStringLiteral("/somewhere/else/etikor")));
    QVERIFY(CDesktopRegistration::Register(executable));

    const QStringList written = QString::fromUtf8(ReadAll(DesktopEntry())).split(u'\n');
    const QStringList installed = QString::fromUtf8(ReadAll(kResDir + QStringLiteral("etikor.desktop"))).split(u'\n');
    QCOMPARE(written.size(), installed.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        QCOMPARE(written.at(i), installed.at(i).startsWith(QStringLiteral("Exec=")) ? execLine : installed.at(i));
    // Catches an installed entry without an Exec line, which the loop alone would pass.
    QCOMPARE(written.count(execLine), 1);

    const QByteArray mime = ReadAll(MimePackage());
    QCOMPARE(mime, ReadAll(kResDir + QStringLiteral("etikor-mime.xml")));
    QVERIFY(mime.contains("type=\"application/x-etikor-document\""));
    QVERIFY(!mime.contains("<glob"));

    const QByteArray icon = ReadAll(Icon());
    QVERIFY(icon.contains("<svg"));
    QCOMPARE(icon, ReadAll(kResDir + QStringLiteral("etikor.svg")));
}

void TestDesktopRegistration::registerReportsUnwritableFolder()
{
    // A file where the applications folder should be: the entry cannot be written.
    QVERIFY(WriteAll(m_data->filePath(QStringLiteral("applications")), "in the way"));
    QVERIFY(!CDesktopRegistration::Register(QStringLiteral("/usr/bin/etikor")));
    QCOMPARE(ReadAll(m_data->filePath(QStringLiteral("applications"))), QByteArray("in the way"));
}

void TestDesktopRegistration::unregisterRemovesEverything()
{
    QVERIFY(CDesktopRegistration::Register(QStringLiteral("/usr/bin/etikor")));
    QVERIFY(WriteAll(Profile(), "[Settings]\n"));
    // Shares the profile's folder, so removing that whole folder would show.
    const QString neighbour = m_data->filePath(QStringLiteral("profile/other.ini"));
    QVERIFY(WriteAll(neighbour, "keep"));

    QVERIFY(CDesktopRegistration::Unregister(Profile()));

    for (const QString& path : {DesktopEntry(), MimePackage(), Icon(), Profile()})
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    // Only the named files go: their folders and the rest stay.
    QVERIFY(QFileInfo::exists(neighbour));
    QVERIFY(QFileInfo(m_data->filePath(QStringLiteral("applications"))).isDir());
    QVERIFY(QFileInfo(m_data->filePath(QStringLiteral("mime/packages"))).isDir());
}

// Files that are already gone count as removed: on an empty data home Unregister still returns
// true.
void TestDesktopRegistration::unregisterWithNothingThere() { QVERIFY(CDesktopRegistration::Unregister(Profile())); }

void TestDesktopRegistration::unregisterReportsLeftovers_data()
{
    QTest::addColumn<Blocker>("blocker");
    QTest::newRow("read-only folder") << ReadOnlyFolder;
    QTest::newRow("folder named like the entry") << FolderAsDesktopEntry;
    QTest::newRow("folder named like the profile") << FolderAsProfile;
}

void TestDesktopRegistration::unregisterReportsLeftovers()
{
    QFETCH(Blocker, blocker);
    if (blocker == ReadOnlyFolder && geteuid() == 0)
        QSKIP("root removes files from read-only folders");

    QVERIFY(CDesktopRegistration::Register(QStringLiteral("/usr/bin/etikor")));
    QVERIFY(WriteAll(Profile(), "[Settings]\n"));

    const QString applications = m_data->filePath(QStringLiteral("applications"));
    // QVERIFY leaves the function on failure, so a guard gives the rights back on every path.
    // Without write access to the folder, QTemporaryDir could not delete what is in it.
    const auto restore = qScopeGuard(
        [&] { QFile::setPermissions(applications, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    QString leftover;
    switch (blocker) {
    case ReadOnlyFolder:
        // Removing a file needs write access to its folder, not to the file. Read and search
        // rights stay, so exists() can still see the entry.
        QVERIFY(QFile::setPermissions(applications, QFile::ReadOwner | QFile::ExeOwner));
        leftover = DesktopEntry();
        break;
    case FolderAsDesktopEntry:
        // The file gives way to a folder of the same name with something inside, which removing a
        // plain file or an empty folder cannot take away.
        QVERIFY(QFile::remove(DesktopEntry()));
        QVERIFY(WriteAll(DesktopEntry() + QStringLiteral("/inside"), "x"));
        leftover = DesktopEntry();
        break;
    case FolderAsProfile:
        QVERIFY(QFile::remove(Profile()));
        QVERIFY(WriteAll(Profile() + QStringLiteral("/inside"), "x"));
        leftover = Profile();
        break;
    }

    QVERIFY(!CDesktopRegistration::Unregister(Profile()));

    QVERIFY(QFileInfo::exists(leftover));
    // One failed removal must not stop the others, whichever place the blocked file has in the
    // order.
    for (const QString& path : {DesktopEntry(), MimePackage(), Icon(), Profile()}) {
        if (path != leftover)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    }
    // The folder's content must survive, so a recursive delete would fail here. The read-only case
    // leaves a plain file, with nothing inside it to check.
    if (blocker != ReadOnlyFolder)
        QVERIFY(QFileInfo::exists(leftover + QStringLiteral("/inside")));
}

void TestDesktopRegistration::desktopEntryValidates_data()
{
    QTest::addColumn<bool>("registered");
    QTest::newRow("installed") << false;
    QTest::newRow("registered") << true;
}

void TestDesktopRegistration::desktopEntryValidates()
{
    QFETCH(bool, registered);
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");

    QString entry = kResDir + QStringLiteral("etikor.desktop");
    if (registered) {
        // The space in the path puts the quoted form of Exec before the validator.
        QVERIFY(CDesktopRegistration::Register(QStringLiteral("/opt/Etikor Files/etikor")));
        entry = DesktopEntry();
    }
    QProcess process;
    // Merged, so the failure message below carries what the validator wrote to either channel.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {entry});
    QVERIFY(process.waitForFinished());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAll().constData());
}

QTEST_MAIN(TestDesktopRegistration)
#include "tst_desktopregistration.moc"
