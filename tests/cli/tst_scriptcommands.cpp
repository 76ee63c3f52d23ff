/*
 * Runs the etikor program for each case and compares its exit status, standard output and standard
 * error with what a script may rely on. init gives every test function and data row a new profile
 * and a new fixture folder; WriteFile puts inputs into the folder and Etikor points the child at
 * the profile, so whatever the child is to read must be stored before Etikor is called. Status 0
 * stands for success, 1 for a file that cannot be read and 2 for wrong usage. The Big5 locale is
 * built once and shared by the rows that need it.
 */
#include "labels/AnsiCodePage.h"
#include "session/CommandLineUsage.h"
#include "settings/LayoutSettings.h"

#include "TempProfile.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs the real etikor binary as a script would: no display, the profile of
// the test's own configuration folder.
class TestScriptCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around each
    // test function and each of its data rows, and a slot ending in _data fills the rows for the
    // one without the suffix.
    void initTestCase();
    void init();
    void cleanup();

    void labelsAsJsonLines();
    void filesImportInOrder();
    void gridFollowsProfile_data();
    void gridFollowsProfile();
    void codePageOption();
    void codePageOrderUnderBig5Locale_data();
    void codePageOrderUnderBig5Locale();
    void unreadableFile();
    void usageErrors_data();
    void usageErrors();
    void abandonedFieldsOnStderr();
    void helpAndVersion_data();
    void helpAndVersion();
    void usageMessages_data();
    void usageMessages();

private:
    struct Run
    {
        // Stays -1 when the program crashed or did not finish in time, so a comparison with 0, 1
        // or 2 fails then.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run Etikor(const QStringList& arguments, const QProcessEnvironment& extra = {});
    QString WriteFile(const QString& name, const QByteArray& bytes);

    // Both are null outside init and cleanup, so Etikor and WriteFile can be called only from
    // within a test.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    // A Traditional Chinese locale in Big5, built for these tests: few systems have it compiled.
    QTemporaryDir m_locales;
    QString m_big5LocaleMissing; // why it could not be built; empty when it was
};

// A missing locale is recorded here and skipped later: QSKIP in initTestCase would skip every test
// of the class, while only the Big5 rows need it.
void TestScriptCommands::initTestCase()
{
    const QString sources = QStringLiteral("/usr/share/i18n/locales/zh_TW");
    const QString charmap = QStringLiteral("/usr/share/i18n/charmaps/BIG5.gz");
    if (!QFileInfo::exists(sources) || !QFileInfo::exists(charmap)) {
        m_big5LocaleMissing = QStringLiteral("no locale sources for zh_TW.BIG5 (the locales package)");
        return;
    }
    QProcess localedef;
    // The slash in the output path makes localedef write a plain folder there instead of adding to
    // the system's locale archive. The folder carries the name that LC_ALL asks for later.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("zh_TW"), QStringLiteral("-f"), QStringLiteral("BIG5"),
                     m_locales.filePath(QStringLiteral("zh_TW.BIG5"))});
    // Exit code 1 only means warnings; the compiled character type is what counts.
    if (!localedef.waitForFinished(120000)
        || !QFileInfo::exists(m_locales.filePath(QStringLiteral("zh_TW.BIG5/LC_CTYPE"))))
        m_big5LocaleMissing = QStringLiteral("localedef could not build zh_TW.BIG5: ") + localedef.errorString();
}

// Also runs before each data row, so a layout or code page saved by one row is gone for the next.
void TestScriptCommands::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Qt Test calls this after a failed or skipped test as well; resetting the QTemporaryDir deletes
// the fixtures.
void TestScriptCommands::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

TestScriptCommands::Run TestScriptCommands::Etikor(const QStringList& arguments, const QProcessEnvironment& extra)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile->ConfigHome());
    // A fixed UTF-8 locale keeps the results independent of the machine: the locale affects how
    // arguments such as 标签.etk are read and, when neither option nor profile names one, the code
    // page of the files.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Inserted last so that a caller's values replace those above, as the Big5 rows do with
    // LC_ALL.
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ETIKOR_BINARY), arguments);
    Run run;
    // On a timeout, or when the program cannot be started, the default Run goes back: exit code -1
    // and both outputs empty. After a crash the outputs are still read, which helps to find the
    // cause.
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Failure ends the whole run with qFatal because QVERIFY returns without a value and cannot be
// used in a function that returns a string. The file is closed on return, so its bytes are written
// out before the caller can start the program.
QString TestScriptCommands::WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture file");
    return path;
}

void TestScriptCommands::labelsAsJsonLines()
{
    // Six fields. The doubled quotes before hi vanish and the three after it leave one, so the
    // first label is say hi followed by a quote, not the say "hi" that usual CSV rules would give.
    const QString path = WriteFile(QStringLiteral("标签.etk"),
                                   "\"say \"\"hi\"\"\",back\\slash,\"tab\there\",\"two\r\nlines\",\x01,价格 9.90\n");
    const Run run = Etikor({QStringLiteral("--labels"), path});
    QCOMPARE(run.exitCode, 0);
    // Read by the label rule, which the one line on standard error points out.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("1 个标签")), run.err.constData());
    QCOMPARE(run.out,
             QByteArray("\"say hi\\\"\"\n"
                        "\"back\\\\slash\"\n"
                        "\"tab\\there\"\n"
                        "\"two\\r\\nlines\"\n"
                        "\"\\u0001\"\n"
                        "\"价格 9.90\"\n"));
}

void TestScriptCommands::filesImportInOrder()
{
    const QString first = WriteFile(QStringLiteral("a.etk"), "a1,a2\n");
    const QString second = WriteFile(QStringLiteral("b.etk"), "b1\n");
    // Given as b, a, b: the labels follow the arguments, not the file names, and a file named
    // twice is read twice.
    const Run run = Etikor({QStringLiteral("--labels"), second, first, second});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("\"b1\"\n\"a1\"\n\"a2\"\n\"b1\"\n"));
}

void TestScriptCommands::gridFollowsProfile_data()
{
    QTest::addColumn<float>("labelWidth");
    QTest::addColumn<float>("gap");
    QTest::addColumn<QByteArray>("expected");
    // pages is labels divided by perPage, rounded up: 17 labels on 2 × 8 = 16 cells need 2 pages,
    // and on 3 × 8 = 24 cells, as in the next row, 1.
    QTest::newRow("defaults") << 77.f << 2.f
                              << QByteArray(
                                     "{\"labels\": 17, \"cols\": 2, \"rows\": 8, \"perPage\": 16, \"pages\": 2}\n");
    QTest::newRow("52.5 wide, no gap")
        << 52.5f << 0.f << QByteArray("{\"labels\": 17, \"cols\": 3, \"rows\": 8, \"perPage\": 24, \"pages\": 1}\n");
    // A label too wide for even one column gives perPage 0. The page count must then be 0 with
    // status 0, not the result of a division by zero.
    QTest::newRow("no slots") << 300.f << 0.f
                              << QByteArray(
                                     "{\"labels\": 17, \"cols\": 0, \"rows\": 8, \"perPage\": 0, \"pages\": 0}\n");
}

void TestScriptCommands::gridFollowsProfile()
{
    QFETCH(float, labelWidth);
    QFETCH(float, gap);
    LayoutSettings settings;
    settings.m_idCx = labelWidth;
    settings.m_idOffCx = gap;
    // The child reads the layout from the profile, so it has to be saved before the run.
    SaveLayoutSettings(settings);

    QByteArray bytes;
    // Lines of five: x0 to x4, x5 to x9, x10 to x14, then x15 and x16. The last field is followed
    // by a comma and no line end, which must not count as an eighteenth label.
    for (int i = 0; i < 17; ++i)
        bytes += "x" + QByteArray::number(i) + (i % 5 == 4 ? "\n" : ",");
    const Run run = Etikor({QStringLiteral("--grid"), WriteFile(QStringLiteral("g.etk"), bytes)});
    QCOMPARE(run.exitCode, 0);
    QTEST(run.out, "expected");
}

void TestScriptCommands::codePageOption()
{
    const QString path = WriteFile(QStringLiteral("big5.etk"), "\xbb\xf9\xae\xe6\n");
    const Run asBig5 = Etikor({QStringLiteral("--labels"), QStringLiteral("--codepage"), QStringLiteral("Big5"), path});
    QCOMPARE(asBig5.exitCode, 0);
    QCOMPARE(asBig5.out, QByteArray("\"價格\"\n"));
    // Without the option the same bytes are taken for GBK-family text.
    const Run guessed = Etikor({QStringLiteral("--labels"), path});
    QCOMPARE(guessed.exitCode, 0);
    // Only a difference is asked for, since the guessed text itself is of no interest.
    QVERIFY(guessed.out != asBig5.out);
}

// All rows run under the Big5 locale, each with the word for price encoded for the source that
// should win. The option beats the profile and the profile beats the locale; with any other order
// the bytes would decode to different text.
void TestScriptCommands::codePageOrderUnderBig5Locale_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("profileCodePage");
    QTest::addColumn<QString>("optionCodePage");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("the locale's Big5") << QByteArray("\xbb\xf9\xae\xe6\n") << QString() << QString()
                                       << QByteArray("\"價格\"\n");
    QTest::newRow("the profile before the locale")
        << QByteArray("\xbc\xdb\xb8\xf1\n") << "GBK" << QString() << QByteArray("\"价格\"\n");
    QTest::newRow("--codepage before both") << QByteArray("\x89\xbf\x8a\x69\n") << "GBK"
                                            << "Shift_JIS" << QByteArray("\"価格\"\n");
}

void TestScriptCommands::codePageOrderUnderBig5Locale()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, profileCodePage);
    QFETCH(QString, optionCodePage);
    if (!m_big5LocaleMissing.isEmpty())
        QSKIP(qPrintable(m_big5LocaleMissing));
    if (!profileCodePage.isEmpty()) {
        m_profile->Store().WriteProfileString(CAnsiCodePage::kSection, CAnsiCodePage::kKey, profileCodePage);
        // The child is a separate process and sees only what is in the profile's file, so the
        // value must be written out before it starts.
        QVERIFY(m_profile->Store().Flush());
    }
    QStringList arguments{QStringLiteral("--labels")};
    if (!optionCodePage.isEmpty())
        arguments << QStringLiteral("--codepage") << optionCodePage;
    arguments << WriteFile(QStringLiteral("labels.etk"), bytes);

    // LOCPATH makes glibc look for compiled locales in the folder filled by initTestCase; LC_ALL
    // replaces Etikor's C.UTF-8.
    QProcessEnvironment locale;
    locale.insert(QStringLiteral("LOCPATH"), m_locales.path());
    locale.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_TW.BIG5"));
    const Run run = Etikor(arguments, locale);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QTEST(run.out, "out");
}

void TestScriptCommands::unreadableFile()
{
    const QString good = WriteFile(QStringLiteral("ok.etk"), "a\n");
    const QString missing = m_dir->filePath(QStringLiteral("missing.etk"));
    const Run run = Etikor({QStringLiteral("--labels"), good, missing});
    QCOMPARE(run.exitCode, 1);
    // The readable file comes first, yet its label must not appear: one failing file means no
    // labels at all, so a script cannot mistake part of the output for the whole.
    QCOMPARE(run.out, QByteArray());
    // Said once, naming the file and the reason.
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("打开文件失败！“%1”：文件不存在。\n").arg(missing));
}

void TestScriptCommands::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{"--labels"};
    QTest::newRow("code page without name") << QStringList{"--grid", "--codepage"};
    // x.etk is not created here. Status 2, not the 1 of a missing file, shows that the arguments
    // are refused before the file matters.
    QTest::newRow("unknown code page") << QStringList{"--labels", "--codepage", "NO-SUCH", "x.etk"};
    QTest::newRow("unknown option") << QStringList{"--grid", "--frobnicate", "x.etk"};
}

void TestScriptCommands::usageErrors()
{
    QFETCH(QStringList, arguments);
    const Run run = Etikor(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!run.err.isEmpty());
}

void TestScriptCommands::abandonedFieldsOnStderr()
{
    const Run run = Etikor({QStringLiteral("--labels"), WriteFile(QStringLiteral("q.etk"), "a\nb,\"open")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("\"a\"\n\"b\"\n"));
    QVERIFY2(run.err.contains("第 2 行"), run.err.constData());
}

// On standard output, with nothing on standard error and status 0.
void TestScriptCommands::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    // Taken from the function itself, so a new wording of the usage needs no change here.
    const QByteArray help = CommandLineUsage().toUtf8();
    QTest::newRow("--help") << QStringList{"--help"} << help;
    QTest::newRow("-h") << QStringList{"-h"} << help;
    // The unknown option would end with status 2 after --grid; behind --help it is ignored.
    QTest::newRow("--help, the rest not read") << QStringList{"--help", "--frobnicate"} << help;
    // The version is the project's, from CMake.
    QTest::newRow("--version") << QStringList{"--version"} << QByteArray("Etikor " ETIKOR_VERSION "\n");
}

void TestScriptCommands::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    const Run run = Etikor(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QTEST(run.out, "out");
}

// An option no command takes is named with the usage below it; one the
// command for scripts does not take, alone. Both with status 2.
void TestScriptCommands::usageMessages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    const QByteArray usage = CommandLineUsage().toUtf8();
    QTest::newRow("unknown first") << QStringList{"--frobnicate", "x.etk"} << "未知的选项：--frobnicate\n" + usage;
    QTest::newRow("an option without its command")
        << QStringList{"--codepage", "GBK", "x.etk"} << "未知的选项：--codepage\n" + usage;
    QTest::newRow("unknown after --grid")
        << QStringList{"--grid", "x.etk", "--frobnicate"} << QByteArray("不认识的选项：--frobnicate\n");
    QTest::newRow("--png without --dpi") << QStringList{"--png", "s%d.png", "x.etk"}
                                         << QByteArray("--png 需要用 --dpi 给出分辨率。\n");
}

void TestScriptCommands::usageMessages()
{
    QFETCH(QStringList, arguments);
    const Run run = Etikor(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    // The whole text is compared, where usageErrors asks only for some message.
    QTEST(run.err, "err");
}

// The tests only start other processes, so a QCoreApplication will do and they need no display
// themselves.
QTEST_GUILESS_MAIN(TestScriptCommands)
#include "tst_scriptcommands.moc"
