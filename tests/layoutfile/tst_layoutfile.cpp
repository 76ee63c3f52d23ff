/*
 * Takes label layouts through their text form and back, and checks what becomes of damaged input,
 * unknown keys and embedded logos. LayoutFileWriter turns a LayoutFileContent into bytes;
 * LayoutFileReader returns content or an error, together with the keys it did not know. The
 * parsing tests work on bytes in memory, while those for paths, saving and logos use a temporary
 * folder. LayoutLogo links a logo's file on disk to the bytes carried inside the content.
 */
#include "TempProfile.h"
#include "TestFiles.h"

#include "layoutfile/LayoutFileReader.h"
#include "layoutfile/LayoutFileWriter.h"
#include "layoutfile/LayoutLogo.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Layout files: what is written reads back as it was, what is missing keeps
// its default, and every kind of bad file is refused naming the file and line.
class TestLayoutFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void awkwardTexts_data();
    void awkwardTexts();
    void missingKeysKeepDefaults();
    void sheetSizesWithoutNameAreNoSheet();
    void refused_data();
    void refused();
    void unknownKeysNamedOnce();
    void unreadablePathNamed();
    void saveRefusedLeavesNothing();
    void logoPlacedByContent();
    void exportedLogoTravels();
};

namespace {

// Serves as a name for messages; no test creates this file. Its non-ASCII characters also check
// that the name reaches the error text intact.
const QString kSource = QStringLiteral("/tmp/层/价签.etl");

// The same colour gives the same bytes on each call, which the comparisons with a fresh
// PngBytes(Qt::red) rely on, and another colour gives other bytes.
QByteArray PngBytes(QColor color)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every part changed from its default, the lengths with digits floats keep only just.
LayoutFileContent FullContent()
{
    LayoutFileContent c;
    LayoutSettings& s = c.layout.sheet;
    // 0.1f is not exactly 0.1, so enough digits have to be written to get the same float back.
    s.m_nOffx = 0.1f;
    s.m_nOffy = -3.25f;
    s.m_idCx = 63.5f;
    s.m_idCy = 38.1f;
    s.m_idOffCx = 2.54f;
    s.m_idOffCy = 0;
    s.m_pageCx = 215.9f;
    s.m_pageCy = 279.4f;
    s.m_fontColor = 0x00332211;
    s.m_logfont.lfHeight = -17;
    s.m_logfont.lfWeight = 700;
    s.m_logfont.lfItalic = 1;
    s.m_logfont.lfCharSet = 134;
    s.m_logfont.SetFaceName(QStringLiteral("Noto Sans CJK SC"));
    s.m_strIDTitle = QStringLiteral("特价 = 今天 # 只有");
    // 1.0 / 3 has no finite decimal form, and the 1e-7 two lines down would become 0 if written
    // with six fixed decimals.
    s.m_imageRect = {1, 2, 10.125, 1.0 / 3};
    s.m_titleRect = {0, 0, 70, 6};
    s.m_contextRect = {-2.5, 6, 50, 1e-7};
    s.m_sheet = {QStringLiteral("Avery L7160"), 1.5f, 63.5f, 38.1f};
    c.layout.barcode = {{40, 8, 28, 24}, BarcodeType::Ean13, BarcodeSource::Last, BarcodeLevel::H, false};
    c.layout.records = {QStringLiteral("${品名}\n¥${单价:%.2f}"),
                        QStringLiteral("${规格}"),
                        QStringLiteral("${条码}"),
                        -7,
                        3,
                        QStringLiteral("dd.MM.yyyy")};
    TextBlock block;
    block.rect = {1, 2, 30, 10};
    block.text = QStringLiteral("  两行\n文字 ");
    block.family = QStringLiteral("WenQuanYi Micro Hei");
    block.pointSize = 9.5;
    block.bold = true;
    block.color = 0x0000FF;
    block.hAlign = BlockHAlign::Right;
    block.vAlign = BlockVAlign::Bottom;
    block.rotation = 270;
    block.fit = BlockFit::OneLine;
    block.shrink = true;
    block.minPointSize = 4;
    // A block left at its defaults follows a fully changed one, so values leaking from one [block]
    // into the next would show.
    c.layout.blocks = {block, TextBlock{}};
    c.logo = PngBytes(Qt::red);
    c.logoName = QStringLiteral("店标.png");
    return c;
}

QByteArray WithLayout(const QByteArray& body) { return "Etikor layout 1\n" + body + "\n[end]\n"; }

} // namespace

void TestLayoutFile::roundTrip_data()
{
    QTest::addColumn<LayoutFileContent>("content");
    QTest::newRow("defaults") << LayoutFileContent{};
    QTest::newRow("every field") << FullContent();
    LayoutFileContent full = FullContent();
    full.layout.blocks.assign(size_t(kMaxTextBlocks), full.layout.blocks.front());
    QTest::newRow("most blocks") << full;
    LayoutFileContent roll = FullContent();
    roll.layout.sheet.m_media = MediaKind::Roll;
    roll.layout.sheet.m_feedRotation = 270;
    // The row keeps its own copy of the content, so the changes to roll below do not reach it.
    QTest::newRow("roll, turned") << roll;
    roll.layout.sheet.m_media = MediaKind::Continuous;
    roll.layout.sheet.m_feedRotation = 0;
    roll.layout.sheet.m_sheet = {};
    QTest::newRow("continuous roll, no stock sheet") << roll;
}

// Writes, reads back, compares and writes again. A new field has to be given a value other than
// its default in FullContent: left at the default, it would compare equal even if the writer
// dropped it.
void TestLayoutFile::roundTrip()
{
    QFETCH(LayoutFileContent, content);
    const QByteArray written = LayoutFileWriter::Write(content);
    const LayoutFileResult read = LayoutFileReader::Read(written, kSource);
    QVERIFY2(read.content, qPrintable(read.error));
    // A key that the writer emits but the reader does not know is no error; it would turn up in
    // this list.
    QVERIFY(read.unknown.isEmpty());
    QVERIFY(*read.content == content);
    // A sheet's file is written as before rolls were known.
    QCOMPARE(written.contains("\nmedia = "), content.layout.sheet.IsRoll());
    // Written again, the same bytes: a file exported twice does not drift.
    QCOMPARE(LayoutFileWriter::Write(*read.content), written);
}

void TestLayoutFile::awkwardTexts_data()
{
    QTest::addColumn<QString>("text");
    // The three kinds of line break have to stay distinct; turning \r\n or \r into \n fails here.
    QTest::newRow("line breaks") << QStringLiteral("一\n二\r\n三\r");
    // A # can open a comment line and = parts key from value, yet inside a value both are plain
    // text.
    QTest::newRow("equals and hash") << QStringLiteral("#a = b = #");
    QTest::newRow("blanks at the ends") << QStringLiteral("  中间  ");
    // A real tab, then a backslash followed by the letter n, which must not come back as a line
    // break. The final backslash must not swallow what follows the value.
    QTest::newRow("tab and backslashes") << QStringLiteral("\t\\n\\\\ \\");
    QTest::newRow("control characters") << QStringLiteral("a") + QChar(1) + QChar(0x7F) + QChar(0x1F);
    QTest::newRow("section-like") << QStringLiteral("[end]");
    QTest::newRow("empty") << QString();
    // Both characters take two UTF-16 units and four bytes in UTF-8.
    QTest::newRow("beyond the BMP") << QStringLiteral("𠀀😀");
}

// Puts one text into three places, so that escaping forgotten for the title, the records or a
// block fails its own comparison.
void TestLayoutFile::awkwardTexts()
{
    QFETCH(QString, text);
    LayoutFileContent content;
    content.layout.sheet.m_strIDTitle = text;
    content.layout.records.text = text;
    TextBlock block;
    block.text = text;
    content.layout.blocks = {block};
    const QByteArray written = LayoutFileWriter::Write(content);
    const LayoutFileResult read = LayoutFileReader::Read(written, kSource);
    QVERIFY2(read.content, qPrintable(read.error));
    QCOMPARE(read.content->layout.sheet.m_strIDTitle, text);
    QCOMPARE(read.content->layout.records.text, text);
    QCOMPARE(read.content->layout.blocks.at(0).text, text);
}

// The expected content starts from a default LayoutFileContent and changes three values, so the
// test holds no copy of the defaults and follows them when they change.
void TestLayoutFile::missingKeysKeepDefaults()
{
    const LayoutFileResult read = LayoutFileReader::Read(
        WithLayout("# only the label\n[layout]\nlabel-width = 50\n[font]\nweight = 700\n[block]\ntext = x"), kSource);
    QVERIFY2(read.content, qPrintable(read.error));
    LayoutFileContent expected;
    expected.layout.sheet.m_idCx = 50;
    expected.layout.sheet.m_logfont.lfWeight = 700;
    TextBlock block;
    block.text = QStringLiteral("x");
    expected.layout.blocks = {block};
    QVERIFY(*read.content == expected);
}

// A stock sheet's sizes without its name are no sheet: the file reads as
// the profile would, and what is written from it reads back the same.
void TestLayoutFile::sheetSizesWithoutNameAreNoSheet()
{
    // The height of 30 and the radius of 2 have no named sheet to belong to and are dropped, while
    // media from the same section is kept.
    const LayoutFileResult read =
        LayoutFileReader::Read(WithLayout("[sheet]\nmedia = roll\nlabel-height = 30\nradius = 2"), kSource);
    QVERIFY2(read.content, qPrintable(read.error));
    QVERIFY(!read.content->layout.sheet.m_sheet.IsSet());
    QCOMPARE(read.content->layout.sheet.m_sheet.labelHeight, 0.0f);
    QCOMPARE(read.content->layout.sheet.m_media, MediaKind::Roll);
    const LayoutFileResult again = LayoutFileReader::Read(LayoutFileWriter::Write(*read.content), kSource);
    QVERIFY2(again.content, qPrintable(again.error));
    QVERIFY(*again.content == *read.content);
}

// Pairs bad bytes with the line the message has to name and a piece of text it has to contain,
// often the key at fault.
void TestLayoutFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line"); // 0: the file as a whole
    QTest::addColumn<QString>("why");

    const QByteArray full = LayoutFileWriter::Write(FullContent());
    QTest::newRow("empty") << QByteArray() << 0 << QStringLiteral("空");
    QTest::newRow("binary") << PngBytes(Qt::blue) << 1 << QStringLiteral("不是 Etikor 版式文件");
    QTest::newRow("label file") << QByteArray("苹果,6.80\n梨,3.50\n") << 1 << QStringLiteral("不是 Etikor 版式文件");
    // The literal is split before "Etikor" because E is a hex digit and would otherwise be read as
    // part of \xBF.
    QTest::newRow("second byte-order mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                          "Etikor layout 1\n[end]\n")
                                            << 1 << QStringLiteral("不是 Etikor 版式文件");
    QTest::newRow("later version") << QByteArray("Etikor layout 2\n[end]\n") << 1
                                   << QStringLiteral("需要更新版本的 Etikor");
    // The cut falls between two sections, so the remaining lines are whole and the absent [end]
    // alone shows that a block is gone.
    QTest::newRow("cut short") << full.left(full.lastIndexOf("[block]")) << 0 << QStringLiteral("[end]");
    // 20 bytes from the start of "data = " leave 13 characters of base64. The complaint still has
    // to be the absent [end], not broken base64.
    QTest::newRow("cut in the logo") << full.left(full.indexOf("data = ") + 20) << 0 << QStringLiteral("[end]");
    QTest::newRow("no line") << WithLayout("[layout]\nlabel-width 50") << 3 << QStringLiteral("键 = 值");
    QTest::newRow("key before a section") << WithLayout("label-width = 50") << 2 << QStringLiteral("[layout]");
    // 1e30 is a finite float, so parsing alone accepts it and a range check has to refuse it.
    QTest::newRow("absurd length") << WithLayout("[layout]\nleft = 1e30") << 3 << QStringLiteral("left");
    QTest::newRow("size 0") << WithLayout("[layout]\nlabel-width = 0") << 3 << QStringLiteral("label-width");
    QTest::newRow("negative size") << WithLayout("[layout]\n\nlabel-height = -20") << 4
                                   << QStringLiteral("label-height");
    // A parser that stops at the comma would quietly take 210.
    QTest::newRow("comma decimal") << WithLayout("[layout]\npaper-width = 210,5") << 3 << QStringLiteral("paper-width");
    // Number parsers such as C's strtof accept "inf", so finiteness needs a check of its own.
    QTest::newRow("infinite") << WithLayout("[layout]\ntop = inf") << 3 << QStringLiteral("top");
    QTest::newRow("rect of three") << WithLayout("[layout]\ntitle-rect = 1 2 3") << 3 << QStringLiteral("title-rect");
    QTest::newRow("colour") << WithLayout("[layout]\ncolor = red") << 3 << QStringLiteral("color");
    QTest::newRow("font weight") << WithLayout("[font]\nweight = 5000") << 3 << QStringLiteral("weight");
    QTest::newRow("face too long") << WithLayout("[font]\nname = " + QByteArray(40, 'a')) << 3
                                   << QStringLiteral("name");
    QTest::newRow("barcode kind") << WithLayout("[barcode]\ntype = pdf417") << 3 << QStringLiteral("type");
    // 1e20 is beyond even a signed 64-bit integer, which ends near 9.2e18.
    QTest::newRow("serial") << WithLayout("[records]\nserial-step = 1e20") << 3 << QStringLiteral("serial-step");
    // The file holds a\qb; an unknown escape is refused, not kept as typed.
    QTest::newRow("bad escape") << WithLayout("[layout]\ntitle = a\\qb") << 3 << QStringLiteral("title");
    QTest::newRow("escape cut") << WithLayout("[layout]\ntitle = a\\") << 3 << QStringLiteral("title");
    QTest::newRow("block width") << WithLayout("[block]\nwidth = -1") << 3 << QStringLiteral("width");
    QTest::newRow("block size 0") << WithLayout("[block]\nsize = 0") << 3 << QStringLiteral("size");
    QByteArray seventeen;
    for (int i = 0; i <= kMaxTextBlocks; ++i)
        seventeen += "[block]\ntext = " + QByteArray::number(i) + "\n";
    QTest::newRow("17 blocks") << WithLayout(seventeen) << 2 + 2 * kMaxTextBlocks << QStringLiteral("16");
    QTest::newRow("10000 blocks") << WithLayout(QByteArray("[block]\n").repeated(10000)) << 2 + kMaxTextBlocks
                                  << QStringLiteral("16");
    QTest::newRow("logo not base64") << WithLayout("[logo]\nname = a.png\ndata = ###") << 4 << QStringLiteral("base64");
    QTest::newRow("logo no image") << WithLayout("[logo]\nname = a.png\ndata = " + QByteArray("not a png").toBase64())
                                   << 2 << QStringLiteral("标志图片");
    // The bytes 0xFF and 0xFE occur in no valid UTF-8, and a lenient decoder would replace them
    // without a word.
    QTest::newRow("not UTF-8") << WithLayout("[layout]\ntitle = \xff\xfe") << 3 << QStringLiteral("UTF-8");
    QTest::newRow("media") << WithLayout("[sheet]\nmedia = fanfold") << 3 << QStringLiteral("media");
    QTest::newRow("feed rotation") << WithLayout("[sheet]\nmedia = roll\nfeed-rotation = 45") << 4
                                   << QStringLiteral("feed-rotation");
    // A number at the front is not enough; the text behind it makes the value invalid.
    QTest::newRow("feed rotation, not a number")
        << WithLayout("[sheet]\nfeed-rotation = 90deg") << 3 << QStringLiteral("feed-rotation");
    QTest::newRow("after the end") << QByteArray("Etikor layout 1\n[end]\n[layout]\n") << 3 << QStringLiteral("[end]");
}

void TestLayoutFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, why);
    const LayoutFileResult read = LayoutFileReader::Read(bytes, kSource);
    // A refused file yields no content at all, not the part read before the fault.
    QVERIFY(!read.content);
    QVERIFY2(read.error.contains(kSource), qPrintable(read.error));
    QVERIFY2(read.error.contains(why), qPrintable(read.error));
    if (line > 0)
        QVERIFY2(read.error.contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(read.error));
    else
        QVERIFY2(!read.error.contains(QStringLiteral("行：")), qPrintable(read.error));
}

// Unknown keys do not stop the reading: label-width stands behind two of them and still takes
// effect. A repeated key is listed once with its section, and an unknown section once by its own
// name, so glow is not listed.
void TestLayoutFile::unknownKeysNamedOnce()
{
    const LayoutFileResult read = LayoutFileReader::Read(
        WithLayout("[layout]\nshadow = 1\nshadow = 2\nlabel-width = 40\n[effects]\nglow = 3\n[effects]\nglow = 4"),
        kSource);
    QVERIFY2(read.content, qPrintable(read.error));
    QCOMPARE(read.content->layout.sheet.m_idCx, 40.0f);
    QCOMPARE(read.unknown, QStringList({QStringLiteral("[layout] shadow"), QStringLiteral("[effects]")}));
    const QString notice = read.UnknownNotice(kSource);
    QVERIFY(notice.contains(kSource));
    QCOMPARE(notice.count(QStringLiteral("shadow")), 1);
}

void TestLayoutFile::unreadablePathNamed()
{
    QTemporaryDir dir;
    // The first path does not exist; the second is the folder itself, which exists but cannot be
    // read as a file.
    for (const QString& path : {dir.filePath(QStringLiteral("无此文件.etl")), dir.path()}) {
        const LayoutFileResult read = LayoutFileReader::ReadPath(path);
        QVERIFY(!read.content);
        QVERIFY2(read.error.contains(path), qPrintable(read.error));
    }
}

void TestLayoutFile::saveRefusedLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("缺少的文件夹/a.etl"));
    // Save returns an error text or nothing, so a value means failure here and !Save means success
    // below. The absent parent folder must not be created on the way.
    const std::optional<QString> failed = LayoutFileWriter::Save(path, FullContent());
    QVERIFY(failed);
    QVERIFY2(failed->contains(QStringLiteral("a.etl")), qPrintable(*failed));
    QVERIFY(QDir(dir.path()).isEmpty());

    // A good save replaces the file whole and reads back.
    const QString good = dir.filePath(QStringLiteral("b.etl"));
    ReplaceFile(good, "old");
    QVERIFY(!LayoutFileWriter::Save(good, FullContent()));
    const LayoutFileResult read = LayoutFileReader::ReadPath(good);
    QVERIFY2(read.content, qPrintable(read.error));
    QVERIFY(*read.content == FullContent());
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("b.etl")}));
}

// Place writes the logo bytes to a file in the folder and points m_strIDImg at it; a result that
// tests false means success. The folder does not exist before the first call, so Place has to
// create it.
void TestLayoutFile::logoPlacedByContent()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("logos"));
    LayoutFileContent first = FullContent();
    QVERIFY(!LayoutLogo::Place(first, folder));
    const QString path = first.layout.sheet.m_strIDImg;
    QVERIFY(path.startsWith(folder));
    QVERIFY(path.endsWith(QStringLiteral(".png")));
    QCOMPARE(ReadFile(path), first.logo);

    // The same bytes under another name share the file; other bytes get their own.
    LayoutFileContent same = FullContent();
    same.logoName = QStringLiteral("other.png");
    QVERIFY(!LayoutLogo::Place(same, folder));
    QCOMPARE(same.layout.sheet.m_strIDImg, path);
    // This logo has the same logoName as the first one but other bytes; a file named after
    // logoName would overwrite the first picture.
    LayoutFileContent other = FullContent();
    other.logo = PngBytes(Qt::green);
    QVERIFY(!LayoutLogo::Place(other, folder));
    QVERIFY(other.layout.sheet.m_strIDImg != path);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

    // Without logo bytes, a path already in the layout has to be cleared, or it would point to a
    // picture the content does not carry.
    LayoutFileContent none;
    none.layout.sheet.m_strIDImg = QStringLiteral("/stale.png");
    QVERIFY(!LayoutLogo::Place(none, folder));
    QVERIFY(none.layout.sheet.m_strIDImg.isEmpty());
}

// Goes the opposite way to Place: WithLogo reads the file named by m_strIDImg and puts its bytes
// and bare file name into the content. Trouble is reported through the string, and content comes
// back either way.
void TestLayoutFile::exportedLogoTravels()
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("店标.png"));
    ReplaceFile(logo, PngBytes(Qt::red));
    SheetLayout layout;
    layout.sheet.m_strIDImg = logo;
    QString problem;
    const LayoutFileContent content = LayoutLogo::WithLogo(layout, &problem);
    QVERIFY(problem.isEmpty());
    // The file's bytes travel unchanged; decoding the picture and encoding it again could alter
    // them.
    QCOMPARE(content.logo, PngBytes(Qt::red));
    QCOMPARE(content.logoName, QStringLiteral("店标.png"));

    // A logo gone missing: the layout is written without it, and the user told.
    layout.sheet.m_strIDImg = dir.filePath(QStringLiteral("gone.png"));
    const LayoutFileContent without = LayoutLogo::WithLogo(layout, &problem);
    QVERIFY(without.logo.isEmpty());
    QVERIFY(problem.contains(QStringLiteral("gone.png")));
}

// Drawing into a QImage needs no window system, so a QCoreApplication is enough and the tests run
// without a display. The .moc include below is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestLayoutFile)
#include "tst_layoutfile.moc"
