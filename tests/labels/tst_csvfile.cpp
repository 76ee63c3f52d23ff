/*
 * Tests the CSV reader by writing exact bytes to temporary files and comparing what it returns.
 * readAll is the shared driver: it opens the file, calls ReadField until that returns false, notes
 * whether the field was abandoned, and goes on with NextLine. Most tables pass through
 * checkFields, which repeats every file with several window sizes and after an added first line,
 * because neither the buffer position nor the code path may change a result. The remaining tests
 * cover refused files, window refills, read errors and line numbers.
 */
#include "labels/CsvFile.h"
#include "labels/FileReadError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The terminating NUL needs a place too, so the longest field that can be returned has kLimit - 1
// bytes.
constexpr qsizetype kLimit = CCsvFile::kFieldBufferSize; // a field of this many bytes is abandoned

// The fields of all lines go into one flat list, without line boundaries, and an abandoned field
// leaves no entry there. abandonedAt and abandonedLines grow together, so equal indexes describe
// the same field.
struct ReadResult
{
    bool opened = false;
    QList<QByteArray> fields;
    QList<quint64> abandonedAt;    // FieldStartOffset() of each abandoned field
    QList<quint64> abandonedLines; // LineNumberAt() of those offsets, taken mid-read
    quint64 doubledQuoteFields = 0;
};

// Drives the reader the way the program does and collects every label.
// window 0 means the default reader. The field buffer has exactly the size
// the reader may use, so an overrun shows up under the sanitizers.
void readAll(const QString& path, std::uint32_t window, ReadResult& out, QuoteStyle style = QuoteStyle::Label)
{
    // Callers reuse one result for several reads, so leftovers from the previous file must go
    // first.
    out = {};
    auto reader = window == 0 ? std::make_unique<CCsvFile>() : std::make_unique<CCsvFile>(window);
    reader->SetQuoteStyle(style);
    out.opened = reader->Open(path);
    if (!out.opened)
        return;
    std::vector<char> buffer(CCsvFile::kFieldBufferSize);
    // A bound against an endless loop, not an exact count: a 4-byte file may take up to 15 calls.
    // A reader that stops advancing fails the test instead of hanging it.
    const std::uint64_t maxCalls = 3 * (reader->FileLength() + 1);
    std::uint64_t calls = 0;
    do {
        std::uint32_t length = 0;
        for (;;) {
            QVERIFY2(++calls <= maxCalls, "the reader does not advance");
            // False means no more fields on this line, either because the line ended or because a
            // field was given up; LastFieldAbandoned() tells the two apart.
            if (!reader->ReadField(buffer.data(), length))
                break;
            // The length leaves out the NUL, so it must stay below the buffer size for
            // buffer[length] to be inside the buffer.
            QVERIFY2(length < CCsvFile::kFieldBufferSize && buffer[length] == '\0', "a field is not NUL-terminated");
            // Copied with its length, because a field may contain NUL bytes and the buffer is
            // overwritten by the next call.
            out.fields.append(QByteArray(buffer.data(), qsizetype(length)));
        }
        // Asked before NextLine(), while the reader still stands at the abandoned field. Calling
        // LineNumberAt() here also shows that it does not disturb the reading that follows.
        if (reader->LastFieldAbandoned()) {
            out.abandonedAt.append(reader->FieldStartOffset());
            out.abandonedLines.append(reader->LineNumberAt(reader->FieldStartOffset()));
        }
    } while (reader->NextLine());
    out.doubledQuoteFields = reader->DoubledQuoteFields();
}

// A failed QVERIFY leaves just the function it stands in, so readAll returning is not enough to
// stop a test. This has to be a macro for its return to leave the caller. __VA_OPT__ drops the
// comma when no quote style is given.
#define READ_ALL(path, window, out, ...)                            \
    do {                                                            \
        readAll((path), (window), (out)__VA_OPT__(, ) __VA_ARGS__); \
        if (QTest::currentTestFailed())                             \
            return;                                                 \
    } while (false)

// Bytes that are plain content inside quotes: separators and line ends, no quote.
QByteArray quotedContent(qsizetype size)
{
    static const QByteArray pattern("ab,\r\ncd\n");
    QByteArray out;
    out.reserve(size);
    // The last piece is cut to fit, so the result has exactly the size asked for. With the 8-byte
    // pattern, size 10 gives the whole pattern followed by "ab".
    while (out.size() < size)
        out.append(pattern.left(size - out.size()));
    return out;
}

// Mostly letters, with separators, quotes, CR, LF, and now and then NUL or a high byte.
QByteArray randomLabels(qsizetype size, std::uint32_t seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The plain
    // remainder is used because the standard fixes the output of mt19937 but not that of its
    // distribution classes.
    std::mt19937 rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& ch : out) {
        // The thresholds are cumulative, in thousandths: 80 for separators, 60 for quotes, 20 for
        // CR, 40 for LF, 5 for NUL, 10 for high bytes, and the remaining 785 for letters. For
        // example, r = 150 gives a CR.
        const std::uint32_t r = rng() % 1000;
        if (r < 80)
            ch = ',';
        else if (r < 140)
            ch = '"';
        else if (r < 160)
            ch = '\r';
        else if (r < 200)
            ch = '\n';
        else if (r < 205)
            ch = '\0';
        else if (r < 215)
            ch = char(0x80 + rng() % 0x80);
        else
            ch = char('a' + rng() % 26);
    }
    return out;
}

} // namespace

class TestCsvFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the files so that two written by the same test, as in checkFields, do not overwrite
    // each other.
    int m_nFiles = 0;
    static inline const QByteArray kLeadingLine = QByteArrayLiteral("first\n");

    // Returns an empty path on failure, since QVERIFY cannot be used in a function that returns a
    // value; callers check for it. The file is closed on return, so the bytes are written out
    // before a reader opens it.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("labels%1.csv").arg(++m_nFiles));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // The columns of the tables below: a file, the fields read from it, and
    // where the abandoned fields began.
    static void addFieldColumns()
    {
        // These names must match the QFETCH names in checkFields.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("fields");
        QTest::addColumn<QList<quint64>>("abandonedAt");
    }

    // Each file is read as it is and after one more line: the first field
    // of a file always takes the reader's long way, later ones its short way.
    void checkFields(QuoteStyle style, std::initializer_list<std::uint32_t> windows)
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, fields);
        QFETCH(QList<quint64>, abandonedAt);

        QList<quint64> abandonedAfterLine;
        // The added line moves every offset by its 6 bytes, so a field abandoned at 2 is now
        // expected at 8.
        for (quint64 at : abandonedAt)
            abandonedAfterLine << at + kLeadingLine.size();
        const QString path = writeFile(file);
        const QString pathAfterLine = writeFile(kLeadingLine + file);
        QVERIFY(!path.isEmpty() && !pathAfterLine.isEmpty());
        for (std::uint32_t window : windows) {
            ReadResult result;
            READ_ALL(path, window, result, style);
            QVERIFY(result.opened);
            QCOMPARE(result.fields, fields);
            QCOMPARE(result.abandonedAt, abandonedAt);

            READ_ALL(pathAfterLine, window, result, style);
            // The added line contributes one field of its own, "first", ahead of the expected
            // ones.
            QCOMPARE(result.fields, QList<QByteArray>{kLeadingLine.trimmed()} + fields);
            QCOMPARE(result.abandonedAt, abandonedAfterLine);
        }
    }

private Q_SLOTS:
    // Runs once before the tests; if the directory could not be made, Qt Test skips them all.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Label quoting works by toggling. Outside quotes a pair gives one quote character and a
    // single quote starts quoting; inside quotes any quote ends it. So "a""b" closes after a,
    // opens again before b and gives ab, while "a""" closes after a and then meets a pair outside
    // quotes, giving a followed by one quote.
    void format_data()
    {
        addFieldColumns();
        using L = QList<QByteArray>;
        QTest::newRow("separators") << QByteArray("a,b,c\n") << L{"a", "b", "c"} << QList<quint64>{};
        QTest::newRow("empty middle field") << QByteArray("a,,b\n") << L{"a", "", "b"} << QList<quint64>{};
        // A separator right before the line end does not start another field, yet an empty field
        // ahead of a separator counts, as the next row shows.
        QTest::newRow("empty last field dropped") << QByteArray("a,b,\n") << L{"a", "b"} << QList<quint64>{};
        QTest::newRow("lone separator") << QByteArray(",\n") << L{""} << QList<quint64>{};
        // Lines without content yield no field at all, not an empty one.
        QTest::newRow("blank lines") << QByteArray("\n\na\n") << L{"a"} << QList<quint64>{};
        QTest::newRow("only CRLF") << QByteArray("\r\n") << L{} << QList<quint64>{};
        QTest::newRow("only line ends") << QByteArray("\n\r\n\r\n\n") << L{} << QList<quint64>{};
        QTest::newRow("spaces kept, CRLF, no final line end")
            << QByteArray("a b , c\r\nd") << L{"a b ", " c", "d"} << QList<quint64>{};
        QTest::newRow("quoted separator") << QByteArray("\"x,y\",z\n") << L{"x,y", "z"} << QList<quint64>{};
        QTest::newRow("quote pair inside quotes") << QByteArray("\"a\"\"b\"\n") << L{"ab"} << QList<quint64>{};
        QTest::newRow("two quotes") << QByteArray("\"\"\n") << L{"\""} << QList<quint64>{};
        QTest::newRow("four quotes") << QByteArray("\"\"\"\"\n") << L{"\"\""} << QList<quint64>{};
        QTest::newRow("three closing quotes") << QByteArray("\"a\"\"\"\n") << L{"a\""} << QList<quint64>{};
        QTest::newRow("quote pair unquoted") << QByteArray("ab\"\"cd\n") << L{"ab\"cd"} << QList<quint64>{};
        QTest::newRow("say hi") << QByteArray("\"say \"\"hi\"\"\"\n") << L{"say hi\""} << QList<quint64>{};
        QTest::newRow("quoted CRLF") << QByteArray("\"1\r\n2\",3\n") << L{"1\r\n2", "3"} << QList<quint64>{};
        // A CR ends the line wherever it stands outside quotes, and everything up to the next LF
        // is ignored: here b is lost and c starts the next line.
        QTest::newRow("CR skips to LF") << QByteArray("a\rb\nc") << L{"a", "c"} << QList<quint64>{};
        QTest::newRow("CR skips fields to LF") << QByteArray("a\rb,c\rd\ne") << L{"a", "e"} << QList<quint64>{};
        // A quote still open at the end of the file makes the reader abandon the field; it starts
        // at offset 2, after "a,".
        QTest::newRow("unmatched quote at end") << QByteArray("a,\"b") << L{"a"} << QList<quint64>{2};
        QTest::newRow("no final line end") << QByteArray("a,b") << L{"a", "b"} << QList<quint64>{};
        // The length is given because the constructor would otherwise stop at the NUL; the 7 bytes
        // include the final LF.
        QTest::newRow("NUL and high bytes are content")
            << QByteArray("a\0b,\xff\x80\n", 7) << L{QByteArray("a\0b", 3), "\xff\x80"} << QList<quint64>{};
    }

    void format() { checkFields(QuoteStyle::Label, {0}); }

    // Quotes as spreadsheets write them; every other rule as above.
    void standardFormat_data()
    {
        addFieldColumns();
        using L = QList<QByteArray>;
        using A = QList<quint64>;
        // Here a quote opens quoting at the start of a field only, and a pair inside it is one
        // content quote. The three quotes after 你好 are thus a pair followed by the closing quote.
        QTest::newRow("doubled quotes") << QByteArray("\"他说\"\"你好\"\"\",x\n") << L{"他说\"你好\"", "x"} << A{};
        QTest::newRow("quoted separator") << QByteArray("\"a,b\",c\n") << L{"a,b", "c"} << A{};
        // Quoting does not save an empty last field: it is dropped just like an unquoted one.
        QTest::newRow("empty quoted fields") << QByteArray("\"\",x,\"\"\n") << L{"", "x"} << A{};
        QTest::newRow("only doubled quotes") << QByteArray("\"\"\"\",\"\"\"a\"\"\"\n") << L{"\"", "\"a\""} << A{};
        // In a field that did not begin with a quote, quotes are ordinary bytes, so the pair in
        // c""d stays two characters.
        QTest::newRow("quotes inside a plain field")
            << QByteArray("a\"b,c\"\"d,e\"\n") << L{"a\"b", "c\"\"d", "e\""} << A{};
        QTest::newRow("text after the closing quote") << QByteArray("\"a\"b,c\n") << L{"ab", "c"} << A{};
        // After the closing quote the field goes on as plain text, where a further quote is
        // content: "a"b"c gives ab"c.
        QTest::newRow("quotes after the closing quote")
            << QByteArray("\"a\"b\"c,\"d\"\"\"e\"\n") << L{"ab\"c", "d\"e\""} << A{};
        QTest::newRow("quoted line ends") << QByteArray("\"1\r\n2\n\r3\",4\n") << L{"1\r\n2\n\r3", "4"} << A{};
        QTest::newRow("CR after a quoted field skips to LF") << QByteArray("\"a\"\rb,c\nd") << L{"a", "d"} << A{};
        QTest::newRow("closing quote last in the file") << QByteArray("x\n\"a\"") << L{"x", "a"} << A{};
        // The open quote takes in the line end and everything after it, so c and d are never seen
        // as fields.
        QTest::newRow("unclosed quote at end of file") << QByteArray("a,\"b\nc,d") << L{"a"} << A{2};
        // The last two quotes form a pair, which is content, so the field is never closed and is
        // abandoned at offset 2.
        QTest::newRow("doubled quote last in the file") << QByteArray("x\n\"a\"\"") << L{"x"} << A{2};
        QTest::newRow("NUL and high bytes inside quotes")
            << QByteArray("\"a\0b\xff\",c\n", 9) << L{QByteArray("a\0b\xff", 4), "c"} << A{};
        // Past 32 bytes the reader takes its long way.
        QTest::newRow("long quoted field") << "\"" + QByteArray(40, 'a') + "\"\"" + QByteArray(40, 'b') + "\"c,d\n"
                                           << L{QByteArray(40, 'a') + "\"" + QByteArray(40, 'b') + "c", "d"} << A{};
        // All 42 quotes come back unchanged, because the field begins with a letter.
        QTest::newRow("long plain field with quotes") << QByteArray(40, 'a') + "\"\"" + QByteArray(40, '"') + "\r\n"
                                                      << L{QByteArray(40, 'a') + QByteArray(42, '"')} << A{};
    }

    // The long quoted row has more than 64 bytes, so the small window is refilled in the middle of
    // a field.
    void standardFormat() { checkFields(QuoteStyle::Standard, {0, 64}); }

    void openRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("directory") << QStringLiteral("directory");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("character device") << QStringLiteral("device"); // an endless stream
        QTest::newRow("4 GiB") << QStringLiteral("4GiB");
    }

    void openRefused()
    {
        QFETCH(QString, kind);

        // For the missing kind no branch below creates anything, so this path simply does not
        // exist.
        QString path = m_dir.filePath(QStringLiteral("refused-") + kind);
        if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero");
            if (!QFileInfo::exists(path))
                QSKIP("no /dev/zero here");
        } else if (kind == QLatin1String("empty")) {
            path = writeFile({});
            QVERIFY(!path.isEmpty());
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(m_dir.path()).mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally waits for a writer, and there is none here, so
            // Open() has to refuse it without blocking.
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                QSKIP("mkfifo is not available here");
        } else if (kind == QLatin1String("4GiB")) {
            // Sparse: takes no disk. 4 GiB - 1 is the largest length allowed.
            constexpr qint64 k4GiB = qint64(1) << 32;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Extending the file by resizing writes no data. Where the file system cannot do this
            // the row is skipped, as it would say nothing about the reader.
            if (!file.resize(k4GiB - 1))
                QSKIP("this file system has no sparse 4 GiB files");
            file.close();
            {
                // The inner block lets this reader go before the file grows by the one byte that
                // makes it too long.
                CCsvFile reader;
                QVERIFY2(reader.Open(path), "4 GiB - 1 must still open");
                QCOMPARE(reader.FileLength(), std::uint64_t(k4GiB - 1));
            }
            QVERIFY(file.resize(k4GiB));
        }

        CCsvFile reader;
        QVERIFY(!reader.Open(path));
    }

    // A pseudo-random file read with tiny windows must give exactly what
    // the whole-file window gives: refills must not change any field.
    void windowsAgree_data()
    {
        QTest::addColumn<uint>("window");
        QTest::addColumn<QuoteStyle>("style");
        // 64 and 4096 are powers of two; 65 and 100 make the refills fall at other offsets, so
        // more kinds of bytes end up on a window edge.
        for (uint window : {64u, 65u, 100u, 4096u}) {
            QTest::addRow("window %u", window) << window << QuoteStyle::Label;
            QTest::addRow("window %u, standard", window) << window << QuoteStyle::Standard;
        }
    }

    void windowsAgree()
    {
        QFETCH(uint, window);
        QFETCH(QuoteStyle, style);

        const QString path = writeFile(randomLabels(200 * 1024, 20240601));
        QVERIFY(!path.isEmpty());
        // The default window is far larger than this 200 KiB file, so this reading needs no refill
        // in mid-file and serves as the reference.
        ReadResult whole;
        READ_ALL(path, 0, whole, style);
        QVERIFY(whole.opened);
        // Without this check, a reader that gave up early in both runs would still pass the
        // comparisons below.
        QVERIFY2(whole.fields.size() > 10000, "the generated file should hold many labels");

        ReadResult windowed;
        READ_ALL(path, window, windowed, style);
        QVERIFY(windowed.opened);
        QCOMPARE(windowed.fields, whole.fields);
        QCOMPARE(windowed.abandonedAt, whole.abandonedAt);
        QCOMPARE(windowed.doubledQuoteFields, whole.doubledQuoteFields);
    }

    // A file over 4 MiB with the default window: a doubled quote whose first
    // byte is the last of the first window must still give one quote.
    void defaultWindowBoundary()
    {
        constexpr qsizetype kWindow = CCsvFile::kMaxWindow;
        QByteArray file;
        QList<QByteArray> expected;
        // A row is shorter than 400 bytes, so the loop stops with more than 100 and at most 500
        // bytes left before the last byte of the window. That leaves room for the field that must
        // straddle the edge.
        for (int i = 0; file.size() + 400 < kWindow - 1 - 100; ++i) {
            const QByteArray number = QByteArray::number(i);
            // The length runs from 0 to 299 and starts again, so empty middle fields occur along
            // with long ones.
            const QByteArray run(i % 300, char('a' + i % 26));
            file += "row" + number + "," + run + ",\"q," + number + "\"\r\n";
            expected << "row" + number << run << "q," + number;
        }
        // With this many bytes in front, the first quote lands at index kWindow - 1 and its
        // partner at kWindow, in the next window.
        const qsizetype before = kWindow - 1 - file.size(); // bytes of the field ahead of its first quote
        file += QByteArray(before, 'p') + "\"\"" + QByteArray(500, 'q') + ",w\nend\n";
        expected << QByteArray(before, 'p') + '"' + QByteArray(500, 'q') << "w"
                 << "end";
        // Checks the construction itself: if the row format above changes, the pair must still lie
        // across the edge.
        QVERIFY(file.at(kWindow - 1) == '"' && file.at(kWindow) == '"');

        const QString path = writeFile(file);
        QVERIFY(!path.isEmpty());
        // The same expected fields hold for the small windows, whose edges fall throughout the
        // file.
        for (std::uint32_t window : {0u, 64u, 4096u}) {
            ReadResult result;
            READ_ALL(path, window, result);
            QVERIFY(result.opened);
            QCOMPARE(result.fields, expected);
            QVERIFY(result.abandonedAt.isEmpty());
        }
    }

    void fieldLimit_data()
    {
        addFieldColumns();

        // The longest content that still fits together with its NUL.
        const QByteArray under(kLimit - 1, 'x');
        QTest::newRow("one byte under the limit") << under + ",y\n"
                                                  << QList<QByteArray>{under, "y"} << QList<quint64>{};
        // Giving up a field also gives up the rest of its line, so y is lost. Reading resumes
        // after the LF with z.
        QTest::newRow("at the limit, rest of line skipped") << "a," + QByteArray(kLimit, 'x') + ",y\nz\n"
                                                            << QList<QByteArray>{"a", "z"} << QList<quint64>{2};
        // The limit applies to content: the field takes kLimit + 1 bytes in the file, but its two
        // quotes are not stored.
        QTest::newRow("quotes do not count") << "\"" + quotedContent(kLimit - 1) + "\""
                                             << QList<QByteArray>{quotedContent(kLimit - 1)} << QList<quint64>{};
        // The short run after the quote ends one byte before the buffer does.
        QTest::newRow("doubled quote in a field one byte under the limit")
            << QByteArray(kLimit - 10, 'x') + "\"\"tail4567,y\n"
            << QList<QByteArray>{QByteArray(kLimit - 10, 'x') + "\"tail4567", "y"} << QList<quint64>{};
        // The pair adds one quote to kLimit - 1 bytes, which makes kLimit, one too many for the
        // buffer. The field began the file, hence offset 0.
        QTest::newRow("doubled quote reaching the limit") << under + "\"\",y\nz\n"
                                                          << QList<QByteArray>{"z"} << QList<quint64>{0};
        // Quoted LFs before the limit are content; after the limit the next
        // LF ends the line whatever the quoting.
        QTest::newRow("quoted field reaching the limit") << "h\n\"" + quotedContent(kLimit) + "a\nb,c\n"
                                                         << QList<QByteArray>{"h", "b", "c"} << QList<quint64>{2};
    }

    // With a window of 100 bytes these fields span many refills, so the length has to be carried
    // correctly from one window to the next.
    void fieldLimit() { checkFields(QuoteStyle::Label, {0, 100}); }

    void standardFieldLimit_data()
    {
        addFieldColumns();
        using L = QList<QByteArray>;
        using A = QList<quint64>;
        const QByteArray under(kLimit - 1, 'x');
        // As with label quoting, the enclosing quotes are not counted, and the separators and line
        // ends inside count as content.
        QTest::newRow("quoted, one byte under the limit") << "\"" + quotedContent(kLimit - 1) + "\",y\n"
                                                          << L{quotedContent(kLimit - 1), "y"} << A{};
        // The first two of the three quotes are a pair and add one byte to kLimit - 1, which
        // reaches the limit before the closing quote is seen.
        QTest::newRow("doubled quote reaching the limit") << "\"" + under + "\"\"\",y\nz\n" << L{"z"} << A{0};
        // Plain quotes count byte for byte: the letter and kLimit - 1 quotes make exactly kLimit.
        QTest::newRow("plain quotes reaching the limit") << "a" + QByteArray(kLimit - 1, '"') + ",y\nz\n"
                                                         << L{"z"} << A{0};
        QTest::newRow("quoted field reaching the limit") << "h\n\"" + quotedContent(kLimit) + "a\nb,c\n"
                                                         << L{"h", "b", "c"} << A{2};
    }

    void standardFieldLimit() { checkFields(QuoteStyle::Standard, {0, 100}); }

    // Fields a spreadsheet wrote with a quote inside, which the label rule
    // reads otherwise, are counted.
    void doubledQuoteFields_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QuoteStyle>("style");
        QTest::addColumn<quint64>("count");

        const QuoteStyle label = QuoteStyle::Label;
        QTest::newRow("spreadsheet cell") << QByteArray("\"他说\"\"你好\"\"\",x\n") << label << quint64(1);
        // Counts fields over the whole file: two on the first line and one on the second, while e
        // has no quotes.
        QTest::newRow("one for each field")
            << QByteArray("\"a\"\"b\",\"c\"\"d\",e\n\"f\"\"g\"\r\n") << label << quint64(3);
        QTest::newRow("doubled quote last") << QByteArray("\"abc\"\"\"\n") << label << quint64(1);
        QTest::newRow("only a doubled quote") << QByteArray("\"\"\"\"\n") << label << quint64(1);
        // The pair here is an opening and a closing quote around nothing, not a quote inside a
        // cell.
        QTest::newRow("empty quoted cells") << QByteArray("\"\",\"\"\n") << label << quint64(0);
        // The cell must begin with a quote to count, so neither a""b nor x"y""z" does.
        QTest::newRow("field not begun with a quote") << QByteArray("a\"\"b,x\"y\"\"z\"\n") << label << quint64(0);
        // Quoting ended after a, so the later pair lies outside the quoted part and is not
        // counted.
        QTest::newRow("after the closing quote") << QByteArray("\"a\"b\"\"c\n") << label << quint64(0);
        QTest::newRow("quoted, none doubled") << QByteArray("\"a,b\",\"c\"\n") << label << quint64(0);
        QTest::newRow("long field") << "\"" + QByteArray(40, 'a') + "\"\"" + QByteArray(40, 'b') + "\"\n"
                                    << label << quint64(1);
        QTest::newRow("long field not begun with a quote") << QByteArray(40, 'a') + "\"b\"\"c\"\n"
                                                           << label << quint64(0);
        // Of three fields with a doubled quote, the second is abandoned for its length and the
        // third for its missing closing quote, which leaves 1.
        QTest::newRow("abandoned fields not counted")
            << "\"a\"\"b\"\n\"c\"\"" + QByteArray(kLimit, 'd') + "\"\n\"e\"\"f" << label << quint64(1);
        // The standard style already reads the pair as one quote, so there is nothing to report.
        QTest::newRow("standard style") << QByteArray("\"a\"\"b\",x\n") << QuoteStyle::Standard << quint64(0);
    }

    void doubledQuoteFields()
    {
        QFETCH(QByteArray, file);
        QFETCH(QuoteStyle, style);
        QFETCH(quint64, count);

        // The added line contains no quotes, so the count stays the same while the first field of
        // the table's file moves from the reader's long way to its short one.
        for (const QByteArray& lead : {QByteArray(), kLeadingLine}) {
            const QString path = writeFile(lead + file);
            QVERIFY(!path.isEmpty());
            for (std::uint32_t window : {0u, 64u}) {
                ReadResult result;
                READ_ALL(path, window, result, style);
                QVERIFY(result.opened);
                QCOMPARE(result.doubledQuoteFields, count);
            }
        }
    }

    // A read error after Open reaches the caller as CFileReadError.
    void readErrorThrows()
    {
        // With 300 bytes and a 64-byte window, the field cannot be finished without reading again.
        const QString path = writeFile(QByteArray(300, 'a') + "\n");
        QVERIFY(!path.isEmpty());
        CCsvFile reader(64);
        QVERIFY(reader.Open(path));
        // Replaced after Open() succeeded, so the failure strikes during ReadField(). It mimics a
        // failing pread, returning -1 with errno set. The replacement is static and therefore
        // affects other readers until it is reset.
        CCsvFile::SetReadAtForTesting([](int, void*, std::size_t, off_t) -> ssize_t {
            errno = EIO;
            return -1;
        });
        // Resets the hook on every way out, including the return inside QFAIL, so later tests read
        // real files again.
        const auto restore = qScopeGuard([] { CCsvFile::SetReadAtForTesting(nullptr); });
        std::vector<char> buffer(CCsvFile::kFieldBufferSize);
        std::uint32_t length = 0;
        try {
            (void)reader.ReadField(buffer.data(), length); // the field runs past the first window
            QFAIL("the read error was not thrown");
        } catch (const CFileReadError& error) {
            // The error number has to survive the way from the failed read to the exception,
            // together with the path of the file.
            QCOMPARE(error.ErrorNumber(), EIO);
            QCOMPARE(error.Path(), path);
        }
    }

    // Line numbers count every LF before the offset, quoted or not.
    void lineNumberOfAbandonedField()
    {
        // The first line takes 8 bytes, including an LF inside quotes, and "d," two more, so the
        // long field starts at 10. After its kLimit bytes come 5 more, which puts the last field
        // at kLimit + 15.
        const QByteArray file = "\"a\nb\",c\n" // lines 1-2
                                "d,"
            + QByteArray(kLimit, 'x')
            + ",e\n" // line 3, abandoned at offset 10
              "f\n"
              "\"g"; // line 5, unmatched quote
        const QString path = writeFile(file);
        QVERIFY(!path.isEmpty());
        for (std::uint32_t window : {0u, 64u}) {
            ReadResult result;
            READ_ALL(path, window, result);
            QVERIFY(result.opened);
            QCOMPARE(result.fields, (QList<QByteArray>{"a\nb", "c", "d", "f"}));
            QCOMPARE(result.abandonedAt, (QList<quint64>{10, quint64(kLimit) + 15}));
            QCOMPARE(result.abandonedLines, (QList<quint64>{3, 5}));
        }
        CCsvFile reader;
        // A newly opened reader can already answer, so LineNumberAt() does not depend on fields
        // having been read.
        QVERIFY(reader.Open(path));
        QCOMPARE(reader.LineNumberAt(2), std::uint64_t(1)); // the LF at offset 2 is not before it
        QCOMPARE(reader.LineNumberAt(3), std::uint64_t(2));
    }
};

// The reader needs no widgets, so this runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TestCsvFile)
#include "tst_csvfile.moc"
