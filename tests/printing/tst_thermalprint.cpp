/*
 * Prints a small label file and compares what a listening local server received, byte for byte,
 * with what the program writes for the same file and options. The command line tests run the
 * program as a separate process, while the dialog and calibration tests drive a main frame inside
 * this one. Both find a printer's language and resolution in the temporary profile, so a test
 * saves that marking before it prints. Whether a queue took a job is judged by its last job id,
 * noted just before printing and read again afterwards.
 */
#include "EtikorProcess.h"
#include "PrintDialogAnswers.h"
#include "PrintSystem.h"
#include "RawServer.h"
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "dialogs/UserDialogs.h"
#include "printing/PrintController.h"
#include "session/DocManager.h"
#include "settings/ThermalPrinterSettings.h"

#include <QAction>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace PrintSystem;

namespace {

// Sets the two values these tests vary and leaves the other settings at their defaults.
ThermalPrinterSettings Marked(PrinterLanguage language, int dpi)
{
    ThermalPrinterSettings settings;
    settings.language = language;
    settings.dpi = dpi;
    return settings;
}

} // namespace

// Label printers marked ZPL or TSPL: -p, -pt and the print dialog send them
// the labels as the commands --zpl and --tspl write, through a raw queue
// (the private scheduler's, sending to a port this test listens on) or
// straight to a socket:// address; and every way that can fail fails
// aloud, sending nothing.
class TestThermalPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RequireScheduler(); }
    void init();
    void cleanup();

    void printerGetsTheWrittenLabels_data();
    void printerGetsTheWrittenLabels();
    void failuresSendNothing_data();
    void failuresSendNothing();
    void printDialogSendsCommands();
    void printDialogRefusesPageRange();
    void calibrationPageRefused();

private:
    // What --zpl or --tspl writes for the label file with these options.
    QByteArray Written(const QString& language, const QStringList& options);

    // Made anew by init() for each test and each data row, so a marking saved by one row is not
    // found by the next.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

// A QVERIFY that fails here makes Qt Test skip the test function itself, so no test runs without
// its folder.
void TestThermalPrint::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    UseSampleLayoutWithoutTitle(*m_profile);
    m_file = m_dir->filePath(QStringLiteral("labels.etk"));
    // Three labels, one a line. The file is rewritten for each row because
    // printDialogRefusesPageRange() puts other content in it.
    ReplaceFile(m_file, "A01\nA02\nA03\n");
}

// Runs after a failed test too: a failing QVERIFY returns early from the test function, so
// whatever reaches beyond one test is undone here and not at the end of that test.
void TestThermalPrint::cleanup()
{
    // The print dialog handler of printDialogSendsCommands() captures a local variable by
    // reference and must not be called once that test has returned.
    UserDialogs::UseStandardDialogs();
    // The variable belongs to the whole process and would otherwise still name a default printer
    // in later tests.
    qunsetenv("LPDEST");
    m_profile.reset();
    m_dir.reset();
}

// Runs the program with the same profile as the printing under test, so both work from the same
// layout. A failed run is only logged here, and the caller gets whatever output there was,
// possibly none.
QByteArray TestThermalPrint::Written(const QString& language, const QStringList& options)
{
    const EtikorRun run =
        RunEtikor(QStringList{language, QStringLiteral("-"), m_file} + options, m_profile->ConfigHome());
    if (run.exitCode != 0 || run.output.isEmpty())
        qWarning("%s - failed: %s", qPrintable(language), qPrintable(run.errors));
    return run.output;
}

void TestThermalPrint::printerGetsTheWrittenLabels_data()
{
    // Placeholders are needed because Qt Test builds the rows before init() has run: neither the
    // label file's path nor the server's port exists yet.
    QTest::addColumn<QStringList>("arguments"); // @FILE@, @PRINTER@
    QTest::addColumn<bool>("throughQueue");     // else to the socket address
    QTest::addColumn<int>("language");          // as marked; -1: not marked
    QTest::addColumn<QStringList>("written");   // what writes the same bytes

    const int zpl = int(PrinterLanguage::Zpl);
    const int tspl = int(PrinterLanguage::Tspl);
    const QStringList pt{"-pt", "@FILE@", "@PRINTER@"};
    QTest::newRow("queue, ZPL") << pt << true << zpl << QStringList{"--zpl"};
    // The 300 serves twice: it is passed to the run that writes the expected bytes, and it makes
    // the test mark the printer with 300 dpi.
    QTest::newRow("queue, TSPL at 300 dpi") << pt << true << tspl << QStringList{"--tspl", "--dpi", "300"};
    QTest::newRow("queue, start and copies") << (pt + QStringList{"--start", "5", "--copies", "3"}) << true << zpl
                                             << QStringList{"--zpl", "--start", "5", "--copies", "3"};
    QTest::newRow("-p to the default printer, ZPL")
        << QStringList{"-p", "@FILE@"} << true << zpl << QStringList{"--zpl"};
    // With no marking saved, a socket address is expected to get ZPL.
    QTest::newRow("socket, not marked") << pt << false << -1 << QStringList{"--zpl"};
    QTest::newRow("socket, TSPL at 300 dpi") << pt << false << tspl << QStringList{"--tspl", "--dpi", "300"};
    QTest::newRow("socket, copies") << (pt + QStringList{"--copies", "2"}) << false << zpl
                                    << QStringList{"--zpl", "--copies", "2"};
}

void TestThermalPrint::printerGetsTheWrittenLabels()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, throughQueue);
    QFETCH(int, language);
    QFETCH(QStringList, written);
    CRawServer labelPrinter(CRawServer::Behaviour::ReadAll);
    QVERIFY(labelPrinter.Listening());
    const QString printer = throughQueue ? kRawQueue : QStringLiteral("socket://127.0.0.1:%1").arg(labelPrinter.Port());
    if (throughQueue)
        QVERIFY(SocketQueueTo(kRawQueue, labelPrinter.Port()));
    if (language >= 0) {
        // The marked resolution has to match the expected bytes: --dpi 300 among the options gives
        // 300, and a row without it gives 203.
        const int dpi = written.contains(QStringLiteral("300")) ? 300 : 203;
        QVERIFY(SaveThermalPrinterSettings(printer, Marked(PrinterLanguage(language), dpi)));
    }
    // -p prints on the default printer.
    qputenv("LPDEST", kRawQueue.toUtf8());
    // The list is passed by reference, so Written() sees it after takeFirst() has removed the
    // language: from --tspl, --dpi, 300 it gets --tspl as the language and --dpi, 300 as the
    // options.
    const QByteArray expected = Written(written.takeFirst(), written);
    QVERIFY(!expected.isEmpty());
    const int before = LastJob(kRawQueue).id;

    arguments.replaceInStrings(QStringLiteral("@FILE@"), m_file);
    arguments.replaceInStrings(QStringLiteral("@PRINTER@"), printer);
    const EtikorRun run = RunEtikor(arguments, m_profile->ConfigHome());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    if (throughQueue) {
        // The program may end before the queue has passed the job on, so the received bytes are
        // compared only once the queue is idle.
        QVERIFY(WaitUntilIdle(kRawQueue));
        const Job job = LastJob(kRawQueue);
        QVERIFY2(job.id > before, "no job arrived");
        QCOMPARE(job.state, IPP_JSTATE_COMPLETED);
    } else {
        // LPDEST still names the raw queue here, so an unchanged id shows that the socket address
        // was used directly and not the default printer.
        QCOMPARE(LastJob(kRawQueue).id, before);
    }
    QCOMPARE(labelPrinter.Received(), expected);
}

void TestThermalPrint::failuresSendNothing_data()
{
    QTest::addColumn<QString>("printer"); // @SILENT@, @CLOSED@: such a local port
    QTest::addColumn<QString>("message");

    QTest::newRow("queue rejecting jobs") << kRefusingQueue << kRefusingReason;
    QTest::newRow("no such queue") << "etikor-nowhere"
                                   << "找不到打印机“etikor-nowhere”";
    QTest::newRow("socket refused") << "socket://127.0.0.1:@CLOSED@"
                                    << "拒绝";
    QTest::newRow("socket not answering") << "socket://127.0.0.1:@SILENT@"
                                          << "没有应答";
    // The closing bracket of the IPv6 address is missing, and the message is expected to show the
    // form an address must have.
    QTest::newRow("not an address") << "socket://[::1"
                                    << "socket://主机[:端口]";
}

void TestThermalPrint::failuresSendNothing()
{
    QFETCH(QString, printer);
    QFETCH(QString, message);
    CSilentListener silent;
    QVERIFY(silent.Full());
    // Each replacement changes only the row that holds its placeholder; the other printer names
    // pass through as they are.
    printer.replace(QStringLiteral("@SILENT@"), QString::number(silent.Port()));
    printer.replace(QStringLiteral("@CLOSED@"), QString::number(ClosedPort()));
    QVERIFY(SaveThermalPrinterSettings(printer, Marked(PrinterLanguage::Zpl, 203)));
    // Only a queue has job ids to compare. For a socket address the exit code and the messages are
    // the whole check.
    const bool queue = !printer.startsWith(QStringLiteral("socket:"));
    const int before = queue ? LastJob(printer).id : 0;

    const EtikorRun run = RunEtikor({QStringLiteral("-pt"), m_file, printer}, m_profile->ConfigHome());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // The error must not come with a message that reports something as done.
    QVERIFY2(!run.errors.contains(QStringLiteral("已把")), qPrintable(run.errors));
    if (queue)
        QCOMPARE(LastJob(printer).id, before);
}

void TestThermalPrint::printDialogSendsCommands()
{
    CRawServer labelPrinter(CRawServer::Behaviour::ReadAll);
    QVERIFY(SocketQueueTo(kRawQueue, labelPrinter.Port()));
    QVERIFY(SaveThermalPrinterSettings(kRawQueue, Marked(PrinterLanguage::Zpl, 203)));
    // The --copies 2 here matches the 2 in the plan set below, not the copies chosen in the
    // dialog.
    const QByteArray expected = Written(QStringLiteral("--zpl"), {QStringLiteral("--copies"), QStringLiteral("2")});

    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(m_file));
    frame.PrintController().Printer().setPrinterName(kRawQueue);
    frame.PrintController().SetPlan(SheetPlan{1, 2});
    // Shows that the dialog was really run and answered, as otherwise nothing would set it.
    bool asked = false;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        dialog.show();
        // Two copies of the whole job, each label twice in it.
        asked = AnswerPrintDialog(dialog, 0, 0, 2);
        return dialog.result();
    };
    const int before = LastJob(kRawQueue).id;
    CRecordingSink sink;
    frame.Action(CommandId::FilePrint)->trigger();
    QVERIFY(asked);
    QVERIFY2(sink.warnings.isEmpty(), qPrintable(sink.warnings.join(u'\n')));
    QVERIFY(WaitUntilIdle(kRawQueue));
    QVERIFY(LastJob(kRawQueue).id > before);
    // The two kinds of copies multiply: three labels, each twice, make six in one pass, and two
    // passes make twelve.
    QCOMPARE(labelPrinter.Received(), expected.repeated(2));
}

// Its commands are the whole job: pages cannot be picked from it.
void TestThermalPrint::printDialogRefusesPageRange()
{
    QVERIFY(SaveThermalPrinterSettings(kRawQueue, Marked(PrinterLanguage::Tspl, 203)));
    ReplaceFile(m_file, QByteArray("A\n").repeated(30)); // three sheets
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(m_file));
    frame.PrintController().Printer().setPrinterName(kRawQueue);
    CRecordingSink sink;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        dialog.show();
        // Pages 2 to 3 do exist among the three sheets, so the refusal comes from picking pages at
        // all and not from a range out of bounds.
        AnswerPrintDialog(dialog, 2, 3);
        return dialog.result();
    };
    const int before = LastJob(kRawQueue).id;
    frame.Action(CommandId::FilePrint)->trigger();
    QCOMPARE(LastJob(kRawQueue).id, before);
    // Exactly one warning: the user is told, and told once.
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY2(sink.warnings.first().contains(QStringLiteral("不能只打印其中几页")), qPrintable(sink.warnings.first()));
}

// The calibration page is a PDF for a driver, which such a printer would
// print as text.
void TestThermalPrint::calibrationPageRefused()
{
    QVERIFY(SaveThermalPrinterSettings(kRawQueue, Marked(PrinterLanguage::Zpl, 203)));
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    CRecordingSink sink;
    const int before = LastJob(kRawQueue).id;
    // The refusal shows in three ways: a false result, no new job in the queue and one warning
    // that names the printer.
    QVERIFY(!frame.PrintController().PrintCalibrationPage(kRawQueue, PrinterCalibration()));
    QCOMPARE(LastJob(kRawQueue).id, before);
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY2(sink.warnings.first().contains(kRawQueue), qPrintable(sink.warnings.first()));
}

// Supplies a main() with the application object that the frames and dialogs need. The moc file is
// included below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestThermalPrint)
#include "tst_thermalprint.moc"
