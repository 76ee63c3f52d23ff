/*
 * Runs the command-line program through bash and compares its exit code, its output and the files
 * it leaves with what each case expects. QtTest calls init() before each data row, giving it a
 * fresh profile and folder; Shell() runs a script with both, and cleanup() removes them. A _data
 * function holds script fragments and expectations as a table, and the function of the same stem
 * makes the input files and runs them. Tests of failed writes plant earlier output first, so a
 * damaged target shows as changed bytes and a forgotten temporary as an extra name.
 */
#include "PdfText.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

// The commands for scripts as a shell runs them, with the failures made
// real: a file size limit that truly stops writes, /dev/full, FIFOs with and
// without a writer, pipes as input and output, names that are not UTF-8,
// and a disk that fails a sync, close or rename ($FAILING, put in front with
// LD_PRELOAD). Every case is a bash line run in the test's own folder, with
// $ETIKOR the program and the test's own profile.
class TestOutputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void failedWriteKeepsTarget_data();
    void failedWriteKeepsTarget();
    void failingDiskKeepsTarget_data();
    void failingDiskKeepsTarget();
    void deviceFull();
    void replacedFileKeepsMode_data();
    void replacedFileKeepsMode();
    void straightThroughTargets_data();
    void straightThroughTargets();
    void labelsFromPipes_data();
    void labelsFromPipes();
    void refusals_data();
    void refusals();
    void doubledQuoteNotice_data();
    void doubledQuoteNotice();
    void quietStandardError_data();
    void quietStandardError();
    void namesThatAreNotUtf8();

private:
    struct Run
    {
        // Stays -1 when bash cannot be started, runs out of time or dies of a signal, so such a
        // run cannot match the 0, 1 or 2 that the tests expect.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    Run Shell(const QString& script);
    [[nodiscard]] QString Path(const QString& name) const { return m_dir->filePath(name); }
    void WriteLabels(const QString& name, int count);
    // Everything in the folder but the label files and the named outputs.
    QStringList Leftovers() const;

    // Shell() uses both pointers without a check, so they must be set before it is called and
    // reset only after the last call.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutputs::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The sample layout: title and label text in every cell, 14 labels a sheet.
    QVERIFY(QDir().mkpath(QFileInfo(m_profile->FilePath()).absolutePath()));
    ReplaceFile(m_profile->FilePath(), ReadFile(QStringLiteral(ETIKOR_SAMPLES "/sample-profile.conf")));
}

// The script still needs the folder and the profile, so it runs before the resets. Its two
// patterns cover plain and hidden names but not . and .., and -f passes over a pattern that
// matched nothing. An invalid folder has an empty path, so the check keeps rm from running in some
// other directory.
void TestOutputs::cleanup()
{
    // Qt cannot remove names that are not UTF-8; the shell can.
    if (m_dir && m_dir->isValid())
        Shell(QStringLiteral("cd -- '%1' && rm -rf -- ./* ./.[!.]*").arg(m_dir->path()));
    m_dir.reset();
    m_profile.reset();
}

TestOutputs::Run TestOutputs::Shell(const QString& script)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile->ConfigHome());
    // LC_ALL outranks LANG and the other LC_ variables, so the caller's locale does not change the
    // results.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("ETIKOR"), QStringLiteral(ETIKOR_BINARY));
    env.insert(QStringLiteral("FAILING"), QStringLiteral(ETIKOR_FAILING_PRELOAD));
    // With no display to connect to and no platform plugin chosen by the caller, the program has
    // to draw its sheets on its own.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    Run run;
    // False after two minutes or if bash did not start. The second wait reaps the killed process,
    // and the caller gets the default Run, without any output collected so far.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // This looks at bash itself. A program started with exec has taken bash's place, so its death
    // by a signal gives -1; one that ran as a child of bash shows up as 128 plus the signal number
    // instead.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Puts two labels on a line: a comma follows each even number and a line break each odd one. A
// count of 2 gives "价格 0.99 MAT-100000,价格 1.99 MAT-100001" and a line break. The running number
// makes every label different. An odd count would end the file in a comma.
void TestOutputs::WriteLabels(const QString& name, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "价格 " + QByteArray::number(i) + ".99 MAT-" + QByteArray::number(100000 + i) + (i % 2 ? "\n" : ",");
    ReplaceFile(Path(name), bytes);
}

// Hidden is needed because the temporaries begin with a dot, and System because FIFOs and broken
// links are not listed without it. QDir sorts by name by default, which is why callers can compare
// the result directly with targets written in name order.
QStringList TestOutputs::Leftovers() const
{
    QStringList names =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeIf([](const QString& name) {
        return name.endsWith(QLatin1String(".etk")) || name.startsWith(QLatin1String("old"));
    });
    return names;
}

void TestOutputs::failedWriteKeepsTarget_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("limitKiB"); // ulimit -f counts 1024-byte blocks
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("targets");

    // The last writes (the final flush) fail: a PDF of about 30 KB and room for 20 KiB.
    QTest::newRow("PDF, only the end does not fit") << 400 << 20 << "--pdf out.pdf" << QStringList{"out.pdf"};
    // 3000 labels at 14 a sheet make 215 sheets, far more than 8 KiB can hold, so writing fails
    // long before the final flush.
    QTest::newRow("PDF, early writes fail") << 3000 << 8 << "--pdf out.pdf" << QStringList{"out.pdf"};
    QTest::newRow("PNG, the second sheet does not fit")
        << 40 << 40 << "--png 'out-%d.png' --dpi 150" << QStringList{"out-1.png", "out-2.png", "out-3.png"};
}

void TestOutputs::failedWriteKeepsTarget()
{
    QFETCH(int, labels);
    QFETCH(int, limitKiB);
    QFETCH(QString, command);
    QFETCH(QStringList, targets);
    WriteLabels(QStringLiteral("big.etk"), labels);
    for (const QString& target : targets)
        ReplaceFile(Path(target), "earlier output " + target.toUtf8());

    // The shell's limit is the program's: past it every write fails with EFBIG.
    const Run run = Shell(QStringLiteral("ulimit -f %1; exec \"$ETIKOR\" %2 big.etk").arg(limitKiB).arg(command));
    // Passing the limit also raises SIGXFSZ, which ends a process by default. Exit code 1
    // therefore shows that the program outlived the signal and handled the failed write; death by
    // it would give -1, as exec made the program the shell's own process.
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(err));
    QVERIFY2(err.contains(Path(targets.first()).section(u'/', -1)), qPrintable(err));
    for (const QString& target : targets)
        QCOMPARE(ReadFile(Path(target)), "earlier output " + target.toUtf8());
    QStringList expected = targets;
    // Equal only if no temporary is left, hidden ones included. The input big.etk is already
    // filtered out by its ending.
    QCOMPARE(Leftovers(), expected);
}

void TestOutputs::failingDiskKeepsTarget_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("pattern"); // the files it fails on
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QString>("named"); // the file the message names

    const QStringList pdf{"out.pdf"};
    const QString pdfTemporary = QStringLiteral("*/.out.pdf.*.tmp");
    QTest::newRow("PDF, fsync fails") << "fsync" << pdfTemporary << "--pdf out.pdf" << pdf << "out.pdf";
    QTest::newRow("PDF, close fails") << "close" << pdfTemporary << "--pdf out.pdf" << pdf << "out.pdf";
    QTest::newRow("PDF, rename fails") << "rename" << pdfTemporary << "--pdf out.pdf" << pdf << "out.pdf";
    // No PNG replaces its target before every sheet is on the disk.
    QTest::newRow("PNG, fsync of the second sheet fails")
        << "fsync"
        << "*/.out-2.png.*.tmp"
        << "--png 'out-%d.png' --dpi 50" << QStringList{"out-1.png", "out-2.png", "out-3.png"} << "out-2.png";
}

void TestOutputs::failingDiskKeepsTarget()
{
    QFETCH(QString, call);
    QFETCH(QString, pattern);
    QFETCH(QString, command);
    QFETCH(QStringList, targets);
    QFETCH(QString, named);
    WriteLabels(QStringLiteral("labels.etk"), 40); // 3 sheets of 14
    for (const QString& target : targets)
        ReplaceFile(Path(target), "earlier output " + target.toUtf8());

    // The variables stand in front of the program's name, so the preload acts on the program alone
    // and bash runs normally.
    const Run run = Shell(
        QStringLiteral("LD_PRELOAD=\"$FAILING\" ETIKOR_FAIL_CALL=%1 ETIKOR_FAIL_PATH='%2' \"$ETIKOR\" %3 labels.etk")
            .arg(call, pattern, command));
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    // Compared as a whole, so nothing else may be printed. The message has to name the target the
    // user asked for, not the temporary on which the call failed, and give the reason as EIO.
    QCOMPARE(err, QStringLiteral("无法写入文件“%1”：%2\n").arg(named, QString::fromLocal8Bit(std::strerror(EIO))));
    for (const QString& target : targets)
        QCOMPARE(ReadFile(Path(target)), "earlier output " + target.toUtf8());
    // For the PNG row this means that sheets 1 and 3, whose temporaries did not fail, are cleared
    // away too.
    QCOMPARE(Leftovers(), targets);
}

void TestOutputs::deviceFull()
{
    WriteLabels(QStringLiteral("labels.etk"), 20);
    const Run run = Shell(QStringLiteral("\"$ETIKOR\" --pdf /dev/full labels.etk"));
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(QStringLiteral("/dev/full")) && err.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(err));
    struct stat st
    {
    };
    // Still a character device: the program must write into it and not rename a finished file over
    // it, as it does for plain files.
    QVERIFY(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));
}

void TestOutputs::replacedFileKeepsMode_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    // First bytes of the new output. They prove that the target was really replaced, since an
    // untouched file would keep its mode as well.
    QTest::addColumn<QByteArray>("begins");
    QTest::addColumn<uint>("mode");

    // None is what a new file gets under umask 022.
    for (const uint mode : {0640u, 0755u, 0600u}) {
        // A new file would get 0666 without the bits of 022, which is 0644, so a kept mode cannot
        // be mistaken for a default one.
        QTest::addRow("PDF, %o", mode) << "--pdf out.pdf"
                                       << "out.pdf" << QByteArray("%PDF-") << mode;
        QTest::addRow("PNG, %o", mode) << "--png 'out-%d.png' --dpi 50"
                                       << "out-1.png" << QByteArray("\x89PNG") << mode;
    }
}

void TestOutputs::replacedFileKeepsMode()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QByteArray, begins);
    QFETCH(uint, mode);
    WriteLabels(QStringLiteral("labels.etk"), 10);
    ReplaceFile(Path(target), "earlier output");
    // Set after the file is written and by chmod, which the umask does not touch, so the target
    // starts with exactly this mode.
    QVERIFY(::chmod(QFile::encodeName(Path(target)).constData(), mode) == 0);

    const Run run = Shell(QStringLiteral("umask 022; \"$ETIKOR\" %1 labels.etk").arg(command));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(ReadFile(Path(target)).startsWith(begins));
    struct stat st
    {
    };
    QVERIFY(::stat(QFile::encodeName(Path(target)).constData(), &st) == 0);
    // The mask drops the file type bits and keeps the permissions together with setuid, setgid and
    // sticky.
    QCOMPARE(uint(st.st_mode & 07777), mode);
}

void TestOutputs::straightThroughTargets_data()
{
    // Each script has to leave the complete PDF in copy.pdf, whatever way it took there.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("mustStay"); // a FIFO that must still be one afterwards

    QTest::newRow("standard output into a pipe") << "\"$ETIKOR\" --pdf - labels.etk | cat > copy.pdf" << QString();
    // Opening a FIFO for writing blocks until someone reads, so cat is started in the background
    // first. The wait lets cat finish copy.pdf before bash exits. The script's status is then that
    // of wait, so it is the page count that tells whether the PDF arrived.
    QTest::newRow("FIFO") << "mkfifo out.pdf; cat out.pdf > copy.pdf & \"$ETIKOR\" --pdf out.pdf labels.etk; wait"
                          << "out.pdf";
    QTest::newRow("symbolic link to a FIFO")
        << "mkfifo fifo; ln -s fifo link.pdf; cat fifo > copy.pdf & \"$ETIKOR\" --pdf link.pdf labels.etk; wait"
        << "fifo";
    QTest::newRow("standard output redirected to a file") << "\"$ETIKOR\" --pdf - labels.etk > copy.pdf" << QString();
    QTest::newRow("/dev/stdout") << "\"$ETIKOR\" --pdf /dev/stdout labels.etk | cat > copy.pdf" << QString();
    // Written into the file the shell opened, not renamed over it.
    QTest::newRow("/dev/stdout redirected to a file")
        << ": > copy.pdf; i=$(stat -c %i copy.pdf); \"$ETIKOR\" --pdf /dev/stdout labels.etk > copy.pdf"
           " && [ \"$(stat -c %i copy.pdf)\" = \"$i\" ]"
        << QString();
    // Opened for appending: what the file held stays, and the whole PDF follows it.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        // The file starts with the 3 bytes "old", so its first 8 bytes must be those and "%PDF-".
        // tail -c +4 starts at the fourth byte and cuts out the PDF alone for the page count.
        QTest::addRow("%s appended to a file", name)
            << QStringLiteral("printf old > both; \"$ETIKOR\" --pdf %1 labels.etk >> both"
                              " && [ \"$(head -c 8 both)\" = 'old%PDF-' ] && tail -c +4 both > copy.pdf")
                   .arg(QLatin1String(name))
            << QString();
    }
    // 246 letters and ".pdf" make 250 bytes, within the 255 that Linux file systems commonly
    // allow. A temporary named like the others, with a dot in front and "." and ".tmp" behind,
    // would need 256 even before its changing part.
    QTest::newRow("a name near the longest a folder takes")
        << "n=$(printf 'a%.0s' $(seq 246)).pdf; \"$ETIKOR\" --pdf \"$n\" labels.etk && mv \"$n\" copy.pdf" << QString();
}

void TestOutputs::straightThroughTargets()
{
    QFETCH(QString, script);
    QFETCH(QString, mustStay);
    WriteLabels(QStringLiteral("labels.etk"), 40); // 3 sheets of 14
    const Run run = Shell(script);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(PdfPageCount(Path(QStringLiteral("copy.pdf"))), 3);
    // A FIFO is neither a link nor a regular file, so this fails if the output was renamed over
    // it.
    if (!mustStay.isEmpty())
        QVERIFY(QFileInfo(Path(mustStay)).symLinkTarget().isEmpty() && !QFileInfo(Path(mustStay)).isFile());
    // No temporary beside a target that is not a file.
    const QStringList hidden = QDir(m_dir->path()).entryList({QStringLiteral(".*.tmp")}, QDir::Hidden | QDir::Files);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u' ')));
}

void TestOutputs::labelsFromPipes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("labels");

    // Two labels, printed one a line in quotes. The comma inside the quotes of the input must not
    // split the second one.
    const QByteArray xy = "\"x\"\n\"y,z\"\n";
    QTest::newRow("- is standard input") << "printf 'x,\"y,z\"\\n' | \"$ETIKOR\" --labels -" << xy;
    QTest::newRow("/dev/stdin from a pipe") << "printf 'x,\"y,z\"\\n' | \"$ETIKOR\" --labels /dev/stdin" << xy;
    // Bash passes the pipe as a path under /dev/fd, so the program sees a file name that it can
    // read only once and not seek in.
    QTest::newRow("process substitution") << "\"$ETIKOR\" --labels <(printf 'x,\"y,z\"\\n')" << xy;
    QTest::newRow("FIFO with a writer")
        << "mkfifo in.fifo; printf 'x,\"y,z\"\\n' > in.fifo & \"$ETIKOR\" --labels in.fifo; wait" << xy;
    // read takes just the first line and leaves the shared file offset behind it. The program must
    // go on from there; starting again at the top would list "skipped" as well.
    QTest::newRow("standard input already partly read")
        << "printf 'skipped\\nx,\"y,z\"\\n' > in.etk; { read -r line; \"$ETIKOR\" --labels -; } < in.etk" << xy;
    // The file is named twice to show that the order of the arguments is kept and that a repeated
    // file is read again.
    QTest::newRow("standard input and a file, in order")
        << "printf 'f\\n' > f.etk; printf 'x\\n' | \"$ETIKOR\" --labels f.etk - f.etk"
        << QByteArray("\"f\"\n\"x\"\n\"f\"\n");
    // The first printf writes the byte order mark, because iconv adds none when asked for UTF-16LE
    // by name.
    QTest::newRow("UTF-16 from a pipe")
        << "printf '\\xff\\xfe' > u.etk; printf '价格,MAT\\n' | iconv -f UTF-8 -t UTF-16LE >> u.etk; cat u.etk | \"$ETIKOR\" --labels -"
        << QByteArray("\"价格\"\n\"MAT\"\n");
    QTest::newRow("spreadsheet quotes, --quotes standard")
        << "printf '\"他说\"\"你好\"\"\",a\"b\"\\n' | \"$ETIKOR\" --labels --quotes standard -"
        << QByteArray("\"他说\\\"你好\\\"\"\n\"a\\\"b\\\"\"\n");
    QTest::newRow("spreadsheet quotes, label rule by default")
        << "printf '\"他说\"\"你好\"\"\",a\"b\"\\n' | \"$ETIKOR\" --labels -"
        << QByteArray("\"他说你好\\\"\"\n\"ab\"\n");
    QTest::newRow("spreadsheet's CSV UTF-8: the mark does not hide the first quote")
        << "printf '\\xef\\xbb\\xbf\"a,b\",c\\n' | \"$ETIKOR\" --labels --quotes standard -"
        << QByteArray("\"a,b\"\n\"c\"\n");
    // The mark takes 2 bytes and the 262143 lines of "A" take 4 bytes each, so the last character
    // starts at byte 1048574. Its two surrogates fill 4 bytes, and the 1 MiB boundary at 1048576
    // falls between them. Half a pair has to be carried into the next chunk, or the last line
    // comes out wrong.
    QTest::newRow("UTF-16 with a character across the converter's 1 MiB chunks")
        << "python3 -c \"import sys; sys.stdout.buffer.write(b'\\xff\\xfe' + ('A\\n' * 262143 + '\\U0001F600\\n')"
           ".encode('utf-16-le'))\" > big16.etk; \"$ETIKOR\" --labels big16.etk | tail -n 1"
        << QByteArray("\"\U0001F600\"\n");
    // grep counts the lines that are exactly x or y, so each label has to appear in the PDF as
    // text of its own.
    QTest::newRow("a PDF of labels from a pipe")
        << "printf 'x,y\\n' | \"$ETIKOR\" --pdf out.pdf - && pdftotext out.pdf - | grep -c '^[xy]$'"
        << QByteArray("2\n");
}

void TestOutputs::labelsFromPipes()
{
    QFETCH(QString, script);
    const Run run = Shell(script);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QTEST(run.out, "labels");
}

void TestOutputs::refusals_data()
{
    // The rows expect 2 for options that cannot be used and 1 for input that cannot be read as
    // labels.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty pipe") << "printf '' | \"$ETIKOR\" --labels -" << 1 << QStringLiteral("文件是空的");
    QTest::newRow("--codepage UTF-16") << "printf 'x\\n' > a.etk; \"$ETIKOR\" --labels --codepage UTF-16 a.etk" << 2
                                       << QStringLiteral("UTF-16 不能用于标签文件");
    QTest::newRow("--codepage UTF-32LE") << "printf 'x\\n' > a.etk; \"$ETIKOR\" --grid --codepage UTF-32LE a.etk" << 2
                                         << QStringLiteral("不能用于标签文件");
    QTest::newRow("--png to standard output")
        << "printf 'x\\n' > a.etk; \"$ETIKOR\" --png - --dpi 96 a.etk" << 2 << QStringLiteral("%d");
    QTest::newRow("--quotes without a known style")
        << "printf 'x\\n' > a.etk; \"$ETIKOR\" --labels --quotes csv a.etk" << 2 << QStringLiteral("--quotes");
    QTest::newRow("missing file") << "\"$ETIKOR\" --labels nothing.etk" << 1 << QStringLiteral("文件不存在");
    // An endless device reaches 4 GiB having kept 1 MiB of it: a temporary file
    // allowed 16 MiB is enough, and the refusal is about the size.
    QTest::newRow("/dev/zero, temporary files held to 16 MiB")
        << "ulimit -f 16384; \"$ETIKOR\" --labels /dev/zero" << 1 << QStringLiteral("文件达到 4 GiB 或更大");
}

void TestOutputs::refusals()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = Shell(script);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A refused run must not have printed any labels first, so a script reading the pipe gets
    // nothing.
    QVERIFY(run.out.isEmpty());
}

void TestOutputs::doubledQuoteNotice_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("notice"); // empty: standard error stays empty
    QTest::newRow("label rule: said once, with the count") << QString() << QStringLiteral("有 2 个标签");
    QTest::newRow("standard: nothing to say") << QStringLiteral("--quotes standard") << QString();
}

void TestOutputs::doubledQuoteNotice()
{
    QFETCH(QString, options);
    QFETCH(QString, notice);
    // Three of the four labels hold doubled quotes, four pairs in all, yet the notice must say 2.
    // It counts neither pairs nor every label with a pair in it.
    ReplaceFile(Path(QStringLiteral("sheet.etk")), "\"a\"\"b\",\"c\"\"\"\"d\"\n\"plain\",x\"\"y\n");
    const Run run = Shell(QStringLiteral("\"$ETIKOR\" --grid %1 sheet.etk").arg(options));
    QCOMPARE(run.exitCode, 0);
    const QString err = QString::fromUtf8(run.err);
    if (notice.isEmpty()) {
        QCOMPARE(err, QString());
    } else {
        // The notice also has to name the option that reads the file the other way, and the next
        // check holds it to a single line.
        QVERIFY2(err.contains(notice) && err.contains(QStringLiteral("--quotes standard")), qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
    }
}

void TestOutputs::quietStandardError_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("--labels") << "--labels labels.etk";
    QTest::newRow("--grid") << "--grid labels.etk";
    QTest::newRow("--pdf") << "--pdf out.pdf labels.etk";
    QTest::newRow("--png") << "--png 'out-%d.png' --dpi 50 labels.etk";
}

void TestOutputs::quietStandardError()
{
    QFETCH(QString, command);
    WriteLabels(QStringLiteral("labels.etk"), 20);
    // As under cron or ssh: no XDG_RUNTIME_DIR.
    const Run run = Shell(QStringLiteral("unset XDG_RUNTIME_DIR; exec \"$ETIKOR\" %1").arg(command));
    // Shell() hands on the caller's environment, so the script unsets the variable itself. Qt is
    // known to warn when it is missing, and such a warning would fail the comparison with empty
    // output below.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
}

void TestOutputs::namesThatAreNotUtf8()
{
    // "价格" in GBK, as a zip from Chinese Windows leaves it.
    const QString name = QStringLiteral("\"$(printf '\\xbc\\xdb\\xb8\\xf1')\"");
    // The name is a piece of shell text that printf turns into bytes, because a QString cannot
    // carry these bytes unchanged. arg() fills in every %1 at once, so all the commands use the
    // same name.
    Run run = Shell(
        QStringLiteral("printf 'a,b\\n' > %1.etk && \"$ETIKOR\" --labels %1.etk && \"$ETIKOR\" --pdf %1.pdf %1.etk")
            .arg(name));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Holds the list from --labels only, so the --pdf run after it must print nothing.
    QCOMPARE(run.out, QByteArray("\"a\"\n\"b\"\n"));
    run = Shell(QStringLiteral("pdfinfo %1.pdf | grep -c '^Pages: *1$'").arg(name));
    QCOMPARE(run.out, QByteArray("1\n"));

    // Messages name it as it was meant.
    run = Shell(QStringLiteral("\"$ETIKOR\" --labels %1x.etk").arg(name));
    // No file has the extra x in its name, so this run fails and its message has to turn the GBK
    // bytes into readable text.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("价格x.etk")), run.err.constData());
}

QTEST_GUILESS_MAIN(TestOutputs)
#include "tst_outputs.moc"
