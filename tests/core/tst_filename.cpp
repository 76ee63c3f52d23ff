/*
 * Checks that a file name made of bytes comes back unchanged from its QString form, whether or not
 * it is valid UTF-8, and that it can be shown readably. The conversion and display tests run from
 * tables, without a profile or a document. The other two open paths through CDocManager, each with
 * its own temporary profile and a sink that collects the warnings, so a refused name can be told
 * from an opened one.
 */
#include "core/FileName.h"
#include "labels/EtikorDoc.h"
#include "session/DocManager.h"

#include "RecordingSink.h"
#include "TempProfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// File names are the system's bytes: they survive the trip through QString
// whatever they are, and people see them decoded as well as can be.
class TestFileName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void display_data();
    void display();
    void openByRawName();
    void nameLostByTheDialog();
};

void TestFileName::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("raw"); // holds bytes that are not UTF-8

    QTest::newRow("ASCII") << QByteArray("/tmp/labels.etk") << false;
    QTest::newRow("UTF-8 Chinese") << QByteArray("价格.etk") << false;
    QTest::newRow("GBK Chinese") << QByteArray("\xbc\xdb\xb8\xf1.etk") << true;
    // 0x40 is plain '@' and only 0x81 is invalid UTF-8, so the name mixes a raw byte with ordinary
    // text.
    QTest::newRow("GBK with an ASCII trail byte") << QByteArray("\x81\x40.etk") << true;
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.etk") << true;
    // The literal is split because a hex escape takes every hex digit that follows: \xaf and b
    // together would be read as \xafb.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                  "b")
                                    << true;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << true;
    // The first two bytes of a three-byte sequence, with nothing after them to complete it.
    QTest::newRow("cut sequence at the end") << QByteArray("\xe4\xbb") << true;
    QTest::newRow("four-byte UTF-8") << QByteArray("\xf0\xa0\x80\x80") << false;
    // Its second UTF-16 unit, DCA9, lies where escaped bytes are kept.
    QTest::newRow("emoji") << QByteArray("\xf0\x9f\x92\xa9.etk") << false;
    // The stray 0xA9 has the same value as the low byte of DCA9, so the emoji's own unit and the
    // raw byte must stay distinguishable for all five bytes to come back.
    QTest::newRow("emoji beside a raw byte") << QByteArray("\xf0\x9f\x92\xa9\xa9") << true;
}

void TestFileName::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, raw);
    const QString name = FileName::FromNative(bytes);
    QCOMPARE(FileName::ToNative(name), bytes);
    QCOMPARE(FileName::HasRawBytes(name), raw);
    // Valid UTF-8 must decode exactly as Qt decodes it; a private form that merely survives the
    // round trip is not enough.
    if (!raw)
        QCOMPARE(name, QString::fromUtf8(bytes));
}

void TestFileName::display_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8 as it is") << QByteArray("/tmp/价格.etk") << QStringLiteral("/tmp/价格.etk");
    QTest::newRow("GBK decoded") << QByteArray("/tmp/\xbc\xdb\xb8\xf1.etk") << QStringLiteral("/tmp/价格.etk");
    // The two parts need different encodings, so decoding the whole path in one of them cannot
    // give this result.
    QTest::newRow("UTF-8 folder, GBK name")
        << QByteArray("/tmp/中文/\xc4\xe3.etk") << QStringLiteral("/tmp/中文/你.etk");
    QTest::newRow("undecodable shown as U+FFFD") << QByteArray("a\xff.etk") << QStringLiteral("a\uFFFD.etk");
}

void TestFileName::display()
{
    QFETCH(QByteArray, bytes);
    QTEST(FileName::Display(FileName::FromNative(bytes)), "shown");
}

void TestFileName::openByRawName()
{
    CTempProfile profile;
    QTemporaryDir dir;
    const QByteArray native = QFile::encodeName(dir.path()) + "/\xbc\xdb\xb8\xf1.etk";
    // Created with the POSIX call, so the bytes on disk are exactly these and no QString
    // conversion has touched them.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "a,b\n", 4), ssize_t(4));
    ::close(fd);

    // Declared before the manager and so destroyed after it: the sink stays installed for the
    // manager's whole life.
    CRecordingSink sink;
    CDocManager documents;
    CEtikorDoc* document = documents.OpenDocumentFile(FileName::FromNative(native));
    QVERIFY2(document, qPrintable(sink.warnings.join(u'\n')));
    QCOMPARE(document->m_labels.size(), 2);
    QCOMPARE(document->GetTitle(), QStringLiteral("价格.etk"));
    // The title is the decoded form for people, while the path must still lead back to the
    // original bytes.
    QCOMPARE(FileName::ToNative(document->GetPathName()), native);
    // The same bytes again are the same document.
    QCOMPARE(documents.OpenDocumentFile(FileName::FromNative(native)), document);
    ::unlink(native.constData());
}

void TestFileName::nameLostByTheDialog()
{
    // What Qt's file dialog hands back for that name: the bytes are gone.
    CTempProfile profile;
    CRecordingSink sink;
    CDocManager documents;
    // Three U+FFFD stand where bytes were lost, so the path cannot lead back to the file. The open
    // must fail with one warning that says so.
    QVERIFY(!documents.OpenDocumentFile(QStringLiteral("/tmp/\uFFFD\uFFFD\uFFFD.etk")));
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY2(sink.warnings.first().contains(QStringLiteral("无法表示")), qPrintable(sink.warnings.first()));
}

QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
