/*
 * Exercises CEtikorDoc from raw bytes to printed pages. A typical test writes bytes to a temporary
 * file or feeds them through a pipe, imports them, then compares the labels, the grid figures, the
 * CImportResult and the messages caught by a CRecordingSink. Code page override, size limit,
 * stream permission and read function are static switches shared by the whole process, so they
 * must be set before the import they affect and are put back by cleanup(). A refused file must
 * leave the document untouched, while a read error or a cancelled import keeps what was read and
 * lays it out again.
 */
#include "labels/AnsiCodePage.h"
#include "labels/CsvFile.h"
#include "labels/EtikorDoc.h"
#include "labels/LabelSource.h"
#include "settings/LayoutSettings.h"

#include "RecordingSink.h"
#include "TempProfile.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data. The _data slot runs before init(), when m_dir and m_profile are
// null, so the tables carry bytes and the test bodies turn them into files.
class TestEtikorDoc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newDocumentCounts();
    void pageCountFollowsLabels_data();
    void pageCountFollowsLabels();
    void importAppendsAndRecomputesWithCurrentSettings();
    void fileWithoutLabelsRecomputes();
    void labelCutAtNul();
    void openFailureLeavesDocument_data();
    void openFailureLeavesDocument();
    void openingEmptyFileGivesEmptyDocument_data();
    void openingEmptyFileGivesEmptyDocument();
    void settingsChangeWaitsForNextImport();
    void sizeLimit_data();
    void sizeLimit();
    void streamReadsAsFile_data();
    void streamReadsAsFile();
    void endlessStreamIsRefusedAtTheLimit_data();
    void endlessStreamIsRefusedAtTheLimit();
    void abandonedFieldsAreCountedAndReported_data();
    void abandonedFieldsAreCountedAndReported();
    void readErrorKeepsLabelsAndReports();
    void decoding_data();
    void decoding();
    void gbkTableMatchesGeneralDecoder_data();
    void gbkTableMatchesGeneralDecoder();
    void mixedWideAndNarrowLabels();
    void cancelledImportKeepsLabelsRead();

private:
    QString WriteFile(const QByteArray& bytes);
    static QByteArray Labels(int count);
    static QStringList AllLabels(const CEtikorDoc& doc);

    // Fresh for each data row. Tests save other label widths, and a later one such as
    // fileWithoutLabelsRecomputes() relies on the default of 16 labels a sheet.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Counts on through the whole run and is not reset with m_dir, so two fixtures written by one
    // test get different names.
    int m_fileNumber = 0;
};

// Runs before each test function, and before each row of one with data. The empty override makes
// the import choose the code page from the profile or the locale, unless the test sets another.
void TestEtikorDoc::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    CAnsiCodePage::SetOverride({});
}

// Runs after a failed test too. QCOMPARE and QVERIFY leave the test function at once, so a switch
// put back only at the end of a test body would stay set for the tests after it.
void TestEtikorDoc::cleanup()
{
    CAnsiCodePage::SetOverride({});
    // 0 takes the lowered limit off again; it does not mean a limit of no bytes. Later tests
    // import files of 3 MiB, far past the 4096 bytes that sizeLimit() sets.
    CLabelSource::SetSizeLimitForTesting(0);
    CLabelSource::SetStreamsAllowed(false);
    CCsvFile::SetReadAtForTesting(nullptr);
    // Both are destroyed here rather than by the next init(): assigning from make_unique builds
    // the new object first, so the old and the new profile would exist side by side for a moment.
    m_dir.reset();
    m_profile.reset();
}

// Returns the path of a new file holding exactly these bytes. It needs m_dir, so it can be called
// from a test body but not from a _data slot. A fixture that cannot be written ends the run, since
// no result after it would mean anything.
QString TestEtikorDoc::WriteFile(const QByteArray& bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("labels%1.etk").arg(++m_fileNumber));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture file");
    // The QFile goes out of scope on return, which flushes and closes it; the bytes are on disk
    // before the caller imports the path.
    return path;
}

// Four labels to a line: Labels(5) gives "L0,L1,L2,L3", a line end, then "L4,". Unless the count
// is a multiple of 4 the text ends in a comma, and the tests rely on that comma adding no empty
// label: Labels(17) must import as 17.
QByteArray TestEtikorDoc::Labels(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "L" + QByteArray::number(i) + (i % 4 == 3 ? "\n" : ",");
    return bytes;
}

// Reads the labels back one by one as strings, so a comparison covers their order and number as
// well as their text.
QStringList TestEtikorDoc::AllLabels(const CEtikorDoc& doc)
{
    QStringList labels;
    for (qint64 i = 0; i < doc.m_labels.size(); ++i)
        labels.append(doc.m_labels.at(i));
    return labels;
}

// A new document has one page though it has no labels. Importing a file that holds no labels gives
// 0 pages instead, see fileWithoutLabelsRecomputes().
void TestEtikorDoc::newDocumentCounts()
{
    CEtikorDoc doc;
    QVERIFY(doc.OnNewDocument());
    QCOMPARE(doc.m_labels.size(), 0);
    QCOMPARE(doc.m_nCols, 0u);
    QCOMPARE(doc.m_nRows, 1u);
    QCOMPARE(doc.m_nPerPage, 1u);
    QCOMPARE(doc.m_nPages, 1u);
}

void TestEtikorDoc::pageCountFollowsLabels_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<uint>("pages");
    QTest::newRow("16 fill one sheet") << 16 << 1u;
    QTest::newRow("17 need two") << 17 << 2u;
    QTest::newRow("33 need three") << 33 << 3u;
}

// With the default settings a sheet holds 2 columns of 8 rows, 16 labels, and a sheet begun counts
// as a page: 17 labels need (17 + 15) / 16 = 2. One import must emit LabelsChanged exactly once.
void TestEtikorDoc::pageCountFollowsLabels()
{
    QFETCH(int, labels);
    CRecordingSink sink;
    CEtikorDoc doc;
    QSignalSpy repaint(&doc, &CEtikorDoc::LabelsChanged);
    QVERIFY(doc.ImportLabelFile(WriteFile(Labels(labels))).ok());
    QCOMPARE(doc.m_labels.size(), labels);
    QCOMPARE(doc.m_nCols, 2u);
    QCOMPARE(doc.m_nRows, 8u);
    QCOMPARE(doc.m_nPerPage, 16u);
    QTEST(doc.m_nPages, "pages");
    QCOMPARE(repaint.count(), 1);
    QVERIFY(sink.warnings.isEmpty());
}

// The page count is 2 before and after, so it alone would not show that the grid was recomputed:
// 20 labels at 16 a sheet, then 25 at 24. The column count and the labels per sheet show it. The
// second file also ends without a line end, and its last label x5 must still count.
void TestEtikorDoc::importAppendsAndRecomputesWithCurrentSettings()
{
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(Labels(20))).ok());
    QCOMPARE(doc.m_nPages, 2u);

    LayoutSettings settings;
    settings.m_idCx = 52.5f;
    settings.m_idOffCx = 0;
    SaveLayoutSettings(settings);
    QVERIFY(doc.ImportLabelFile(WriteFile("x1,x2\nx3,x4,x5")).ok());

    const QStringList labels = AllLabels(doc);
    QCOMPARE(labels.size(), 25);
    QCOMPARE(labels.first(), QStringLiteral("L0"));
    QCOMPARE(labels.at(19), QStringLiteral("L19"));
    QCOMPARE(labels.mid(20), (QStringList{"x1", "x2", "x3", "x4", "x5"}));
    QCOMPARE(doc.m_nCols, 3u);
    QCOMPARE(doc.m_nPerPage, 24u);
    QCOMPARE(doc.m_nPages, 2u);
}

// Empty lines give no labels, yet the import succeeds, computes the grid and repaints. This
// differs from a file of no bytes, which ImportLabelFile() refuses.
void TestEtikorDoc::fileWithoutLabelsRecomputes()
{
    CEtikorDoc doc;
    QSignalSpy repaint(&doc, &CEtikorDoc::LabelsChanged);
    QVERIFY(doc.ImportLabelFile(WriteFile("\r\n\n\n")).ok());
    QCOMPARE(doc.m_labels.size(), 0);
    QCOMPARE(doc.m_nPerPage, 16u);
    QCOMPARE(doc.m_nPages, 0u);
    QCOMPARE(repaint.count(), 1);
}

// A label ends at its first NUL, and the rest of the field is dropped. A field that begins with a
// NUL is therefore an empty label, not a missing one.
void TestEtikorDoc::labelCutAtNul()
{
    CEtikorDoc doc;
    // The last field is past 32 bytes before its NUL: the long way cuts too.
    const QByteArray longField = QByteArray(40, 'y') + QByteArray("\0z", 2);
    // The length 11 is given because the text holds NULs, at which QByteArray would otherwise
    // stop. The line with only a comma adds one empty label: the comma ends an empty field, and
    // nothing follows it before the line end.
    QVERIFY(doc.ImportLabelFile(WriteFile(QByteArray("a\0b,\0x,c\n,\n", 11) + longField)).ok());
    QCOMPARE(AllLabels(doc), (QStringList{"a", "", "c", "", QString(40, u'y')}));
}

void TestEtikorDoc::openFailureLeavesDocument_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << QStringLiteral("文件不存在。");
    QTest::newRow("empty") << "empty" << QStringLiteral("文件是空的。");
    QTest::newRow("directory") << "directory" << QStringLiteral("这是一个文件夹。");
    // A spreadsheet's CSV UTF-8 of an empty sheet: nothing after the mark.
    QTest::newRow("only a UTF-8 mark") << "mark" << QStringLiteral("文件是空的。");
    QTest::newRow("4 GiB") << "4GiB" << QStringLiteral("文件达到 4 GiB 或更大。");
}

// A refused import must change neither the labels nor the grid. 17 labels on 2 columns make 2
// pages; recomputed with the width of 30 saved below they would give 4 columns, 32 to a sheet and
// 1 page, so the checks at the end would notice.
void TestEtikorDoc::openFailureLeavesDocument()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(Labels(17))).ok());

    QString path = m_dir->filePath(QStringLiteral("missing.etk"));
    if (what == QLatin1String("empty")) {
        path = WriteFile({});
    } else if (what == QLatin1String("mark")) {
        path = WriteFile("\xef\xbb\xbf");
    } else if (what == QLatin1String("directory")) {
        path = m_dir->path();
    } else if (what == QLatin1String("4GiB")) {
        // Sparse: takes no disk, and the reader never gets to it.
        path = WriteFile({});
        // 1 << 32 is 4294967296 bytes, exactly the limit: a file of that size is already refused.
        // The shift is done in qint64 because it would overflow an int.
        if (!QFile::resize(path, qint64(1) << 32))
            QSKIP("this file system has no sparse 4 GiB files");
    }

    LayoutSettings settings;
    settings.m_idCx = 30; // would change the grid if it were recomputed
    SaveLayoutSettings(settings);

    CRecordingSink sink;
    // Made after the first import, so it counts only signals from the refused one.
    QSignalSpy repaint(&doc, &CEtikorDoc::LabelsChanged);
    const CImportResult result = doc.ImportLabelFile(path);
    QCOMPARE(result.status, CImportResult::Status::OpenFailed);
    // Which file, and why.
    QCOMPARE(sink.warnings, QStringList{QStringLiteral("打开文件失败！“%1”：%2").arg(path, reason)});
    QCOMPARE(result.errorText, reason);
    QCOMPARE(doc.m_labels.size(), 17);
    QCOMPARE(doc.m_nCols, 2u);
    QCOMPARE(doc.m_nPages, 2u);
    QCOMPARE(repaint.count(), 0);
}

void TestEtikorDoc::openingEmptyFileGivesEmptyDocument_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no bytes") << QByteArray();
    // A spreadsheet's empty sheet saved as CSV UTF-8 or Unicode text.
    QTest::newRow("only a UTF-8 mark") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("only a UTF-16LE mark") << QByteArray("\xFF\xFE");
    QTest::newRow("only a UTF-32LE mark") << QByteArray("\xFF\xFE\x00\x00", 4);
}

// OnOpenDocument() takes an empty file as an empty document with one page and warns of nothing.
// ImportLabelFile() refuses the same bytes as an empty file, so the two ways in must stay
// distinct.
void TestEtikorDoc::openingEmptyFileGivesEmptyDocument()
{
    QFETCH(QByteArray, content);
    CRecordingSink sink;
    CEtikorDoc doc;
    QVERIFY(doc.OnOpenDocument(WriteFile(content)).ok());
    QVERIFY(sink.warnings.isEmpty());
    QCOMPARE(doc.m_labels.size(), 0);
    QCOMPARE(doc.m_nPages, 1u);
}

// Saving settings does not reach a document already laid out. The 2 columns stay until the next
// import, which reads the width of 40 and recomputes.
void TestEtikorDoc::settingsChangeWaitsForNextImport()
{
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(Labels(3))).ok());
    LayoutSettings settings;
    settings.m_idCx = 40;
    SaveLayoutSettings(settings);
    QCOMPARE(doc.m_nCols, 2u);
    QVERIFY(doc.ImportLabelFile(WriteFile("z")).ok());
    QCOMPARE(doc.m_nCols, 3u); // 159 / 42
}

namespace {

// Small enough that a test can write this much into a pipe before anything reads from it, without
// blocking.
constexpr std::uint64_t kTestSizeLimit = 4096;

// Little-endian, low byte first, one pair for each UTF-16 unit. A character outside the basic
// plane comes out as its two surrogates, as UTF-16 requires.
QByteArray Utf16WithMark(const QString& text)
{
    QByteArray bytes("\xff\xfe");
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

} // namespace

void TestEtikorDoc::sizeLimit_data()
{
    // The limit lowered from 4 GiB, so a pipe need not carry 4 GiB to reach it.
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("labels"); // empty: refused as too large

    const qsizetype limit = qsizetype(kTestSizeLimit);
    const QByteArray under(limit - 1, 'x');
    const QByteArray at(limit, 'x');
    QTest::newRow("file, one byte under the limit") << false << under << QStringList{QString::fromLatin1(under)};
    QTest::newRow("file at the limit") << false << at << QStringList();
    QTest::newRow("pipe, one byte under the limit") << true << under << QStringList{QString::fromLatin1(under)};
    QTest::newRow("pipe at the limit") << true << at << QStringList();
    // Well under the limit as UTF-16; what counts is the UTF-8 it becomes (3 bytes a character here).
    const QString chinese(qsizetype(limit / 3), u'价');
    // 4096 / 3 gives 1365 characters, which become 4095 bytes of UTF-8 but take only 2732 bytes in
    // the file, mark included. The "a" added in the next row brings the UTF-8 to 4096, and the
    // limit itself is refused.
    QTest::newRow("UTF-16 whose UTF-8 is one byte under the limit")
        << false << Utf16WithMark(chinese) << QStringList{chinese};
    QTest::newRow("UTF-16 whose UTF-8 reaches the limit") << false << Utf16WithMark(chinese + u'a') << QStringList();
}

// Reaching the limit is an open failure: no label is added, and the message still speaks of 4 GiB
// because its text does not follow the lowered limit.
void TestEtikorDoc::sizeLimit()
{
    QFETCH(bool, pipe);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, labels);
    CLabelSource::SetSizeLimitForTesting(kTestSizeLimit);

    QString path;
    int ends[2] = {-1, -1};
    // A failed check returns from the middle of the test, so the descriptors are closed by a
    // guard. It captures ends by reference and sees the -1 written below.
    const auto closeEnds = qScopeGuard([&] {
        for (const int fd : ends) {
            if (fd >= 0)
                ::close(fd);
        }
    });
    if (pipe) {
        // All of it fits in the pipe's buffer; with the writing end closed the reader sees its end.
        QCOMPARE(::pipe(ends), 0);
        QCOMPARE(::write(ends[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(ends[1]);
        // Keeps the guard from closing this number a second time, when it might already belong to
        // another file.
        ends[1] = -1;
        CLabelSource::SetStreamsAllowed(true);
        path = QStringLiteral("/dev/fd/%1").arg(ends[0]);
    } else {
        path = WriteFile(bytes);
    }

    CRecordingSink sink;
    CEtikorDoc doc;
    const CImportResult result = doc.ImportLabelFile(path);
    QCOMPARE(AllLabels(doc), labels);
    if (labels.isEmpty()) {
        QCOMPARE(result.status, CImportResult::Status::OpenFailed);
        QCOMPARE(sink.warnings, QStringList{QStringLiteral("打开文件失败！“%1”：文件达到 4 GiB 或更大。").arg(path)});
    } else {
        QVERIFY(result.ok());
        QVERIFY(sink.warnings.isEmpty());
    }
}

namespace {

// A pipe written from a thread, as another program would write it, so the
// stream may be longer than the pipe holds. Endless: the body again and again
// until the reading end is closed.
class CPipeFeed
{
public:
    // The thread takes its own copies of head and body, so the caller's arrays may go away. It
    // starts in the constructor's body, when all members are ready. An endless feed needs a body
    // that is not empty: Write() of nothing succeeds at once, and the loop would spin without ever
    // noticing a closed pipe.
    CPipeFeed(const QByteArray& head, const QByteArray& body, bool endless)
    {
        std::signal(SIGPIPE, SIG_IGN); // a refused stream closes the pipe under the writer
        if (::pipe2(m_ends, O_CLOEXEC) != 0)
            qFatal("cannot make a pipe");
        m_writer = std::thread([this, head, body, endless] {
            if (Write(head)) {
                while (Write(body) && endless) { }
            }
            ::close(m_ends[1]);
        });
    }
    // A std::thread still joinable when destroyed ends the program, so a test that leaves early
    // must pass through Finish() too.
    ~CPipeFeed() { (void)Finish(); }

    // Names the descriptor held here, so it is valid only until Finish(), which sets it to -1. The
    // same goes for Capacity().
    [[nodiscard]] QString Path() const { return QStringLiteral("/dev/fd/%1").arg(m_ends[0]); }
    [[nodiscard]] std::uint64_t Capacity() const { return std::uint64_t(::fcntl(m_ends[0], F_GETPIPE_SZ)); }

    // Closes the reading end and waits for the writer: the bytes it wrote.
    [[nodiscard]] std::uint64_t Finish()
    {
        // The reading end is closed before the join. A writer blocked on a full pipe wakes only
        // when the last reading end is gone; joining first would wait forever on an endless feed.
        // Setting -1 makes a second call, such as the destructor's, return the count without
        // closing or joining again.
        if (m_ends[0] >= 0) {
            ::close(m_ends[0]);
            m_ends[0] = -1;
            m_writer.join();
        }
        return m_written;
    }

private:
    // Writes everything or returns false. A pipe may take only part of a block, so the loop goes
    // on from where it stopped; an interrupted call is tried again. With SIGPIPE ignored, a closed
    // reading end shows up as a failed write, which ends the thread's loop.
    bool Write(const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        std::size_t left = std::size_t(bytes.size());
        while (left > 0) {
            const ssize_t n = ::write(m_ends[1], p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            // Counted per successful call, so bytes of a block cut short by the closed pipe are
            // included.
            m_written += std::uint64_t(n);
            p += n;
            left -= std::size_t(n);
        }
        return true;
    }

    int m_ends[2] = {-1, -1};
    std::atomic<std::uint64_t> m_written{0};
    std::thread m_writer;
};

QByteArray Utf16BigEndianWithMark(const QString& text)
{
    QByteArray bytes("\xfe\xff");
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

} // namespace

void TestEtikorDoc::streamReadsAsFile_data()
{
    // Each read from a file and from a pipe: the same labels and the same report.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<int>("abandoned");

    const QByteArray utf8 = "UTF-8";
    const QByteArray gbk = "\xbc\xdb\xb8\xf1 9.90,\xc9\xcc\xc6\xb7\n"; // 价格 9.90, 商品
    const QByteArray stretch(3 << 20, 'x');
    // A field of this size is already too long: the longest that can become a label is one byte
    // shorter, as the rows below and abandonedFieldsAreCountedAndReported() show.
    const qsizetype fieldLimit = qsizetype(CCsvFile::kFieldBufferSize);
    QTest::newRow("UTF-8") << QByteArray("价格 9.90,商品\n") << 2 << utf8 << 0;
    QTest::newRow("GBK, read again as Windows Chinese") << gbk << 2 << CAnsiCodePage::kFallback << 0;
    QTest::newRow("UTF-8 mark before a quoted cell") << QByteArray("\xef\xbb\xbf\"a,b\",c\n") << 2 << utf8 << 0;
    // Files in UTF-16 and UTF-32 are turned into UTF-8 before they are split into labels, so the
    // code page reported for them is UTF-8.
    QTest::newRow("UTF-16LE mark") << Utf16WithMark(QStringLiteral("价格,MAT\n")) << 2 << utf8 << 0;
    QTest::newRow("UTF-16BE mark") << Utf16BigEndianWithMark(QStringLiteral("价格,MAT\n")) << 2 << utf8 << 0;
    QTest::newRow("UTF-32LE mark") << QByteArray("\xff\xfe\0\0a\0\0\0,\0\0\0b\0\0\0", 16) << 2 << utf8 << 0;
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray() << 0;
    QTest::newRow("only a mark") << QByteArray("\xef\xbb\xbf") << 0 << QByteArray() << 0;
    // Long stretches without a separator, quote or line end, which a stream keeps only in part.
    QTest::newRow("a stretch past 1 MiB, then GBK") << stretch + "\n" + gbk << 2 << CAnsiCodePage::kFallback << 1;
    QTest::newRow("NULs quoted on line 2") << "a\n\"" + QByteArray(3 << 20, '\0') + "\"\nb,c\n" << 3 << utf8 << 1;
    QTest::newRow("a field one byte short of 1 MiB") << QByteArray(fieldLimit - 1, 'y') + ",z\n" << 2 << utf8 << 0;
    // Only "w" is left: a field too long takes the rest of its line with it, so "z" is lost as
    // well, but the pair counts as one abandoned field.
    QTest::newRow("a stretch one byte past 1 MiB") << QByteArray(fieldLimit + 1, 'y') + ",z\nw\n" << 1 << utf8 << 1;
    QTest::newRow("a stretch starting after the UTF-8 mark") << "\xef\xbb\xbf" + QByteArray(fieldLimit - 1, 'y')
            + ",z\n" << 2 << utf8 << 0;
    QTest::newRow("UTF-16 with a stretch")
        << Utf16WithMark(QString(3 << 20, u'x') + QStringLiteral("\n价\n")) << 1 << utf8 << 1;
}

// The file import is checked against the table, then the pipe import against the file import, down
// to the wording of the messages. Rows that are refused, such as the empty one, go through the
// same comparison.
void TestEtikorDoc::streamReadsAsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, labels);
    QFETCH(QByteArray, codePage);
    QFETCH(int, abandoned);

    CRecordingSink sink;
    CEtikorDoc fromFile;
    const QString path = WriteFile(bytes);
    const CImportResult file = fromFile.ImportLabelFile(path);
    QCOMPARE(fromFile.m_labels.size(), labels);
    QCOMPARE(file.codePage, codePage);
    QCOMPARE(file.abandonedFields, abandoned);
    // One sink hears both imports, so the file's messages are saved and the lists cleared before
    // the pipe's arrive.
    const QStringList fileMessages = sink.warnings + sink.notices;
    sink.warnings.clear();
    sink.notices.clear();

    CLabelSource::SetStreamsAllowed(true);
    CPipeFeed feed({}, bytes, false);
    // Kept as a copy because the messages are compared after Finish(), when Path() would no longer
    // name the pipe.
    const QString pipePath = feed.Path();
    CEtikorDoc fromPipe;
    const CImportResult pipe = fromPipe.ImportLabelFile(pipePath);
    // Equal counts show that the import drained the pipe and did not stop early: the writer got
    // rid of every byte.
    QCOMPARE(feed.Finish(), std::uint64_t(bytes.size()));
    QCOMPARE(AllLabels(fromPipe), AllLabels(fromFile));
    QCOMPARE(pipe.status, file.status);
    QCOMPARE(pipe.errorText, file.errorText);
    QCOMPARE(pipe.codePage, file.codePage);
    QCOMPARE(pipe.convertedFrom, file.convertedFrom);
    QCOMPARE(pipe.abandonedFields, file.abandonedFields);
    QCOMPARE(pipe.firstAbandonedLine, file.firstAbandonedLine);
    QCOMPARE(pipe.doubledQuoteFields, file.doubledQuoteFields);
    // The messages name the file they are about, so the pipe's path is replaced by the file's
    // before the lists are compared.
    QCOMPARE((sink.warnings + sink.notices).replaceInStrings(pipePath, path), fileMessages);
}

void TestEtikorDoc::endlessStreamIsRefusedAtTheLimit_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    // What the temporary file may hold, in bytes; 0: anything under the limit.
    QTest::addColumn<qint64>("fileSizeLimit");

    const QByteArray zeros(1 << 16, '\0');
    QByteArray lines;
    for (int i = 0; i < (1 << 15); ++i)
        lines += "y\n";
    // One endless field: what the reader would skip is never written.
    QTest::newRow("NULs, as from /dev/zero") << QByteArray() << zeros << qint64(2 << 20);
    // "a" first, or the mark and two NULs would say UTF-32.
    QTest::newRow("UTF-16 NULs") << QByteArray("\xff\xfe"
                                               "a\0",
                                               4)
                                 << zeros << qint64(2 << 20);
    // Labels all the way: the reader would read every byte, so all of it is kept up to the limit.
    QTest::newRow("short lines, as from yes") << QByteArray() << lines << qint64(0);
}

// An unending stream must be refused once it reaches the limit, not read forever, and the labels
// already in the document must stay. For the NUL rows the largest file is held to 2 MiB while the
// limit is 8 MiB, so the import passes only if it does not store the whole stream.
void TestEtikorDoc::endlessStreamIsRefusedAtTheLimit()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(qint64, fileSizeLimit);
    constexpr std::uint64_t kLimit = 8 << 20;
    CLabelSource::SetSizeLimitForTesting(kLimit);

    CRecordingSink sink;
    CEtikorDoc doc;
    // Done before the file size limit is lowered and the streams are allowed, so the document has
    // two labels that the refusal must leave alone.
    QVERIFY(doc.ImportLabelFile(WriteFile("a,b\n")).ok());
    CLabelSource::SetStreamsAllowed(true);
    CPipeFeed feed(head, body, true);

    // Past what the file size limit allows, a write fails (the signal ignored)
    // and the import would say so instead of refusing the size.
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    });
    if (fileSizeLimit > 0) {
        rlimit lowered = old;
        // Only the soft limit is lowered. A process may raise that again up to its hard limit
        // without special rights, which putting back the old values depends on.
        lowered.rlim_cur = rlim_t(fileSizeLimit);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    // The file size limit covers whatever this process writes, a test log in a file included, so
    // it is put back as soon as the import returns. The guard is for leaving early.
    const CImportResult result = doc.ImportLabelFile(feed.Path());
    ::setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(result.status, CImportResult::Status::OpenFailed);
    QCOMPARE(sink.warnings,
             QStringList{QStringLiteral("打开文件失败！“%1”：文件达到 4 GiB 或更大。").arg(feed.Path())});
    QCOMPARE(AllLabels(doc), (QStringList{"a", "b"}));
    // Refused as the limit is reached: no more read than one chunk past it, and what the pipe holds.
    const std::uint64_t capacity = feed.Capacity();
    // With a pipe of 64 KiB this allows 8388608 + 1048576 + 65536 = 9502720 bytes. The pipe's
    // share is there because the writer may have filled it again after the last read.
    QVERIFY(feed.Finish() <= kLimit + (1 << 20) + capacity);
}

void TestEtikorDoc::abandonedFieldsAreCountedAndReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("abandoned");
    QTest::addColumn<uint>("firstLine");

    const QByteArray tooLong(CCsvFile::kFieldBufferSize, 'x');
    QTest::newRow("too long and unclosed")
        << QByteArray("a,b\nc\n") + tooLong + ",lost\nd\n\"e,f" << QStringList{"a", "b", "c", "d"} << 2 << 3u;
    // The GBK label makes the import read the file again: what the first pass dropped counts once.
    QTest::newRow("read again as Windows Chinese")
        << tooLong + "\n\xbc\xdb\xb8\xf1 9.90,\xc9\xcc\xc6\xb7\n"
        << QStringList{QStringLiteral("价格 9.90"), QStringLiteral("商品")} << 1 << 1u;
}

// Dropped fields do not fail the import: the result is ok and the user gets a single notice, not a
// warning, with the number of fields and the first line concerned.
void TestEtikorDoc::abandonedFieldsAreCountedAndReported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, abandoned);
    QFETCH(uint, firstLine);
    CRecordingSink sink;
    CEtikorDoc doc;
    const CImportResult result = doc.ImportLabelFile(WriteFile(bytes));
    QVERIFY(result.ok());
    QTEST(AllLabels(doc), "labels");
    QCOMPARE(result.abandonedFields, abandoned);
    QCOMPARE(result.firstAbandonedLine, std::uint64_t(firstLine));
    QVERIFY(sink.warnings.isEmpty());
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY2(sink.notices.first().contains(QStringLiteral(" %1 个").arg(abandoned))
                 && sink.notices.first().contains(QStringLiteral("第 %1 行").arg(firstLine)),
             qPrintable(sink.notices.first()));
}

namespace {

// Reads normally from the start of the file and fails with EIO after it.
ssize_t FailAfterFirstWindow(int fd, void* buffer, std::size_t count, off_t offset)
{
    // The file used here has 8 bytes. The read at offset 0 returns them all, and the next one,
    // which would have found the end of the file, fails. errno is set because the warning must
    // quote its text.
    if (offset > 0) {
        errno = EIO;
        return -1;
    }
    return ::pread(fd, buffer, count, offset);
}

} // namespace

// Unlike a refused file, a read that breaks off part way keeps the complete labels, lays them out
// with the current settings and repaints once, but reports ReadError and warns.
void TestEtikorDoc::readErrorKeepsLabelsAndReports()
{
    CRecordingSink sink;
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(Labels(3))).ok());
    LayoutSettings settings;
    settings.m_idCx = 30;
    SaveLayoutSettings(settings);

    const QString path = WriteFile("k1,k2\nk3");
    CCsvFile::SetReadAtForTesting(&FailAfterFirstWindow);
    QSignalSpy repaint(&doc, &CEtikorDoc::LabelsChanged);
    const CImportResult result = doc.ImportLabelFile(path);
    // Put back before the checks, so that the import at the end reads the same file normally.
    CCsvFile::SetReadAtForTesting(nullptr);

    QCOMPARE(result.status, CImportResult::Status::ReadError);
    // k3 was still being read when the error came: it is not a label.
    QCOMPARE(AllLabels(doc), (QStringList{"L0", "L1", "L2", "k1", "k2"}));
    // What was read shows and prints: the grid is recomputed for it (with the
    // new width: (2 + 157) / 32 gives 4 columns) and the views repaint.
    QCOMPARE(doc.m_nCols, 4u);
    QCOMPARE(doc.m_nPerPage, 32u);
    QCOMPARE(doc.m_nPages, 1u);
    QCOMPARE(repaint.count(), 1);
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY2(sink.warnings.first().contains(path)
                 && sink.warnings.first().contains(QString::fromLocal8Bit(strerror(EIO))),
             qPrintable(sink.warnings.first()));

    // The file is read from its start again, so k1 and k2 are added a second time along with k3: 5
    // + 3 = 8 labels.
    QVERIFY(doc.ImportLabelFile(path).ok()); // the next import works
    QCOMPARE(doc.m_labels.size(), 8);
}

// Order of choice shown by the rows: a mark at the start of the file, then the override, then a
// known name in the profile, then the locale. Only a UTF-8 that nobody set may give way to Windows
// Chinese.
void TestEtikorDoc::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("profileCodePage");
    QTest::addColumn<QByteArray>("overrideCodePage");
    QTest::addColumn<QStringList>("labels");

    const QByteArray gbk = "\xbc\xdb\xb8\xf1 9.90,\xc9\xcc\xc6\xb7\n"; // 价格 9.90, 商品
    const QByteArray utf8 = "价格 9.90,商品\n";
    const QStringList chinese{QStringLiteral("价格 9.90"), QStringLiteral("商品")};

    QTest::newRow("UTF-8 locale, UTF-8 file") << utf8 << QString() << QByteArray() << chinese;
    QTest::newRow("UTF-8 locale, GBK file falls back") << gbk << QString() << QByteArray() << chinese;
    QTest::newRow("GBK from the profile") << gbk << "GBK" << QByteArray() << chinese;
    QTest::newRow("command line beats profile") << gbk << "UTF-8" << QByteArray("GBK") << chinese;
    QTest::newRow("unknown profile name ignored") << gbk << "no-such-page" << QByteArray() << chinese;
    // The same kind of bytes would fall back if nothing were set. A UTF-8 named in the profile is
    // kept, and the two bytes, neither of them part of a valid sequence, become one U+FFFD each.
    QTest::newRow("UTF-8 set: no fallback, U+FFFD")
        << QByteArray("ok,\xbc\xdb\n") << "UTF-8" << QByteArray() << QStringList{"ok", QStringLiteral("\uFFFD\uFFFD")};
    // "a", "b" and "c" are read before the first bytes that are not UTF-8. The second pass must
    // replace them, not add them again.
    QTest::newRow("fallback rereads earlier ASCII labels once")
        << QByteArray("a,b\nc\n\xbc\xdb\n") << QString() << QByteArray()
        << QStringList{"a", "b", "c", QStringLiteral("价")};
    QTest::newRow("GB18030 four-byte sequence") << QByteArray("\x81\x30\x81\x30\xbc\xdb") << "GB18030" << QByteArray()
                                                << QStringList{QStringLiteral("\u0080价")};
    // A lone 0x80 is the euro sign, and a lead byte with nothing after it at the end of the file
    // becomes U+FFFD.
    QTest::newRow("GBK euro sign and malformed tail") << QByteArray("\x80,\xbc") << "GBK" << QByteArray()
                                                      << QStringList{QStringLiteral("€"), QStringLiteral("\uFFFD")};
    // Nothing set in a UTF-8 locale: UTF-8 unless more malformed sequences than well-formed multi-byte ones.
    QTest::newRow("UTF-8 with a stray Latin-1 byte stays UTF-8")
        << QByteArray("价格 9.90,商\xe9品\n") << QString() << QByteArray()
        << QStringList{QStringLiteral("价格 9.90"), QStringLiteral("商\uFFFD品")};
    QTest::newRow("UTF-8 cut mid-character stays UTF-8")
        << QByteArray("价格 9.90,商品\xe5") << QString() << QByteArray()
        << QStringList{QStringLiteral("价格 9.90"), QStringLiteral("商品\uFFFD")};
    // A tie stays UTF-8: the malformed sequences must outnumber the well-formed ones. The next row
    // adds one more and tips it.
    QTest::newRow("one well-formed, one malformed: UTF-8")
        << QByteArray("\xe4\xb8\xad,a\xe9\n") << QString() << QByteArray()
        << QStringList{QStringLiteral("中"), QStringLiteral("a\uFFFD")};
    // Read as GBK, E4 B8 is one pair and AD is left before the comma. A lead byte without its
    // second byte must not swallow the separator, so there are still three labels.
    QTest::newRow("one well-formed, two malformed: Windows Chinese")
        << QByteArray("\xe4\xb8\xad,a\xe9,b\xe9\n") << QString() << QByteArray()
        << QStringList{QStringLiteral("涓\uFFFD"), QStringLiteral("a\uFFFD"), QStringLiteral("b\uFFFD")};
    QTest::newRow("fallback: 0x80 is the euro sign")
        << QByteArray("\x80\xbc\xdb\xb8\xf1\n") << QString() << QByteArray() << QStringList{QStringLiteral("€价格")};
    QTest::newRow("fallback: 0x80 as a second byte belongs to its pair")
        << QByteArray("\x81\x80\xbc\xdb\n") << QString() << QByteArray() << QStringList{QStringLiteral("亐价")};
    // 0xC0 and 0xC1 never begin UTF-8, but they lead GBK pairs: 立 is C1 A2.
    QTest::newRow("fallback: GBK pairs led by 0xC1 and 0xC0")
        << QByteArray("\xc1\xa2,\xc0\xa1\n") << QString() << QByteArray()
        << QStringList{QStringLiteral("立"), QStringLiteral("馈")};
    // GBK whose bytes would begin UTF-8 sequences but for the second byte's
    // narrower range after E0, ED, F0 and F4 (overlong, surrogate, past U+10FFFF).
    QTest::newRow("fallback: E0 80 is no UTF-8")
        << QByteArray("\xe0\x80\x81\x41") << QString() << QByteArray() << QStringList{QStringLiteral("鄝丄")};
    QTest::newRow("fallback: ED A0 is no UTF-8")
        << QByteArray("\xed\xa0\x81\x41") << QString() << QByteArray() << QStringList{QStringLiteral("頎丄")};
    QTest::newRow("fallback: F0 80 is no UTF-8")
        << QByteArray("\xf0\x80\x81\xa1") << QString() << QByteArray() << QStringList{QStringLiteral("饊仭")};
    QTest::newRow("fallback: F4 90 is no UTF-8")
        << QByteArray("\xf4\x90\x81\xa1") << QString() << QByteArray() << QStringList{QStringLiteral("魫仭")};
    QTest::newRow("fallback: GB18030 four-byte sequence understood")
        << QByteArray("\xbc\xdb\x95\x32\x82\x36\x80\n") << QString() << QByteArray()
        << QStringList{QStringLiteral("价\U00020000€")};
    // Holds a quoted comma and a CR LF, so the rows show that separators, quotes and line ends are
    // found after the conversion, not among the raw bytes.
    const QString unicodeText = QStringLiteral("价格,\"a,b\"\r\nMAT\n");
    QByteArray utf16le("\xff\xfe");
    QByteArray utf16be("\xfe\xff");
    // Begins as UTF-16LE's mark does.
    QByteArray utf32le("\xff\xfe\x00\x00", 4);
    QByteArray utf32be("\x00\x00\xfe\xff", 4);
    for (const QChar c : unicodeText) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
        // The characters here are all in the basic plane, so one UTF-16 unit is one UTF-32 value
        // with two zero bytes as its upper half. A surrogate pair would not fit this loop.
        utf32le += char(c.unicode() & 0xFF);
        utf32le += char(c.unicode() >> 8);
        utf32le += QByteArray(2, '\0');
        utf32be += QByteArray(2, '\0');
        utf32be += char(c.unicode() >> 8);
        utf32be += char(c.unicode() & 0xFF);
    }
    const QStringList unicodeLabels{QStringLiteral("价格"), QStringLiteral("a,b"), QStringLiteral("MAT")};
    QTest::newRow("UTF-16LE with its mark, whatever is set") << utf16le << "GBK" << QByteArray() << unicodeLabels;
    QTest::newRow("UTF-8 with its mark, whatever is set") << QByteArray("\xef\xbb\xbf\"价格,9\",x\n") << "GBK"
                                                          << QByteArray() << QStringList{QStringLiteral("价格,9"), "x"};
    QTest::newRow("UTF-16BE with its mark") << utf16be << QString() << QByteArray() << unicodeLabels;
    QTest::newRow("UTF-32LE with its mark") << utf32le << "GBK" << QByteArray() << unicodeLabels;
    QTest::newRow("UTF-32BE with its mark") << utf32be << QString() << QByteArray() << unicodeLabels;
    QTest::newRow("Big5") << QByteArray("\xbb\xf9\xae\xe6") << "Big5" << QByteArray()
                          << QStringList{QStringLiteral("價格")};
    QTest::newRow("Shift_JIS") << QByteArray("\x89\xbf\x8a\x69") << "Shift_JIS" << QByteArray()
                               << QStringList{QStringLiteral("価格")};
}

// Both settings are in place before the import, which chooses the code page from them.
void TestEtikorDoc::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, profileCodePage);
    QFETCH(QByteArray, overrideCodePage);
    // Written only for rows that name a page, so that the others run with no such key in the
    // profile.
    if (!profileCodePage.isEmpty())
        m_profile->Store().WriteProfileString(CAnsiCodePage::kSection, CAnsiCodePage::kKey, profileCodePage);
    CAnsiCodePage::SetOverride(overrideCodePage);

    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(bytes)).ok());
    QTEST(AllLabels(doc), "labels");
}

void TestEtikorDoc::gbkTableMatchesGeneralDecoder_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::newRow("GBK") << QByteArray("GBK");
    QTest::newRow("GB18030") << QByteArray("GB18030");
}

// One label for each lead byte from 0x81 to 0xFE, 126 in all, so a difference points at the lead
// byte it belongs to.
void TestEtikorDoc::gbkTableMatchesGeneralDecoder()
{
    // Every lead and trail byte pair, one label per lead byte: the fast table
    // must give exactly what the general decoder gives, errors included.
    QFETCH(QByteArray, codePage);
    QByteArray bytes;
    QStringList expected;
    QStringDecoder reference(codePage.constData(), QStringDecoder::Flag::Stateless);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        QByteArray field;
        // The range includes 0x7F, which is no second byte in GBK, so the handling of errors is
        // compared too. It starts above the digits, so GB18030's four-byte sequences do not arise
        // here; decoding() has rows for them.
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == '"' || trail == ',')
                continue;
            field += char(lead);
            field += char(trail);
        }
        bytes += field + '\n';
        expected.append(reference.decode(field));
        // Each field is decoded on its own, as the import does with a label; nothing left over
        // from one may reach the next.
        reference.resetState();
    }
    CAnsiCodePage::SetOverride(codePage);
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(bytes)).ok());
    QCOMPARE(AllLabels(doc), expected);
}

void TestEtikorDoc::mixedWideAndNarrowLabels()
{
    // Narrow and UTF-16 labels share one buffer; odd lengths test the padding.
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile("abc,价,de,格子,é,x\n")).ok());
    QCOMPARE(AllLabels(doc),
             (QStringList{"abc", QStringLiteral("价"), "de", QStringLiteral("格子"), QStringLiteral("é"), "x"}));
    // Length is in UTF-16 units: 格子 is 2, not the 6 bytes it has in UTF-8.
    QCOMPARE(doc.m_labels.LengthAt(3), 2);
    // Cuts back to "abc" and "价", then appends a wide label where the dropped ones stood. The new
    // one must read back correctly and its neighbour must be unharmed.
    doc.m_labels.Truncate(2);
    doc.m_labels.Append(QStringLiteral("新"));
    QCOMPARE(doc.m_labels.at(2), QStringLiteral("新"));
    QCOMPARE(doc.m_labels.at(1), QStringLiteral("价"));
}

// A cancelled import counts as a partial success: the labels read so far stay behind the 3 already
// there, the pages are computed and the views told once, and the user gets a notice instead of a
// warning.
void TestEtikorDoc::cancelledImportKeepsLabelsRead()
{
    CRecordingSink sink;
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteFile(Labels(3))).ok());
    const QString path = WriteFile(Labels(100000));
    std::uint64_t seenDone = 0;
    std::uint64_t seenTotal = 0;
    int calls = 0;
    // Stops at the second report.
    doc.SetImportProgress([&](std::uint64_t done, std::uint64_t total) {
        seenDone = done;
        seenTotal = total;
        // Returning false asks the import to stop. The first report gives 1 < 2 and goes on, the
        // second 2 < 2 and stops; the check that calls is 2 shows that no report follows.
        return ++calls < 2;
    });
    QSignalSpy changed(&doc, &CEtikorDoc::LabelsChanged);
    const CImportResult result = doc.ImportLabelFile(path);
    QCOMPARE(result.status, CImportResult::Status::Cancelled);
    QCOMPARE(calls, 2);
    QCOMPARE(seenTotal, std::uint64_t(QFileInfo(path).size()));
    QVERIFY(seenDone > 0 && seenDone < seenTotal);
    // Enough labels that the second report comes before the end of the file; with a short one the
    // import could finish first and there would be nothing to cancel.
    QVERIFY(result.labelsAdded > 0 && result.labelsAdded < 100000);
    QCOMPARE(doc.m_labels.size(), 3 + result.labelsAdded);
    // What was kept is laid out and shown.
    QCOMPARE(doc.m_nPages, (doc.m_labels.size() + doc.m_nPerPage - 1) / doc.m_nPerPage);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY(sink.warnings.isEmpty());
}

QTEST_GUILESS_MAIN(TestEtikorDoc)
#include "tst_etikordoc.moc"
