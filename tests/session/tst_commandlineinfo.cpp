/*
 * Checks how an argument list becomes a command with its file, printer, script and plan fields, or
 * a usage message naming what was wrong. Window starts pass over what they do not know, while
 * print and script commands refuse it, so the rows come in those three groups, accepted input
 * apart from refused. Each table feeds the test slot of the same name, which parses one row
 * afresh, so no state passes between rows. The last two tests walk the option table itself and
 * hold the parser and the help text to it, so a new row there is tried without a new test here.
 */
#include "session/CommandLineInfo.h"
#include "session/CommandLineOptions.h"
#include "session/CommandLineUsage.h"

#include <QtTest>

// Qt Test runs a slot ending in _data first, then calls its partner once for each row. The columns
// are looked up by name and exact type, so a column renamed or retyped must change in both.
class TestCommandLineInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void printOptions_data();
    void printOptions();
    void printUsageErrors_data();
    void printUsageErrors();
    void startWhenNoCellFits();
    void scriptOptions_data();
    void scriptOptions();
    void scriptUsageErrors_data();
    void scriptUsageErrors();
    void optionsTakenAsTheTableSays();
    void usageShowsEveryRow();
};

// Rows for starts that open the window, answer DDE or register the program, with the two print
// flags for contrast.
void TestCommandLineInfo::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    // Holds exactly three entries in every row, since parse() reads positions 0 to 2.
    QTest::addColumn<QStringList>("printerDriverPort");
    QTest::addColumn<bool>("actsAsNew");

    using C = CCommandLineInfo;
    // The space and the Chinese characters show that one argument stays one file name, neither
    // split nor altered.
    const QString file = QStringLiteral("/home/用户/标签 1.etk");
    const QStringList none{QString(), QString(), QString()};
    // The flag counts with its full identifier; printUsageErrors_data() has one cut short, which
    // -p refuses.
    const QString restart = QStringLiteral("-RestartByRestartManager:0F8A3D5E-1B2C-4D6E-8F90-A1B2C3D4E5F6");

    QTest::newRow("nothing") << QStringList{} << int(C::FileNew) << QString() << none << true;
    QTest::newRow("absolute path") << QStringList{file} << int(C::FileOpen) << file << none << false;
    // The path is kept as written; it is not made absolute here.
    QTest::newRow("relative path") << QStringList{"a.etk"} << int(C::FileOpen) << QStringLiteral("a.etk") << none
                                   << false;
    // A slash starts a path, not a flag, so this opens a file instead of printing.
    QTest::newRow("/p is a path") << QStringList{"/p"} << int(C::FileOpen) << QStringLiteral("/p") << none << false;
    // If the empty string counted as a path, it would take the file's place and the real file
    // would be dropped as the second.
    QTest::newRow("empty argument skipped") << QStringList{"", file} << int(C::FileOpen) << file << none << false;
    // In the window the first path wins quietly; the same surplus after -p is a usage error.
    QTest::newRow("second path ignored") << QStringList{file, "/b.etk"} << int(C::FileOpen) << file << none << false;

    QTest::newRow("-p") << QStringList{"-p", file} << int(C::FilePrint) << file << none << false;
    // Words and flags are told apart wherever they stand, so the flag may follow its file.
    QTest::newRow("-p after the file") << QStringList{file, "-p"} << int(C::FilePrint) << file << none << false;
    // The print flags are matched by case: -P is passed over as unknown and the file simply opens.
    QTest::newRow("-P is no flag of ours") << QStringList{"-P", file} << int(C::FileOpen) << file << none << false;

    // The words after the file fill printer, driver and port in that order.
    QTest::newRow("-pt all four") << QStringList{"-pt", file, "Brother HL", "brlaser", "usb://Brother"}
                                  << int(C::FilePrintTo) << file
                                  << QStringList{"Brother HL", "brlaser", "usb://Brother"} << false;
    // Names left out stay empty and are no error; the printer itself may not be missing, see
    // printUsageErrors_data().
    QTest::newRow("-pt printer only") << QStringList{"-pt", file, "Brother HL"} << int(C::FilePrintTo) << file
                                      << QStringList{"Brother HL", QString(), QString()} << false;
    QTest::newRow("-PT is no flag of ours")
        << QStringList{"-PT", file, "P"} << int(C::FileOpen) << file << none << false;

    // The command is no longer FileNew, yet ActsAsNew() still holds.
    QTest::newRow("-dde") << QStringList{"-dde"} << int(C::FileDde) << QString() << none << true;
    QTest::newRow("-ddenoshow") << QStringList{"-ddenoshow"} << int(C::FileDdeNoShow) << QString() << none << true;
    QTest::newRow("-DDE is no flag of ours") << QStringList{"-DDE"} << int(C::FileNew) << QString() << none << true;

    // Unlike -p and -dde, the registration flags match in any mix of upper and lower case.
    // ActsAsNew() is false for them although no file is given.
    QTest::newRow("-Register") << QStringList{"-Register"} << int(C::AppRegister) << QString() << none << false;
    QTest::newRow("-REGISTER") << QStringList{"-REGISTER"} << int(C::AppRegister) << QString() << none << false;
    QTest::newRow("-regserver") << QStringList{"-regserver"} << int(C::AppRegister) << QString() << none << false;
    // The per-user spellings lead to the same command as the plain ones.
    QTest::newRow("-RegisterPerUser") << QStringList{"-RegisterPerUser"} << int(C::AppRegister) << QString() << none
                                      << false;
    QTest::newRow("-REGSERVERperuser") << QStringList{"-REGSERVERperuser"} << int(C::AppRegister) << QString() << none
                                       << false;
    QTest::newRow("-unregister") << QStringList{"-unregister"} << int(C::AppUnregister) << QString() << none << false;
    QTest::newRow("-Unregserver") << QStringList{"-Unregserver"} << int(C::AppUnregister) << QString() << none << false;
    QTest::newRow("-UNREGISTERPERUSER") << QStringList{"-UNREGISTERPERUSER"} << int(C::AppUnregister) << QString()
                                        << none << false;
    QTest::newRow("-UnregserverPerUser") << QStringList{"-UnregserverPerUser"} << int(C::AppUnregister) << QString()
                                         << none << false;
    // Ignoring case does not extend to the dashes: with two of them the flag is unknown, and the
    // start stays a plain new one.
    QTest::newRow("--Register is no flag of ours")
        << QStringList{"--Register"} << int(C::FileNew) << QString() << none << true;
    QTest::newRow("--p is no flag of ours") << QStringList{"--p", file} << int(C::FileOpen) << file << none << false;
    // The unknown word must not swallow the argument after it, or the file would be lost.
    QTest::newRow("-pdf is no option of ours, and takes no value")
        << QStringList{"-pdf", file} << int(C::FileOpen) << file << none << false;

    // The restart flag leaves the command alone: by itself the start is a new document, with a
    // file it opens that file.
    QTest::newRow("restart") << QStringList{restart} << int(C::FileNew) << QString() << none << true;
    QTest::newRow("restart with file") << QStringList{restart, file} << int(C::FileOpen) << file << none << false;
    QTest::newRow("unknown flag") << QStringList{"-x", file} << int(C::FileOpen) << file << none << false;
    // The command is settled by the last flag, so -p replaces -dde here.
    QTest::newRow("last flag wins") << QStringList{"-dde", "-p", file} << int(C::FilePrint) << file << none << false;

    // Only the print commands are strict: the window takes what a launcher passes.
    QTest::newRow("window: print options ignored")
        << QStringList{file, "--start", "3", "--dpi"} << int(C::FileOpen) << file << none << false;
    // With -p as the final command, --png, -x and the second path would each be refused. As -dde
    // comes last, strictness must be judged after all arguments are read. The first path stays as
    // the file, and ActsAsNew() holds in spite of it.
    QTest::newRow("window: print lost to -dde")
        << QStringList{"-p", file, "--png", "-x", "/b.etk", "-dde"} << int(C::FileDde) << file << none << true;
}

// Compares every field for one row. The usage error must be empty throughout, since no row here is
// one the parser may refuse.
void TestCommandLineInfo::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(QStringList, printerDriverPort);
    QFETCH(bool, actsAsNew);

    const CCommandLineInfo info = CCommandLineInfo::Parse(arguments);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(info.m_strFileName, file);
    QCOMPARE(info.m_strPrinterName, printerDriverPort.at(0));
    QCOMPARE(info.m_strDriverName, printerDriverPort.at(1));
    QCOMPARE(info.m_strPortName, printerDriverPort.at(2));
    QCOMPARE(info.ActsAsNew(), actsAsNew);
    QCOMPARE(info.m_strUsageError, QString());
}

// What -p and -pt take: the file, for -pt the printer, driver and port,
// and --start and --copies, in any order.
void TestCommandLineInfo::printOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("printerDriverPort");
    // Declared qint64, so the rows must write qint64(1): a plain 1 is an int and does not match
    // the column.
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("copies");

    using C = CCommandLineInfo;
    const QString file = QStringLiteral("/home/用户/标签 1.etk");
    const QStringList none{QString(), QString(), QString()};
    const QString restart = QStringLiteral("-RestartByRestartManager:0F8A3D5E-1B2C-4D6E-8F90-A1B2C3D4E5F6");

    QTest::newRow("-p, no options") << QStringList{"-p", file} << int(C::FilePrint) << file << none << qint64(1) << 1;
    QTest::newRow("-p, start and copies") << QStringList{"-p", file, "--start", "5", "--copies", "3"}
                                          << int(C::FilePrint) << file << none << qint64(5) << 3;
    // The option takes its value before files are looked for; otherwise 14 would become the file
    // and the real path a surplus one.
    QTest::newRow("-p, a value is no file")
        << QStringList{"-p", "--start", "14", file} << int(C::FilePrint) << file << none << qint64(14) << 1;
    // 999 is the last count accepted; 1000 is among the refused rows.
    QTest::newRow("-p, the largest copies")
        << QStringList{file, "--copies", "999", "-p"} << int(C::FilePrint) << file << none << qint64(1) << 999;
    // A repeated option overwrites: 4 is read first, then 2 replaces it.
    QTest::newRow("-p, the last value counts") << QStringList{"-p", file, "--start", "4", "--start", "2"}
                                               << int(C::FilePrint) << file << none << qint64(2) << 1;
    // The one flag without a meaning for printing that a strict command still lets through.
    QTest::newRow("-p, a restart flag") << QStringList{"-p", file, restart} << int(C::FilePrint) << file << none
                                        << qint64(1) << 1;
    // With --copies 2 and --start 3 taken out, the words left are the file, P, D and Port, which
    // fill the four places in order.
    QTest::newRow("-pt, options among the names")
        << QStringList{"-pt", file, "--copies", "2", "P", "--start", "3", "D", "Port"} << int(C::FilePrintTo) << file
        << QStringList{"P", "D", "Port"} << qint64(3) << 2;
    // Places are given by the order of the words alone, so P is the printer although -pt comes
    // after it.
    QTest::newRow("-pt, printer before the flag") << QStringList{file, "P", "-pt"} << int(C::FilePrintTo) << file
                                                  << QStringList{"P", QString(), QString()} << qint64(1) << 1;
    // Were the empty argument between file and P counted, P would slip from printer to driver.
    QTest::newRow("-pt, empty arguments skipped") << QStringList{"-pt", "", file, "", "P"} << int(C::FilePrintTo)
                                                  << file << QStringList{"P", QString(), QString()} << qint64(1) << 1;
}

// No cell count is passed to Parse() here, so its default must admit the largest start in the
// table, 14.
void TestCommandLineInfo::printOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(QStringList, printerDriverPort);
    QFETCH(qint64, start);
    QFETCH(int, copies);

    const CCommandLineInfo info = CCommandLineInfo::Parse(arguments);
    QCOMPARE(info.m_strUsageError, QString());
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(info.m_strFileName, file);
    QCOMPARE(QStringList({info.m_strPrinterName, info.m_strDriverName, info.m_strPortName}), printerDriverPort);
    QCOMPARE(info.m_plan.start, start);
    QCOMPARE(info.m_plan.copies, copies);
    QVERIFY(!info.ShowsWindow());
}

// Anything -p or -pt cannot use is named; the command stays, so no window opens.
void TestCommandLineInfo::printUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The rows may stream plain literals: Qt Test turns them into a QString, read as UTF-8.
    QTest::addColumn<QString>("message");

    const QString file = QStringLiteral("/home/用户/标签 1.etk");
    QTest::newRow("-p, unknown option") << QStringList{"-p", file, "--x"} << "-p 不接受选项：--x";
    // The refused option is what gets named, not the 96 after it, which would otherwise look like
    // a second file.
    QTest::newRow("-p, --dpi") << QStringList{"-p", file, "--dpi", "96"} << "-p 不接受选项：--dpi";
    QTest::newRow("-p, --png") << QStringList{"-p", file, "--png", "s%d.png"} << "-p 不接受选项：--png";
    QTest::newRow("-p, --codepage") << QStringList{"-p", "--codepage", "GBK", file} << "-p 不接受选项：--codepage";
    QTest::newRow("-pt, unknown flag") << QStringList{"-pt", file, "P", "-x"} << "-pt 不接受选项：-x";
    // A script command is recognised in first place; after -p it is one more option that printing
    // does not take.
    QTest::newRow("-p, a command for scripts") << QStringList{"-p", file, "--labels"} << "-p 不接受选项：--labels";
    QTest::newRow("-p, -h") << QStringList{"-p", file, "-h"} << "-p 不接受选项：-h";
    // For the script commands -- ends the options; for printing it is refused like any other
    // unknown option.
    QTest::newRow("-p, -- ends nothing") << QStringList{"-p", "--", file} << "-p 不接受选项：--";
    // A lone dash is a file name to the script commands, but an option here, and it is reported
    // ahead of the missing file.
    QTest::newRow("-p, a lone dash") << QStringList{"-p", "-"} << "-p 不接受选项：-";
    QTest::newRow("-p, restart flag cut short")
        << QStringList{"-p", file, "-RestartByRestartManager:0F8A"} << "-p 不接受选项：-RestartByRestartManager:0F8A";
    QTest::newRow("-p, a second file") << QStringList{"-p", file, "/b.etk"}
                                       << "-p 只能打印一个文件，多余的参数：/b.etk";
    // The first path is the file and the later one is named as surplus, even though the flag is
    // read after both.
    QTest::newRow("-p, a second file before it")
        << QStringList{"/a.etk", file, "-p"} << QStringLiteral("-p 只能打印一个文件，多余的参数：%1").arg(file);
    // File, P, D and Port fill the four places, so the fifth word is the one named.
    QTest::newRow("-pt, a word past the port") << QStringList{"-pt", file, "P", "D", "Port", "more"}
                                               << "-pt 后面只有文件、打印机、驱动程序和端口，多余的参数：more";
    QTest::newRow("-p, no file") << QStringList{"-p"} << "-p 后面缺少要打印的文件。";
    // The 2 belongs to --start and does not pass for the file.
    QTest::newRow("-p, only options") << QStringList{"-p", "--start", "2"} << "-p 后面缺少要打印的文件。";
    QTest::newRow("-pt, no file") << QStringList{"-pt"} << "-pt 后面缺少要打印的文件。";
    QTest::newRow("-pt, no printer") << QStringList{"-pt", file} << "-pt 后面缺少打印机名称。";
    // Empty arguments are skipped, so this ends as if no printer had been written.
    QTest::newRow("-pt, empty printer") << QStringList{"-pt", file, ""} << "-pt 后面缺少打印机名称。";
    QTest::newRow("--start without value") << QStringList{"-p", file, "--start"} << "--start 后面缺少标签位置。";
    // --start names the cells of the sheet in use; past them is refused once the document is read.
    QTest::newRow("--start 0") << QStringList{"-p", file, "--start", "0"} << "--start 必须是 1 到 16 之间的整数：0";
    // The word after --start is taken as its value even with a dash in front; the message is about
    // the range, not about an unknown flag -3.
    QTest::newRow("--start -3") << QStringList{"-pt", file, "P", "--start", "-3"}
                                << "--start 必须是 1 到 16 之间的整数：-3";
    QTest::newRow("--start x") << QStringList{"-p", file, "--start", "x"} << "--start 必须是 1 到 16 之间的整数：x";
    // One more than the largest int: it must be refused and shown as typed, not wrapped round to a
    // negative number.
    QTest::newRow("--start past an int") << QStringList{"-p", file, "--start", "2147483648"}
                                         << "--start 必须是 1 到 16 之间的整数：2147483648";
    QTest::newRow("--copies without value") << QStringList{"-p", file, "--copies"} << "--copies 后面缺少份数。";
    QTest::newRow("--copies 0") << QStringList{"-p", file, "--copies", "0"} << "--copies 必须是 1 到 999 之间的整数：0";
    QTest::newRow("--copies 1000") << QStringList{"-p", file, "--copies", "1000"}
                                   << "--copies 必须是 1 到 999 之间的整数：1000";
    QTest::newRow("--copies x") << QStringList{"-p", file, "--copies", "x"} << "--copies 必须是 1 到 999 之间的整数：x";
}

void TestCommandLineInfo::startWhenNoCellFits()
{
    // Every start gives the same blank sheet, so any up to the largest is taken.
    const QStringList arguments{"-p", "a.etk", "--start", "0"};
    // The second argument is the number of cells on the sheet and so the upper limit of --start.
    // Zero cells lift that limit to 2147483647, while the lower limit of 1 still holds.
    QCOMPARE(CCommandLineInfo::Parse(arguments, 0).m_strUsageError,
             QStringLiteral("--start 必须是 1 到 2147483647 之间的整数：0"));
    // The largest start must also come through unchanged, not just without an error.
    QCOMPARE(CCommandLineInfo::Parse({"-p", "a.etk", "--start", "2147483647"}, 0).m_plan.start, 2147483647);
}

void TestCommandLineInfo::printUsageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // Sixteen cells give the upper limit that the --start messages of the table quote.
    const CCommandLineInfo info = CCommandLineInfo::Parse(arguments, 16);
    QCOMPARE(info.m_strUsageError, message);
    // The command outlives the error, so a caller can still tell a failed print from a window
    // start.
    QVERIFY(info.Prints());
    QVERIFY(!info.ShowsWindow());
}

// A command for scripts, first, then its options among its files.
void TestCommandLineInfo::scriptOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("files");
    // Read by name through QTEST in scriptOptions(), as are dpi and copies, so it has no fetch
    // there.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<int>("quotes"); // -1: not given
    // 0 stands for a resolution not given.
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("copies");

    using C = CCommandLineInfo;
    const int none = -1;
    // Script commands keep words with a single dash as files, so -x is one here although printing
    // refuses it. The order is that of the arguments, not sorted.
    QTest::newRow("--labels, files in order, - and -x among them")
        << QStringList{"--labels", "b.etk", "-", "-x", "a.etk"} << int(C::ListLabels)
        << QStringList{"b.etk", "-", "-x", "a.etk"} << QString() << QString() << none << 0 << qint64(1) << 1;
    // Each option removes itself and its value from the list: of six words after --grid, two files
    // remain.
    QTest::newRow("--grid, --codepage and --quotes among the files")
        << QStringList{"--grid", "a.etk", "--codepage", "Big5", "b.etk", "--quotes", "standard"} << int(C::ShowGrid)
        << QStringList{"a.etk", "b.etk"} << QString() << "Big5" << int(QuoteStyle::Standard) << 0 << qint64(1) << 1;
    QTest::newRow("--pdf, start and copies")
        << QStringList{"--pdf", "out.pdf", "--start", "3", "a.etk", "--copies", "2"} << int(C::ExportPdf)
        << QStringList{"a.etk"} << "out.pdf" << QString() << none << 0 << qint64(3) << 2;
    // The first dash is the value of --pdf, the last one an input file; both are kept as written.
    QTest::newRow("--pdf to standard output")
        << QStringList{"--pdf", "-", "--quotes", "label", "-"} << int(C::ExportPdf) << QStringList{"-"} << "-"
        << QString() << int(QuoteStyle::Label) << 0 << qint64(1) << 1;
    // 2400 is the highest resolution taken, and the %d in the name reaches the output field
    // unreplaced.
    QTest::newRow("--png with --dpi") << QStringList{"--png", "s%d.png", "--dpi", "2400", "a.etk"} << int(C::ExportPng)
                                      << QStringList{"a.etk"} << "s%d.png" << QString() << none << 2400 << qint64(1)
                                      << 1;
    // After -- even a known option is a file name: --codepage lands in the files and the code page
    // stays empty.
    QTest::newRow("-- ends the options") << QStringList{"--labels", "--", "--codepage", "--x"} << int(C::ListLabels)
                                         << QStringList{"--codepage", "--x"} << QString() << QString() << none << 0
                                         << qint64(1) << 1;
    QTest::newRow("the last value counts")
        << QStringList{"--pdf", "o.pdf", "--copies", "4", "a.etk", "--copies", "5"} << int(C::ExportPdf)
        << QStringList{"a.etk"} << "o.pdf" << QString() << none << 0 << qint64(1) << 5;
    // Help and version read nothing after them, as always.
    QTest::newRow("--help") << QStringList{"--help", "--x", "a.etk"} << int(C::ShowHelp) << QStringList{} << QString()
                            << QString() << none << 0 << qint64(1) << 1;
    QTest::newRow("-h") << QStringList{"-h"} << int(C::ShowHelp) << QStringList{} << QString() << QString() << none << 0
                        << qint64(1) << 1;
    // After --labels the word --x would be refused; here it is not even looked at, so there is
    // neither an error nor a file.
    QTest::newRow("--version") << QStringList{"--version", "--x"} << int(C::ShowVersion) << QStringList{} << QString()
                               << QString() << none << 0 << qint64(1) << 1;
}

void TestCommandLineInfo::scriptOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QStringList, files);
    QFETCH(QString, codePage);
    QFETCH(int, quotes);
    QFETCH(qint64, start);

    const CCommandLineInfo info = CCommandLineInfo::Parse(arguments, 16);
    QCOMPARE(info.m_strUsageError, QString());
    QCOMPARE(int(info.m_nShellCommand), command);
    QVERIFY(info.ForScripts());
    QVERIFY(!info.ShowsWindow());
    QCOMPARE(info.m_files, files);
    // QTEST compares with the column of that name in the current row.
    QTEST(info.m_strOutput, "output");
    QCOMPARE(QString::fromLatin1(info.m_codePage), codePage);
    // The quote style is optional; -1 takes the place of an absent one so that one int column
    // covers both cases.
    QCOMPARE(info.m_quotes ? int(*info.m_quotes) : -1, quotes);
    QTEST(info.m_nDpi, "dpi");
    QCOMPARE(qint64(info.m_plan.start), start);
    QTEST(info.m_plan.copies, "copies");
}

// Reported as they are, without the usage below them.
void TestCommandLineInfo::scriptUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no file") << QStringList{"--labels"} << "--labels 需要至少一个标签文件。";
    QTest::newRow("only options") << QStringList{"--grid", "--quotes", "label"} << "--grid 需要至少一个标签文件。";
    QTest::newRow("unknown option") << QStringList{"--grid", "a.etk", "--frobnicate"} << "不认识的选项：--frobnicate";
    // Options are checked against the command in use: --pdf takes --start, --labels does not.
    QTest::newRow("--start is not for --labels")
        << QStringList{"--labels", "--start", "2", "a.etk"} << "不认识的选项：--start";
    QTest::newRow("--dpi is not for --pdf")
        << QStringList{"--pdf", "o.pdf", "--dpi", "96", "a.etk"} << "不认识的选项：--dpi";
    QTest::newRow("a command only comes first") << QStringList{"--labels", "a.etk", "--grid"} << "不认识的选项：--grid";
    QTest::newRow("--help only comes first") << QStringList{"--labels", "a.etk", "--help"} << "不认识的选项：--help";
    QTest::newRow("--codepage without name")
        << QStringList{"--grid", "a.etk", "--codepage"} << "--codepage 后面缺少代码页名称。";
    // The name is checked while parsing, before any file is read.
    QTest::newRow("unknown code page") << QStringList{"--labels", "--codepage", "NO-SUCH", "a.etk"}
                                       << "不认识的代码页：NO-SUCH";
    QTest::newRow("--quotes csv") << QStringList{"--labels", "--quotes", "csv", "a.etk"}
                                  << "--quotes 后面须是 label（标签文件规则）或 standard（电子表格规则）。";
    QTest::newRow("--pdf without output") << QStringList{"--pdf"} << "--pdf 后面缺少输出文件名。";
    // A word that looks like an option is not taken as the output name, or a file called
    // --codepage would be written; the lone dash is the exception, shown in scriptOptions_data().
    QTest::newRow("--pdf, an option for output")
        << QStringList{"--pdf", "--codepage", "GBK", "a.etk"} << "--pdf 后面缺少输出文件名。";
    QTest::newRow("--png without --dpi") << QStringList{"--png", "s%d.png", "a.etk"}
                                         << "--png 需要用 --dpi 给出分辨率。";
    // The missing value is reported, not the missing --dpi, since the option itself was given.
    QTest::newRow("--dpi without value") << QStringList{"--png", "s%d.png", "a.etk", "--dpi"}
                                         << "--dpi 后面缺少分辨率。";
    QTest::newRow("--dpi 2401") << QStringList{"--png", "s%d.png", "--dpi", "2401", "a.etk"}
                                << "--dpi 必须是 1 到 2400 之间的整数：2401";
    QTest::newRow("--start 0") << QStringList{"--pdf", "o.pdf", "--start", "0", "a.etk"}
                               << "--start 必须是 1 到 16 之间的整数：0";
    // A valid --dpi is included so that the bad copies value is the one thing left to report.
    QTest::newRow("--copies x") << QStringList{"--png", "s%d.png", "--dpi", "9", "--copies", "x", "a.etk"}
                                << "--copies 必须是 1 到 999 之间的整数：x";
}

void TestCommandLineInfo::scriptUsageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CCommandLineInfo info = CCommandLineInfo::Parse(arguments, 16);
    QCOMPARE(info.m_strUsageError, message);
    // Holds after an error too, so the caller still knows that a script command was asked for.
    QVERIFY(info.ForScripts());
}

// Every option of the table, after every command that reads labels or
// paints sheets: taken exactly by the commands its row names, and refused
// with the command's own message by the others.
void TestCommandLineInfo::optionsTakenAsTheTableSays()
{
    // Counts the pairs really checked; with none, the loops would pass without proving anything.
    int tried = 0;
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.role != CommandLineOption::Option)
            continue;
        for (const CommandLineOption& command : CommandLineOptions()) {
            // Help and version read nothing after them.
            if (!command.command || command.command == CCommandLineInfo::ShowHelp
                || command.command == CCommandLineInfo::ShowVersion)
                continue;
            // One spelling per row is enough here; the refusal message is expected to quote this
            // same spelling.
            QStringList arguments{command.spellings.first()};
            // A command with a value of its own gets one first, so that it does not take the file
            // name for it.
            if (command.valueName)
                arguments << QStringLiteral("out-%d");
            // The words a.etk and P serve as file and printer for -pt. The option stands last and
            // without a value, as only its acceptance matters.
            arguments << QStringLiteral("a.etk") << QStringLiteral("P") << option.spellings.first();
            const CCommandLineInfo info = CCommandLineInfo::Parse(arguments);
            // Commands that neither print nor serve scripts ignore unknown options, so there is no
            // refusal to compare.
            if (!info.Prints() && !info.ForScripts())
                continue;
            const QString written = option.spellings.first();
            // Just these two messages count as a refusal. An accepted option may still end in
            // another error, such as its missing value or, after -p, the surplus P; a refused one
            // must be named ahead of those.
            const bool refused = info.m_strUsageError == QStringLiteral("不认识的选项：%1").arg(written)
                || info.m_strUsageError == QStringLiteral("%1 不接受选项：%2").arg(command.spellings.first(), written);
            // Exactly one of the two must be true. For --dpi after --pdf the parser refuses, so
            // the row of --dpi must not list ExportPdf.
            QVERIFY2(refused != option.takenBy.contains(*command.command),
                     qPrintable(arguments.join(u' ') + QStringLiteral(": ") + info.m_strUsageError));
            ++tried;
        }
    }
    QVERIFY(tried > 0);
}

// The help has a line for each row: all its spellings, its value, and its
// description; each command's first spelling also stands in the usage lines
// above them, unless its row keeps it out.
void TestCommandLineInfo::usageShowsEveryRow()
{
    const QString usage = CommandLineUsage();
    // The heading of the command list divides the help: usage lines above it, one entry per row
    // from it on. It must not stand at the very start, or there would be no usage lines to search.
    const qsizetype listed = usage.indexOf(QStringLiteral("\n命令：\n"));
    QVERIFY(listed > 0);
    const QString usageLines = usage.left(listed);
    const QString list = usage.mid(listed);
    for (const CommandLineOption& row : CommandLineOptions()) {
        // The line break and two spaces tie the match to the start of an entry, so spellings
        // mentioned inside a description do not count. The heading's own line break serves the
        // first entry.
        QString heading = QStringLiteral("\n  ") + row.spellings.join(QStringLiteral(", "));
        if (row.valueName)
            heading += u' ' + QCoreApplication::translate("CommandLine", row.valueName);
        // Looked up in the same translation context as the value name; with no translation loaded
        // the source text comes back.
        const QString description = QCoreApplication::translate("CommandLine", row.description);
        QVERIFY2(list.contains(heading), qPrintable(heading));
        // The test for empty text is needed because every string contains the empty one, so a row
        // without a description would pass.
        QVERIFY2(!description.isEmpty() && list.contains(description), qPrintable(heading));
        // Compared as equal, not merely required: a row marked NoUsageLine must be absent above
        // the list just as the others must be present.
        QCOMPARE(usageLines.contains(QStringLiteral("etikor ") + row.spellings.first())
                     || usageLines.contains(QStringLiteral(" | ") + row.spellings.first()),
                 row.usage != CommandLineOption::NoUsageLine);
    }
}

// Starts a QCoreApplication without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestCommandLineInfo)
#include "tst_commandlineinfo.moc"
