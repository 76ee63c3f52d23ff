/*
 * Sends bytes to a printer's raw TCP port and checks what arrives, or what is reported when the
 * job fails. ParseSocketAddress is tried alone against a table; the other tests build an address
 * with Address(), make data with Bytes() and pass both to SendToSocket, which takes an open device
 * or a file name. The far end is a server inside the test that reads, resets or stays silent, so
 * no printer is needed. A result is judged by Sent(), by the byte counts and by the text of the
 * error.
 */
#include "output/PrinterSocket.h"

#include "RawServer.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtTest>

#include <random>

namespace {

// Bytes of every value, as printer commands with a picture in them hold.
QByteArray Bytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeded with the size, so a given size yields the same bytes on each run and a failure can be
    // repeated.
    std::mt19937 random(size);
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

QString Address(const QString& host, quint16 port) { return QStringLiteral("socket://%1:%2").arg(host).arg(port); }

} // namespace

class TestPrinterSocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressRead_data();
    void addressRead();
    void printerGetsEveryByte_data();
    void printerGetsEveryByte();
    void fileSentFromItsStart();
    void refusedPort();
    void silentPrinter();
    void printerBreaksOff_data();
    void printerBreaksOff();
};

void TestPrinterSocket::addressRead_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host"); // null: refused
    QTest::addColumn<int>("port");

    QTest::newRow("IPv4, default port") << "socket://192.168.1.50"
                                        << "192.168.1.50" << 9100;
    QTest::newRow("name and port, scheme in capitals") << "SOCKET://zebra.local:6101"
                                                       << "zebra.local" << 6101;
    QTest::newRow("IPv6 and port") << "socket://[fe80::1]:9101"
                                   << "fe80::1" << 9101;
    QTest::newRow("IPv6, default port") << "socket://[::1]"
                                        << "::1" << 9100;
    // What follows the port, here a path and a query, must not spoil the host or the port.
    QTest::newRow("CUPS's options") << "socket://10.0.0.7:9100/?contimeout=30"
                                    << "10.0.0.7" << 9100;
    // QString() is null, not just empty, and addressRead() takes a null host to mean that the
    // address must be refused.
    QTest::newRow("no host") << "socket://:9100" << QString() << 0;
    QTest::newRow("nothing") << "socket://" << QString() << 0;
    QTest::newRow("port 0") << "socket://h:0" << QString() << 0;
    // One past the largest 16-bit port, 65535. Cut to 16 bits it would turn into 0 instead of
    // being refused.
    QTest::newRow("port too large") << "socket://h:65536" << QString() << 0;
    QTest::newRow("port not a number") << "socket://h:x" << QString() << 0;
    QTest::newRow("empty port") << "socket://h:" << QString() << 0;
    // Without brackets the last colon could start a port or belong to the address, so the form is
    // refused rather than guessed at.
    QTest::newRow("IPv6 without brackets") << "socket://fe80::1" << QString() << 0;
    QTest::newRow("bracket not closed") << "socket://[::1:9100" << QString() << 0;
    QTest::newRow("space in host") << "socket://a b:9100" << QString() << 0;
    QTest::newRow("a queue's address") << "ipp://printer/ipp/print" << QString() << 0;
}

void TestPrinterSocket::addressRead()
{
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString error;
    const std::optional<SocketAddress> read = ParseSocketAddress(address, &error);
    if (host.isNull()) {
        QVERIFY(!read);
        // The message must quote the address as typed and show the form expected, so that the user
        // can correct it.
        QVERIFY2(error.contains(address) && error.contains(QStringLiteral("socket://主机[:端口]")), qPrintable(error));
        return;
    }
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->host, host);
    QCOMPARE(int(read->port), port);
}

void TestPrinterSocket::printerGetsEveryByte_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("size");

    QTest::newRow("IPv4, one label") << int(AF_INET) << "127.0.0.1" << 300;
    // 25,165,824 bytes cannot be handed over in one go, so the sender has to wait for the reader
    // and carry on from where it stopped.
    QTest::newRow("IPv4, more than the system buffers") << int(AF_INET) << "127.0.0.1" << 24 * 1024 * 1024;
    // The server is asked for IPv4, while localhost may resolve to ::1 as well; the sender must
    // then still reach the address that answers.
    QTest::newRow("a name") << int(AF_INET) << "localhost" << 70000;
    if (HaveIpv6Loopback())
        QTest::newRow("IPv6") << int(AF_INET6) << "[::1]" << 70000;
    // An empty job counts as sent: no error, and both sent and total are 0.
    QTest::newRow("nothing to send") << int(AF_INET) << "127.0.0.1" << 0;
}

void TestPrinterSocket::printerGetsEveryByte()
{
    QFETCH(int, family);
    QFETCH(QString, host);
    QFETCH(int, size);
    CRawServer printer(CRawServer::Behaviour::ReadAll, family);
    QVERIFY(printer.Listening());
    QByteArray bytes = Bytes(size);
    // QBuffer reads straight from this array without taking ownership, so bytes must outlive data
    // and stay unchanged during the send.
    QBuffer data(&bytes);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const SocketSendResult result = SendToSocket(Address(host, printer.Port()), data, 20000);
    QVERIFY2(result.Sent(), qPrintable(result.error));
    QCOMPARE(result.sent, qint64(size));
    QCOMPARE(result.total, qint64(size));
    // The counts above would also match if blocks were swapped or repeated; comparing the contents
    // shows that they were not.
    QCOMPARE(printer.Received(), bytes);
}

void TestPrinterSocket::fileSentFromItsStart()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    const QByteArray bytes = Bytes(5000);
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    // Closing flushes the bytes to disk, so the sender, which opens the file by name, finds all
    // 5000. The file itself stays until the QTemporaryFile is destroyed.
    file.close();
    CRawServer printer(CRawServer::Behaviour::ReadAll);
    const SocketSendResult result = SendToSocket(Address(QStringLiteral("127.0.0.1"), printer.Port()), file.fileName());
    QVERIFY2(result.Sent(), qPrintable(result.error));
    QCOMPARE(printer.Received(), bytes);

    // The same name with ".x" added stands for a file that cannot be opened; the printer is
    // listening, so the failure comes from the file.
    const SocketSendResult missing =
        SendToSocket(Address(QStringLiteral("127.0.0.1"), printer.Port()), file.fileName() + QStringLiteral(".x"));
    QVERIFY(!missing.Sent());
}

void TestPrinterSocket::refusedPort()
{
    const QString address = Address(QStringLiteral("127.0.0.1"), ClosedPort());
    QByteArray bytes = Bytes(100);
    QBuffer data(&bytes);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const SocketSendResult result = SendToSocket(address, data);
    QVERIFY(!result.Sent());
    QCOMPARE(result.sent, 0);
    // The text must speak of a refusal, which sets this case apart from a printer that does not
    // answer.
    QVERIFY2(result.error.contains(address) && result.error.contains(QStringLiteral("拒绝")), qPrintable(result.error));
}

// A printer that never answers is given up on after the time allowed.
void TestPrinterSocket::silentPrinter()
{
    CSilentListener silent;
    QVERIFY(silent.Full());
    const QString address = Address(QStringLiteral("127.0.0.1"), silent.Port());
    QByteArray bytes = Bytes(100);
    QBuffer data(&bytes);
    QVERIFY(data.open(QIODevice::ReadOnly));
    // 300 ms keeps the test short; the wait for a connection has to end by this limit, since
    // nothing else ends it.
    const SocketSendResult result = SendToSocket(address, data, 300);
    QVERIFY(!result.Sent());
    QCOMPARE(result.sent, 0);
    QVERIFY2(result.error.contains(QStringLiteral("打印机 %1 没有应答").arg(address)), qPrintable(result.error));
}

// A job that stops halfway is a failure that says how far it got.
void TestPrinterSocket::printerBreaksOff_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("timeoutMs"); // generous where the break, not the wait, is tried
    QTest::addColumn<QString>("reason");

    QTest::newRow("connection reset") << int(CRawServer::Behaviour::ResetEarly) << 20000 << "打印机断开了连接";
    QTest::newRow("printer stops reading") << int(CRawServer::Behaviour::NeverRead) << 300 << "秒内不再接收";
}

void TestPrinterSocket::printerBreaksOff()
{
    QFETCH(int, behaviour);
    QFETCH(int, timeoutMs);
    QFETCH(QString, reason);
    CRawServer printer{CRawServer::Behaviour(behaviour)};
    const QString address = Address(QStringLiteral("127.0.0.1"), printer.Port());
    // 64 MiB is meant to be far more than the socket buffers take. If they swallowed the whole
    // job, sent would equal total and the break would go unnoticed.
    QByteArray bytes = Bytes(64 * 1024 * 1024);
    QBuffer data(&bytes);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const SocketSendResult result = SendToSocket(address, data, timeoutMs);
    QVERIFY(!result.Sent());
    QVERIFY(result.sent < result.total);
    // The byte counts in the message are checked against the result's own, as the amount sent
    // before the break differs from run to run.
    QVERIFY2(
        result.error.contains(address) && result.error.contains(reason)
            && result.error.contains(QStringLiteral("已送出 %1 字节，共 %2 字节").arg(result.sent).arg(bytes.size())),
        qPrintable(result.error));
}

QTEST_GUILESS_MAIN(TestPrinterSocket)
#include "tst_printersocket.moc"
