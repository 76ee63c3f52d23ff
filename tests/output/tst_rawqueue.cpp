#include "output/PrintQueue.h"

#include "PrintSystem.h"
#include "RawServer.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace PrintSystem;

// Printer commands handed to the print system as a raw job, through the
// private scheduler ctest starts (tests/printsystem).
class TestRawQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RequireScheduler(); }

    void bytesArriveUnchanged_data();
    void bytesArriveUnchanged();
    void refusalComesBack_data();
    void refusalComesBack();
};

// Commands with bytes no driver would leave alone: NUL, 0xFF, CR LF and a
// PDF's own mark, which would make a driver take it for a PDF. The queue
// sends them to a printer's raw port, here the test's.
void TestRawQueue::bytesArriveUnchanged_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("printer");
    QTest::newRow("raw queue") << kRawQueue << kRawQueue;
    QTest::newRow("raw queue, an instance") << kRawQueue << kRawQueue + QStringLiteral("/labels");
    QTest::newRow("queue with a driver") << kDriverSocketQueue << kDriverSocketQueue;
}

void TestRawQueue::bytesArriveUnchanged()
{
    QFETCH(QString, queue);
    QFETCH(QString, printer);
    CRawServer labelPrinter(CRawServer::Behaviour::ReadAll);
    QVERIFY(labelPrinter.Listening());
    QVERIFY(SocketQueueTo(queue, labelPrinter.Port()));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.prn"));
    QByteArray bytes("%PDF-1.4\r\n^XA^FO10,10^FD标签^FS^XZ\r\n");
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    ReplaceFile(file, bytes);
    const int before = LastJob(queue).id;

    const PrintJobResult job = QueueRawFile(printer, file, QStringLiteral("价签"));
    QVERIFY2(job.Accepted(), qPrintable(job.error));
    QVERIFY(job.jobId > before);
    QVERIFY(WaitUntilIdle(queue));
    const Job done = LastJob(queue);
    QCOMPARE(done.id, job.jobId);
    QCOMPARE(done.state, IPP_JSTATE_COMPLETED);
    QCOMPARE(done.title, QStringLiteral("价签"));
    QCOMPARE(labelPrinter.Received(), bytes);
}

void TestRawQueue::refusalComesBack_data()
{
    QTest::addColumn<QString>("queue");
    QTest::newRow("queue rejecting jobs") << kRefusingQueue;
    QTest::newRow("no such queue") << QStringLiteral("etikor-nowhere");
}

void TestRawQueue::refusalComesBack()
{
    QFETCH(QString, queue);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.prn"));
    ReplaceFile(file, "^XA^XZ");
    const int before = LastJob(queue).id;
    const PrintJobResult job = QueueRawFile(queue, file, QStringLiteral("价签"));
    QVERIFY(!job.Accepted());
    QVERIFY(!job.error.isEmpty());
    QCOMPARE(LastJob(queue).id, before);
}

QTEST_GUILESS_MAIN(TestRawQueue)
#include "tst_rawqueue.moc"
