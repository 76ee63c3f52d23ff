#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/EtikorView.h"
#include "cli/SheetFilePattern.h"
#include "labels/CsvFile.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "render/SheetExport.h"
#include "session/DocManager.h"
#include "settings/LayoutSettings.h"

#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// Failing disks and odd files: read errors and short reads anywhere in a
// label file, files that change under the reader, paths that name no
// regular file, and the promise that a label file is never written.
class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readFaults_data();
    void readFaults();
    void fileChangesUnderReader_data();
    void fileChangesUnderReader();
    void oddPaths_data();
    void oddPaths();
    void labelFileIsNeverWritten();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    static QStringList AllLabels(const CEtikorDoc& doc);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Whether the warnings are the one message of a file that could not be
// opened: the file named, and a reason given.
bool SaysOpenFailed(const QStringList& warnings, const QString& path)
{
    const QString named = QStringLiteral("打开文件失败！“%1”：").arg(path);
    return warnings.size() == 1 && warnings[0].startsWith(named) && warnings[0].size() > named.size();
}

// How the reader's file access misbehaves, from the byte offset g_from on.
enum class Fault { Error, EndOfFile, Short };
Fault g_fault = Fault::Error;
off_t g_from = 0;

ssize_t FaultyReadAt(int fd, void* buffer, std::size_t count, off_t offset)
{
    if (offset >= g_from) {
        switch (g_fault) {
        case Fault::Error:
            errno = EIO;
            return -1;
        case Fault::EndOfFile:
            return 0;
        case Fault::Short:
            count = std::min<std::size_t>(count, 3);
            break;
        }
    }
    return ::pread(fd, buffer, count, offset);
}

// What happens to the file at g_path between the reader's open and its first read.
QString g_change;
QString g_path;
QByteArray g_replacement;

ssize_t ChangingReadAt(int fd, void* buffer, std::size_t count, off_t offset)
{
    if (!g_change.isEmpty()) {
        const QByteArray path = QFile::encodeName(g_path);
        const QString change = std::exchange(g_change, QString());
        if (change == QLatin1String("delete")) {
            ::unlink(path.constData());
        } else if (change == QLatin1String("empty")) {
            (void)::truncate(path.constData(), 0);
        } else if (change == QLatin1String("halve")) {
            struct stat st
            {
            };
            ::stat(path.constData(), &st);
            (void)::truncate(path.constData(), st.st_size / 2);
        } else if (change == QLatin1String("grow")) {
            QFile file(g_path);
            if (file.open(QIODevice::Append))
                file.write(g_replacement);
        } else if (change == QLatin1String("replace")) {
            const QString next = g_path + QStringLiteral(".next");
            QFile file(next);
            if (file.open(QIODevice::WriteOnly))
                file.write(g_replacement);
            file.close();
            ::rename(QFile::encodeName(next).constData(), path.constData());
        }
    }
    return ::pread(fd, buffer, count, offset);
}

// count fields of width bytes each, separator included: "L000012," ...,
// five to a line.
QByteArray FixedFields(int width, int count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(width) * count);
    for (int i = 0; i < count; ++i)
        bytes += 'L' + QByteArray::number(i).rightJustified(width - 2, '0') + (i % 5 == 4 ? '\n' : ',');
    return bytes;
}

// A file's modification and status-change times to the nanosecond, and its mode.
struct Times
{
    QString modified;
    QString changed;
    mode_t mode = 0;
};

Times StatTimes(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const auto text = [](auto t) {
        return QStringLiteral("%1.%2").arg(t.tv_sec).arg(t.tv_nsec, 9, 10, QLatin1Char('0'));
    };
    return Times{text(st.st_mtim), text(st.st_ctim), st.st_mode};
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(CImportResult::Status)

void TestFaults::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    g_change.clear();
}

void TestFaults::cleanup()
{
    CCsvFile::SetReadAtForTesting(nullptr);
    m_dir.reset();
    m_profile.reset();
}

QString TestFaults::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    ReplaceFile(path, bytes);
    return path;
}

QStringList TestFaults::AllLabels(const CEtikorDoc& doc)
{
    QStringList labels;
    for (qint64 i = 0; i < doc.m_labels.size(); ++i)
        labels.append(doc.m_labels.at(i));
    return labels;
}

void TestFaults::readFaults_data()
{
    // A file of fields of one width, more than one 4 MiB window of them; a
    // fault from a byte offset on; what the import comes to, how many
    // labels it keeps and the last of them.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fields");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<CImportResult::Status>("status");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("last");

    constexpr qint64 kWindow = CCsvFile::kMaxWindow;
    using Status = CImportResult::Status;
    // 8-byte fields end exactly at the window's end; 9-byte ones straddle it.
    QTest::newRow("error at the second window, between fields")
        << 8 << 600000 << Fault::Error << kWindow << Status::ReadError << 524288 << "L524287";
    QTest::newRow("error at the second window, inside a field")
        << 9 << 500000 << Fault::Error << kWindow << Status::ReadError << 466033 << "L0466032";
    QTest::newRow("error on the very first read")
        << 8 << 1000 << Fault::Error << qint64(0) << Status::OpenFailed << 0 << QString();
    // A file that ends early ends there, in the middle of a field too.
    QTest::newRow("end of file early, at the second window")
        << 9 << 500000 << Fault::EndOfFile << kWindow << Status::Ok << 466034 << "L046603";
    QTest::newRow("end of file at once") << 8 << 1000 << Fault::EndOfFile << qint64(0) << Status::OpenFailed << 0
                                         << QString();
    QTest::newRow("reads of 3 bytes at most")
        << 9 << 20000 << Fault::Short << qint64(0) << Status::Ok << 20000 << "L0019999";
}

void TestFaults::readFaults()
{
    QFETCH(int, width);
    QFETCH(int, fields);
    QFETCH(Fault, fault);
    QFETCH(qint64, from);
    QFETCH(CImportResult::Status, status);
    QFETCH(int, kept);
    QFETCH(QString, last);

    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(Write(QStringLiteral("first.etk"), "a,b,c\n")).ok());
    QCOMPARE(doc.m_nPages, 1u);
    // The counts an import would make now: one label a sheet.
    LayoutSettings settings;
    settings.m_idCx = 150;
    settings.m_idCy = 200;
    SaveLayoutSettings(settings);

    const QByteArray content = FixedFields(width, fields);
    const QString path = Write(QStringLiteral("labels.etk"), content);
    QVERIFY(content.size() > from);
    g_fault = fault;
    g_from = off_t(from);
    CCsvFile::SetReadAtForTesting(&FaultyReadAt);
    CRecordingSink sink;
    QSignalSpy repaint(&doc, &CEtikorDoc::LabelsChanged);
    const CImportResult result = doc.ImportLabelFile(path);
    CCsvFile::SetReadAtForTesting(nullptr);

    QCOMPARE(result.status, status);
    QCOMPARE(result.labelsAdded, kept);
    QCOMPARE(doc.m_labels.size(), 3 + kept);
    QCOMPARE(doc.m_labels.at(doc.m_labels.size() - 1), kept ? last : QStringLiteral("c"));
    QVERIFY(sink.notices.isEmpty());
    switch (status) {
    case CImportResult::Status::ReadError:
        // One message naming the file and the reason; the labels read stay
        // and show: the counts take them in and the views repaint.
        QCOMPARE(sink.warnings.size(), 1);
        QVERIFY2(sink.warnings.first().contains(path)
                     && sink.warnings.first().contains(QString::fromLocal8Bit(strerror(EIO))),
                 qPrintable(sink.warnings.first()));
        QCOMPARE(doc.m_nPages, uint(3 + kept));
        QCOMPARE(repaint.size(), 1);
        break;
    case CImportResult::Status::OpenFailed:
        // Nothing could be read: reported like a file that cannot be opened.
        QVERIFY2(SaysOpenFailed(sink.warnings, path), qPrintable(sink.warnings.join(u'\n')));
        QCOMPARE(doc.m_nPages, 1u);
        QCOMPARE(repaint.size(), 0);
        break;
    default:
        QVERIFY(sink.warnings.isEmpty());
        QCOMPARE(doc.m_nPages, uint(3 + kept));
        QCOMPARE(repaint.size(), 1);
        break;
    }

    // The next import reads the whole file.
    QVERIFY(doc.ImportLabelFile(path).ok());
    QCOMPARE(doc.m_labels.size(), 3 + kept + fields);
    QCOMPARE(doc.m_nPages, uint(3 + kept + fields));
}

void TestFaults::fileChangesUnderReader_data()
{
    // The file as it was checked and opened; what happens to it before the
    // first read; the labels the document then holds (empty: it could not
    // be read, and the user was told).
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QStringList>("labels");

    const QByteArray lines = "one,two\nthree,four\nfive,six\nseven,eight\n";
    const QStringList all{"one", "two", "three", "four", "five", "six", "seven", "eight"};
    QTest::newRow("deleted") << "delete" << lines << QByteArray() << all;
    QTest::newRow("replaced by a rename") << "replace" << lines << QByteArray("new\n") << all;
    QTest::newRow("emptied") << "empty" << lines << QByteArray() << QStringList();
    // Half of 40 bytes: "one,two\nthree,four\nf"; the rest is gone.
    QTest::newRow("cut to half") << "halve" << lines << QByteArray() << QStringList{"one", "two", "three", "four", "f"};
    // What grew after the file's length was taken is not read past its line.
    QTest::newRow("grown") << "grow" << lines << QByteArray("nine,ten\n") << all;
    QTest::newRow("grown within its last line") << "grow" << QByteArray("one,two\nthree") << QByteArray(",four\nfive\n")
                                                << QStringList{"one", "two", "three", "four"};
}

void TestFaults::fileChangesUnderReader()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, other);
    QFETCH(QStringList, labels);

    g_path = Write(QStringLiteral("changing.etk"), content);
    g_change = change;
    g_replacement = other;
    CCsvFile::SetReadAtForTesting(&ChangingReadAt);
    CRecordingSink sink;
    CEtikorDoc doc;
    const CImportResult result = doc.OnOpenDocument(g_path);
    CCsvFile::SetReadAtForTesting(nullptr);

    QVERIFY(g_change.isEmpty()); // the change happened
    QCOMPARE(AllLabels(doc), labels);
    if (labels.isEmpty()) {
        QCOMPARE(result.status, CImportResult::Status::OpenFailed);
        QVERIFY2(SaysOpenFailed(sink.warnings, g_path), qPrintable(sink.warnings.join(u'\n')));
    } else {
        QVERIFY(result.ok());
        QVERIFY(sink.warnings.isEmpty());
    }
}

void TestFaults::oddPaths_data()
{
    // A path that names no label file, opened as File > Open does. Each
    // gives one message and no document, or (0 bytes) an empty document,
    // at once: a FIFO without a writer or an endless device must not hang.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("0 bytes") << "empty" << true;
    QTest::newRow("a directory") << "directory" << false;
    QTest::newRow("a FIFO without a writer") << "fifo" << false;
    QTest::newRow("a symbolic link to itself") << "loop" << false;
    QTest::newRow("a link to /dev/zero") << "/dev/zero" << false;
    QTest::newRow("/dev/urandom") << "/dev/urandom" << false;
    QTest::newRow("/dev/null") << "/dev/null" << false;
    QTest::newRow("no read permission") << "unreadable" << false;
}

void TestFaults::oddPaths()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);

    QString path = m_dir->filePath(QStringLiteral("odd.etk"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("empty")) {
        CHECKED(ReplaceFile(path, {}));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    } else if (kind == QLatin1String("loop")) {
        QCOMPARE(::symlink(native.constData(), native.constData()), 0);
    } else if (kind == QLatin1String("/dev/zero")) {
        QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
    } else if (kind == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("root reads a file without read permission");
        CHECKED(ReplaceFile(path, "a,b\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else {
        path = kind;
    }

    CRecordingSink sink;
    CDocManager documents;
    CEtikorDoc* document = documents.OpenDocumentFile(path);
    QCOMPARE(document != nullptr, opens);
    QCOMPARE(documents.Documents().size(), opens ? 1 : 0);
    if (opens)
        QVERIFY(sink.warnings.isEmpty());
    else
        QVERIFY2(SaysOpenFailed(sink.warnings, path), qPrintable(sink.warnings.join(u'\n')));
    if (document)
        QCOMPARE(document->m_labels.size(), 0);

    // An import of it into a document leaves that document as it was.
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(Write(QStringLiteral("good.etk"), "a,b,c\n")).ok());
    sink.warnings.clear();
    QCOMPARE(doc.ImportLabelFile(path).status, CImportResult::Status::OpenFailed);
    QVERIFY2(SaysOpenFailed(sink.warnings, path), qPrintable(sink.warnings.join(u'\n')));
    QCOMPARE(AllLabels(doc), (QStringList{"a", "b", "c"}));
}

void TestFaults::labelFileIsNeverWritten()
{
    // A read-only copy of the sample label file, alone in its folder.
    QByteArray bytes = ReadFile(QStringLiteral(ETIKOR_SAMPLES "/price-tags.etk"));
    QVERIFY(!bytes.isEmpty());
    const QString folder = m_dir->filePath(QStringLiteral("labels"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/price-tags.etk");
    CHECKED(ReplaceFile(path, bytes));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Times before = StatTimes(path);
    QCOMPARE(before.mode & 0777, mode_t(0444));

    // Root may write a 0444 file; any open for writing, any change of data
    // or attributes, and anything made, moved or removed beside it shows up here.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(path).constData(),
                                IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF)
            >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                                IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                    | IN_MOVED_TO)
            >= 0);

    LayoutSettings settings;
    settings.m_titleRect = LabelRect{3, 2, 85, 9};
    settings.m_contextRect = LabelRect{3, 12, 85, 20};
    SaveLayoutSettings(settings);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    {
        CRecordingSink sink;
        CDocManager documents;
        CEtikorDoc* document = documents.OpenDocumentFile(path);
        QVERIFY(document);
        QVERIFY(document->m_labels.size() > 0);
        QCOMPARE(documents.OpenDocumentFile(path), document); // asked again: the same document

        auto view = std::make_unique<CEtikorView>(document);
        view->resize(640, 480);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QVERIFY(!view->grab().isNull());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QVERIFY(!view->grab().isNull());

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out + QStringLiteral("/printed.pdf"));
        QVERIFY(PrintSheets(printer, *document, SheetLayout::FromProfile(), 1, PrintPageCount(*document)));
        QVERIFY(ExportPdf(*document, SheetLayout::FromProfile(), out + QStringLiteral("/exported.pdf")));
        const auto pattern = CSheetFilePattern::Parse(out + QStringLiteral("/sheet%d.png"));
        QVERIFY(pattern);
        QVERIFY(ExportPngs(
            *document, SheetLayout::FromProfile(), [&](std::int64_t sheet) { return pattern->FileName(sheet); }, 96));

        QVERIFY(document->ImportLabelFile(path).ok()); // imported into itself once more
        QVERIFY(sink.warnings.isEmpty());
        view.reset();
    }
    QCoreApplication::processEvents();

    QStringList events;
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            events << QStringLiteral("%1 on %2")
                          .arg(event->mask, 0, 16)
                          .arg(event->len ? QFile::decodeName(event->name) : path);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    QVERIFY2(events.isEmpty(), qPrintable(events.join(QStringLiteral("; "))));

    QCOMPARE(ReadFile(path), bytes);
    const Times after = StatTimes(path);
    QCOMPARE(after.modified, before.modified);
    QCOMPARE(after.changed, before.changed);
    QCOMPARE(after.mode, before.mode);
}

QTEST_MAIN(TestFaults)
#include "settings/SheetLayout.h"
#include "tst_faults.moc"
