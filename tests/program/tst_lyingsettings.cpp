#include "PdfText.h"
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/EtikorView.h"
#include "cli/SheetFilePattern.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Settings that lie: values of the wrong size or type, numbers no sheet can
// have, fonts and logos no printer can use, and profiles that are not
// profiles. Painting, printing and exporting a document of a few hundred
// labels must finish, draw nothing where nothing sensible can be drawn, and
// treat a value it cannot use as absent. The process runs with a capped
// address space (see main), so an attempt to hold gigabytes fails the test.
class TestLyingSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lies_data();
    void lies();
    void corruptProfile_data();
    void corruptProfile();
    void saveReplacesProfileInOneStep();

private:
    void ImportInto(CEtikorDoc& doc);
    QImage PaintScreen(const CEtikorDoc& doc) const;
    QImage PaintFirstSheet(const CEtikorDoc& doc) const;
    void CheckOutputs(const CEtikorDoc& doc, int pages, bool exports, const QString& tag);
    QString LogoFixture(const QString& kind);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    LayoutSettings m_sane;
};

namespace {

constexpr int kLabels = 300;
constexpr int kSanePages = 19; // 16 labels a sheet
const QString& kSection = CSettingsAccessor::kSection;

QByteArray FloatBytes(float value) { return QByteArray(reinterpret_cast<const char*>(&value), sizeof value); }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A profile value as the store keeps it: bytes for byte keys, text otherwise.
void WriteRaw(const QString& key, const QVariant& value)
{
    CProfileStore& store = CSettingsAccessor::Store();
    if (value.typeId() == QMetaType::QByteArray)
        store.WriteProfileBinary(kSection, key, value.toByteArray());
    else
        store.WriteProfileString(kSection, key, value.toString());
}

bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) != 0xFFFFFFFFu)
                return true;
    }
    return false;
}

QImage WhiteCanvas(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

void PutLittleEndian32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// A real 1 x 1 PNG whose header (with a correct checksum) claims width x height.
QByteArray PngClaiming(std::uint32_t width, std::uint32_t height)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
    PutBigEndian32(png, 16, width);
    PutBigEndian32(png, 20, height);
    PutBigEndian32(png, 29, Crc32(png.mid(12, 17)));
    return png;
}

// A 24-bit BMP header claiming width x height, with no pixels after it.
QByteArray BmpClaiming(std::uint32_t width, std::uint32_t height)
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLittleEndian32(bmp, 2, 54 + width * 3 * height);
    PutLittleEndian32(bmp, 10, 54);
    PutLittleEndian32(bmp, 14, 40);
    PutLittleEndian32(bmp, 18, width);
    PutLittleEndian32(bmp, 22, height);
    bmp[26] = 1;  // planes
    bmp[28] = 24; // bits per pixel
    return bmp;
}

struct FileIds
{
    ino_t inode = 0;
    bool regular = false;
};

FileIds Ids(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileIds{st.st_ino, S_ISREG(st.st_mode)};
}

// The layout record as a fresh store parses it from a copy of the file (a
// store on the same path would share Qt's parsed copy of it).
LayoutSettings LoadFromCopy(const QString& profilePath, bool* copied)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.conf"));
    *copied = QFile::copy(profilePath, copy);
    CProfileStore store(copy);
    CProfileStore* const previous = &CSettingsAccessor::Store();
    CSettingsAccessor::Bind(&store);
    const LayoutSettings settings = LoadLayoutSettings();
    CSettingsAccessor::Bind(previous);
    return settings;
}

// Compares what the profile's byte images say, so NaN and -0 compare as stored.
QByteArray Image(const LayoutSettings& s)
{
    QByteArray bytes;
    for (float v : {s.m_nOffx, s.m_nOffy, s.m_idCx, s.m_idCy, s.m_idOffCx, s.m_idOffCy, s.m_pageCx, s.m_pageCy})
        bytes += FloatBytes(v);
    bytes += QByteArray::number(s.m_fontColor) + '|' + s.m_logfont.ToBytes() + '|' + s.m_strIDImg.toUtf8() + '|'
        + s.m_strIDTitle.toUtf8() + '|' + s.m_imageRect.ToBytes() + s.m_titleRect.ToBytes() + s.m_contextRect.ToBytes();
    return bytes.toHex();
}

LayoutSettings CustomLayout()
{
    LayoutSettings s;
    s.m_nOffx = 3.5f;
    s.m_idCx = 60;
    s.m_pageCy = 280;
    s.m_fontColor = 0x123456;
    s.m_logfont.lfHeight = -20;
    s.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    s.m_strIDImg = QStringLiteral("/nowhere/logo.png");
    s.m_strIDTitle = QStringLiteral("价格标签");
    s.m_titleRect = LabelRect{1, 2, 30, 6};
    return s;
}

} // namespace

void TestLyingSettings::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString logoPath = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(logoPath));

    // Logo, title and label text in every cell, 2 x 8 cells a sheet.
    m_sane = LayoutSettings{};
    m_sane.m_strIDImg = logoPath;
    m_sane.m_imageRect = LabelRect{1, 1, 20, 20};
    m_sane.m_titleRect = LabelRect{25, 1, 50, 8};
    m_sane.m_contextRect = LabelRect{25, 10, 50, 12};
    m_sane.m_logfont.lfHeight = -14;
    m_sane.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    SaveLayoutSettings(m_sane);

    QByteArray labels;
    for (int i = 0; i < kLabels; ++i)
        labels += "标签 " + QByteArray::number(i) + "\n";
    CHECKED(ReplaceFile(m_dir->filePath(QStringLiteral("labels.etk")), labels));
}

void TestLyingSettings::cleanup()
{
    // Back to the sane layout before the profile is written out: QSettings
    // escapes a value one character at a time, growing its buffer as it
    // goes, and under AddressSanitizer every growth copies, so the longest
    // lie would take minutes to write.
    if (m_profile)
        SaveLayoutSettings(m_sane);
    m_dir.reset();
    m_profile.reset();
}

void TestLyingSettings::ImportInto(CEtikorDoc& doc)
{
    QVERIFY(doc.ImportLabelFile(m_dir->filePath(QStringLiteral("labels.etk"))).ok());
    QCOMPARE(doc.m_labels.size(), kLabels);
}

QImage TestLyingSettings::PaintScreen(const CEtikorDoc& doc) const
{
    QImage image = WhiteCanvas(700, 900, 96);
    QPainter painter(&image);
    CSheetPainter(doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, 0, image.height());
    return image;
}

QImage TestLyingSettings::PaintFirstSheet(const CEtikorDoc& doc) const
{
    QImage image = WhiteCanvas(930, 1270, 150);
    QPainter painter(&image);
    CSheetPainter(doc, SheetLayout::FromProfile()).PaintSheet(painter, 0);
    return image;
}

// Prints the document to a PDF, exports it as a PDF and as PNGs: each
// finishes, with the pages expected or, for an export that cannot be made,
// one message and no file.
void TestLyingSettings::CheckOutputs(const CEtikorDoc& doc, int pages, bool exports, const QString& tag)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = m_dir->filePath(tag + QStringLiteral("-printed.pdf"));
    printer.setOutputFileName(printed);
    QVERIFY(PrintSheets(printer, doc, SheetLayout::FromProfile(), 1, PrintPageCount(doc)));
    QCOMPARE(PdfPageCount(printed), pages);

    CRecordingSink sink;
    const QString exported = m_dir->filePath(tag + QStringLiteral("-exported.pdf"));
    const bool pdf = ExportPdf(doc, SheetLayout::FromProfile(), exported);
    QCOMPARE(pdf, exports);
    QCOMPARE(QFileInfo::exists(exported), pdf);
    QCOMPARE(sink.warnings.size(), pdf ? 0 : 1);
    if (pdf)
        QCOMPARE(PdfPageCount(exported), pages);

    const QString pngDir = m_dir->filePath(tag + QStringLiteral("-png"));
    QVERIFY(QDir().mkpath(pngDir));
    const auto pattern = CSheetFilePattern::Parse(pngDir + QStringLiteral("/sheet%d.png"));
    QVERIFY(pattern);
    QCOMPARE(ExportPngs(
                 doc, SheetLayout::FromProfile(), [&](std::int64_t sheet) { return pattern->FileName(sheet); }, 30),
             exports);
    QCOMPARE(sink.warnings.size(), (pdf ? 0 : 1) + (exports ? 0 : 1));
    QCOMPARE(QDir(pngDir).entryList(QDir::Files | QDir::Hidden).size(), exports ? pages : 0);
}

QString TestLyingSettings::LogoFixture(const QString& kind)
{
    const QString path = m_dir->filePath(QStringLiteral("lie-") + kind);
    if (kind == QLatin1String("directory")) {
        if (!QDir().mkpath(path))
            return {};
        return path;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    if (kind == QLatin1String("text.png"))
        file.write("this is not an image\n");
    else if (kind == QLatin1String("huge-header.png"))
        file.write(PngClaiming(60000, 60000));
    else if (kind == QLatin1String("huge-header.bmp"))
        file.write(BmpClaiming(60000, 60000));
    else if (kind == QLatin1String("sparse.png") || kind == QLatin1String("sparse-header.bmp")) {
        // 3 GiB that take no room on disk; the second starts like a real image.
        if (kind == QLatin1String("sparse-header.bmp"))
            file.write(BmpClaiming(30000, 30000));
        if (!file.resize(qint64(3) << 30))
            return {};
    }
    return path;
}

void TestLyingSettings::lies_data()
{
    // lie: the values lied about, by key, written as bytes (a QByteArray)
    // or text. same: what the lie must be read as (painted exactly like it),
    // or nothing. Without it: whether labels show on the screen and on a
    // printed sheet with the grid made before the lie, and after an import
    // made with it; how many pages that import prints; whether a PDF or PNG
    // export can be made at all.
    QTest::addColumn<QVariantMap>("lie");
    QTest::addColumn<QVariantMap>("same");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<bool>("afterImport");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("exports");

    const auto same = [](const char* name, const QString& key, const QVariant& lie, const QVariant& sane) {
        QTest::newRow(name) << QVariantMap{{key, lie}} << QVariantMap{{key, sane}} << true << true << true << kSanePages
                            << true;
    };
    const auto lie = [](const char* name, const QVariantMap& values, bool screen, bool sheet, bool afterImport,
                        int pages, bool exports) {
        QTest::newRow(name) << values << QVariantMap() << screen << sheet << afterImport << pages << exports;
    };
    using namespace LayoutKeys;
    const QByteArray noRect = LabelRect{}.ToBytes();

    // Wrong size or type: read as absent, so as the key's default.
    same("float of 8 bytes", kIdCx.key, QByteArray(8, '\x40'), FloatBytes(kIdCx.defaultValue));
    same("float of 3 bytes", kPageCy.key, QByteArray(3, '\x7f'), FloatBytes(kPageCy.defaultValue));
    same("float as text", kIdOffCy.key, QStringLiteral("1e30"), FloatBytes(kIdOffCy.defaultValue));
    same("colour as bytes", kFontColor, QByteArray("\xff\x00\x00\x00", 4), QStringLiteral("0"));
    same("colour as huge decimal", kFontColor, QStringLiteral("99999999999999999999"), QStringLiteral("0"));
    same("font of 93 bytes", kLogFont, QByteArray(93, '\x7f'), LOGFONTW{}.ToBytes());
    same("font as text", kLogFont, QStringLiteral("Arial,12"), LOGFONTW{}.ToBytes());
    same("logo path as bytes", kImagePath, QByteArray("/tmp"), QString());
    same("title as bytes", kTitle, QByteArray("x"), kTitleDefault);
    same("rectangle of 31 bytes", kImageRect, QByteArray(31, '\x40'), noRect);
    same("rectangle of 40 bytes", kContextRect, QByteArray(40, '\x40'), noRect);
    same("rectangle as text", kTitleRect, QStringLiteral("1, 2, 30, 6"), noRect);

    // Rectangles no element can have: the element is not drawn.
    const auto rect = [](double x, double y, double w, double h) { return LabelRect{x, y, w, h}.ToBytes(); };
    same("logo rectangle NaN", kImageRect, rect(1, 1, double(kNaN), 20), noRect);
    same("logo rectangle infinite", kImageRect, rect(1, 1, double(kInf), double(kInf)), noRect);
    same("text rectangle 1e300 wide", kContextRect, rect(25, 10, 1e300, 12), noRect);
    same("title rectangle at -1e300", kTitleRect, rect(-1e300, 1, 50, 8), noRect);
    same("title rectangle negative width", kTitleRect, rect(25, 1, -50, 8), noRect);

    // Lengths that place labels but are no lengths, or cells under a pixel:
    // no label has a place.
    const auto f = [](float value) { return QVariant(FloatBytes(value)); };
    lie("label width NaN", {{kIdCx.key, f(kNaN)}}, false, false, false, 1, true);
    lie("label height NaN", {{kIdCy.key, f(kNaN)}}, false, false, false, 1, true);
    lie("gap NaN", {{kIdOffCx.key, f(kNaN)}}, false, false, false, 1, true);
    lie("offset NaN", {{kOffy.key, f(kNaN)}}, false, false, false, 1, true);
    lie("label width +infinity", {{kIdCx.key, f(kInf)}}, false, false, false, 1, true);
    lie("label height -infinity", {{kIdCy.key, f(-kInf)}}, false, false, false, 1, true);
    lie("offset +infinity", {{kOffx.key, f(kInf)}}, false, false, false, 1, true);
    lie("offset -1e30", {{kOffy.key, f(-1e30f)}}, false, false, false, 1, true);
    lie("labels of 1e-30 mm without gaps", {{kIdCx.key, f(1e-30f)}, {kIdOffCx.key, f(0)}}, false, false, false, 1,
        true);
    lie("labels and gaps of 0 mm", {{kIdCy.key, f(0)}, {kIdOffCy.key, f(0)}}, false, false, false, 1, true);
    lie("gap -1e30", {{kIdOffCy.key, f(-1e30f)}}, false, false, false, 1, true);
    // Tiny labels with a gap still make 2 mm cells: 79 across, 8 down.
    lie("labels of 1e-30 mm, 2 mm gaps", {{kIdCx.key, f(1e-30f)}}, true, true, true, 1, true);
    lie("labels of 1e30 mm", {{kIdCx.key, f(1e30f)}}, true, true, false, 1, true);

    // Paper no printer has: nothing to export; the screen stacks no sheet
    // under a pixel high, while a printed sheet still places its labels.
    lie("paper width 1e30", {{kPageCx.key, f(1e30f)}}, true, true, true, 1, false);
    lie("paper height 1e30", {{kPageCy.key, f(1e30f)}}, true, true, true, 1, false);
    lie("paper height NaN", {{kPageCy.key, f(kNaN)}}, false, true, false, 1, false);
    lie("paper width -infinity", {{kPageCx.key, f(-kInf)}}, true, true, false, 1, false);
    lie("paper height 1e-30", {{kPageCy.key, f(1e-30f)}}, false, true, false, 1, false);

    // Fonts no printer has: the text still shows.
    LOGFONTW font = m_sane.m_logfont;
    for (int i = 0; i < LOGFONTW::kFaceSize; ++i)
        font.lfFaceName[i] = u'面';
    lie("face name without NUL", {{kLogFont, font.ToBytes()}}, true, true, true, kSanePages, true);
    font = m_sane.m_logfont;
    font.lfHeight = std::numeric_limits<std::int32_t>::min();
    lie("font height INT_MIN", {{kLogFont, font.ToBytes()}}, true, true, true, kSanePages, true);
    font.lfHeight = std::numeric_limits<std::int32_t>::max();
    lie("font height INT_MAX", {{kLogFont, font.ToBytes()}}, true, true, true, kSanePages, true);
    font = m_sane.m_logfont;
    font.lfWidth = std::numeric_limits<std::int32_t>::min();
    font.lfWeight = std::numeric_limits<std::int32_t>::max();
    lie("font width INT_MIN, weight INT_MAX", {{kLogFont, font.ToBytes()}}, true, true, true, kSanePages, true);
    font = m_sane.m_logfont;
    font.lfWidth = 1;
    font.lfWeight = -5;
    lie("font width 1, weight negative", {{kLogFont, font.ToBytes()}}, true, true, true, kSanePages, true);

    // A title too long for any label: only what can reach its rectangle is laid out.
    lie("title of 1 Mi characters", {{kTitle, QString(1 << 20, u'长')}}, true, true, true, kSanePages, true);

    // Logos that are no logos: the labels show without one.
    for (const char* kind :
         {"directory", "text.png", "huge-header.png", "huge-header.bmp", "sparse.png", "sparse-header.bmp"})
        same(qPrintable(QStringLiteral("logo: %1").arg(QLatin1String(kind))), kImagePath, QLatin1String(kind),
             QString());
}

void TestLyingSettings::lies()
{
    QFETCH(QVariantMap, lie);
    QFETCH(QVariantMap, same);
    QFETCH(bool, screen);
    QFETCH(bool, sheet);
    QFETCH(bool, afterImport);
    QFETCH(int, pages);
    QFETCH(bool, exports);

    const QVariant logoKind = lie.value(LayoutKeys::kImagePath);
    if (logoKind.typeId() == QMetaType::QString) {
        lie[LayoutKeys::kImagePath] = LogoFixture(logoKind.toString());
        QVERIFY2(!lie[LayoutKeys::kImagePath].toString().isEmpty(), "cannot make the logo fixture");
    }
    const auto write = [](const QVariantMap& values) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            WriteRaw(it.key(), it.value());
    };

    // The grid made with sane settings, then the lie.
    CEtikorDoc doc;
    CHECKED(ImportInto(doc));
    QCOMPARE(doc.m_nPages, uint(kSanePages));
    QVERIFY(HasInk(PaintScreen(doc)));

    QImage expectedScreen;
    QImage expectedSheet;
    if (!same.isEmpty()) {
        write(same);
        expectedScreen = PaintScreen(doc);
        expectedSheet = PaintFirstSheet(doc);
    }
    write(lie);

    if (!same.isEmpty()) {
        QCOMPARE(PaintScreen(doc), expectedScreen);
        QCOMPARE(PaintFirstSheet(doc), expectedSheet);
    } else {
        QCOMPARE(HasInk(PaintScreen(doc)), screen);
        QCOMPARE(HasInk(PaintFirstSheet(doc)), sheet);
    }
    {
        // The view sizes its scroll bars from the same values, at the top and the bottom.
        CEtikorView view(&doc);
        view.resize(500, 400);
        QVERIFY(!view.grab().isNull());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        QVERIFY(!view.grab().isNull());
    }
    CHECKED(CheckOutputs(doc, kSanePages, exports, QStringLiteral("before")));

    // An import made under the lie.
    CEtikorDoc lied;
    CHECKED(ImportInto(lied));
    QCOMPARE(PrintPageCount(lied), pages);
    if (!same.isEmpty())
        QCOMPARE(PaintScreen(lied), expectedScreen);
    else
        QCOMPARE(HasInk(PaintScreen(lied)), afterImport);
    CHECKED(CheckOutputs(lied, pages, exports, QStringLiteral("after")));
}

void TestLyingSettings::corruptProfile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("cut inside the section name") << "cutHeader";
    QTest::newRow("cut inside a byte value") << "cutValue";
    QTest::newRow("a directory in its place") << "directory";
    QTest::newRow("a FIFO in its place") << "fifo";
    QTest::newRow("a symbolic link to a FIFO") << "fifoLink";
    QTest::newRow("a symbolic link to itself") << "loop";
    QTest::newRow("no read permission") << "unreadable";
}

void TestLyingSettings::corruptProfile()
{
    QFETCH(QString, kind);
    const LayoutSettings custom = CustomLayout();
    SaveLayoutSettings(custom);
    const QByteArray whole = ReadFile(m_profile->FilePath());
    QVERIFY(whole.contains("m_logfont=@ByteArray("));

    // A path no QSettings of this process has parsed yet, as at the start of a run.
    const QString path = m_dir->filePath(QStringLiteral("profile/Etikor.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (kind == QLatin1String("random")) {
        QRandomGenerator random(20261215);
        QByteArray bytes(4096, '\0');
        for (char& c : bytes)
            c = char(random.bounded(256));
        CHECKED(ReplaceFile(path, bytes));
    } else if (kind == QLatin1String("cutHeader")) {
        CHECKED(ReplaceFile(path, whole.left(whole.indexOf("[SettingsDlg]") + 5)));
    } else if (kind == QLatin1String("cutValue")) {
        CHECKED(ReplaceFile(path, whole.left(whole.indexOf("m_logfont=@ByteArray(") + 30)));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("fifoLink")) {
        // Never a link to a device: a save through it would replace the device.
        const QString fifo = m_dir->filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("loop")) {
        QVERIFY(QFile::link(path, path));
    } else if (kind == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("root reads a file without read permission; the symbolic-link loop row covers an unreadable profile");
        CHECKED(ReplaceFile(path, whole));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    const FileIds before = Ids(path);

    // A store that starts on the corrupt file, as the next run would.
    auto store = std::make_unique<CProfileStore>(path);
    CSettingsAccessor::Bind(store.get());
    const LayoutSettings loaded = LoadLayoutSettings();
    if (kind == QLatin1String("cutValue")) {
        // What came before the cut may stay; the cut value is absent.
        QCOMPARE(loaded.m_logfont, LOGFONTW{});
    } else {
        QCOMPARE(Image(loaded), Image(LayoutSettings{}));
    }
    CEtikorDoc doc;
    CHECKED(ImportInto(doc));
    (void)PaintScreen(doc);

    LayoutSettings next = custom;
    next.m_strIDTitle = QStringLiteral("下一次保存");
    SaveLayoutSettings(next);
    QCOMPARE(Image(LoadLayoutSettings()), Image(next)); // this run goes on with what it saved

    if (kind == QLatin1String("directory") || kind.startsWith(QLatin1String("fifo"))) {
        // What is no file is left as it is, and nothing is put beside it.
        const QFileInfo info(path);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(S_ISDIR(st.st_mode), kind == QLatin1String("directory"));
        QCOMPARE(S_ISFIFO(st.st_mode), kind != QLatin1String("directory"));
        QCOMPARE(info.isSymLink(), kind == QLatin1String("fifoLink"));
        QCOMPARE(
            QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{info.fileName()});
        CSettingsAccessor::Bind(&m_profile->Store());
        return;
    }
    // A whole new file replaced what was there, and it reads back.
    const FileIds after = Ids(path);
    QVERIFY(after.regular);
    QVERIFY(after.inode != before.inode);
    bool copied = false;
    const LayoutSettings reread = LoadFromCopy(path, &copied);
    QVERIFY(copied);
    QCOMPARE(Image(reread), Image(next));
    CSettingsAccessor::Bind(&m_profile->Store());
}

void TestLyingSettings::saveReplacesProfileInOneStep()
{
    // A reader that opened the profile before a save keeps reading the whole
    // old file, and the profile's name only ever comes to a finished file by
    // a rename: never created, written or truncated under that name.
    const QString path = m_profile->FilePath();
    LayoutSettings first = CustomLayout();
    first.m_strIDTitle = QString(20000, u'旧');
    SaveLayoutSettings(first);
    const QByteArray old = ReadFile(path);
    QVERIFY(old.size() > 20000);
    const FileIds before = Ids(path);

    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(reader >= 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE)
            >= 0);

    LayoutSettings second = first;
    second.m_strIDTitle = QString(30000, u'新');
    SaveLayoutSettings(second);

    QStringList events;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && QFile::decodeName(event->name) == QFileInfo(path).fileName())
                events << QString::number(event->mask & (IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE), 16);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    QCOMPARE(events, QStringList{QString::number(IN_MOVED_TO, 16)});

    QByteArray kept(old.size() + 1, '\0');
    QCOMPARE(::pread(reader, kept.data(), size_t(kept.size()), 0), ssize_t(old.size()));
    kept.chop(1);
    QCOMPARE(kept, old);
    ::close(reader);

    QVERIFY(Ids(path).inode != before.inode);
    bool copied = false;
    QCOMPARE(Image(LoadFromCopy(path, &copied)), Image(second));
    QVERIFY(copied);
}

// An address space of 6 GiB: room for Qt and a few sheets, none for the
// gigabytes a 60000 x 60000 logo or a 3 GiB file read whole would take.
// The sanitizers reserve terabytes of address space for themselves.
static void CapAddressSpace()
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ETIKOR_ADDRESS_SANITIZER
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(ETIKOR_ADDRESS_SANITIZER)
    const rlimit limit{rlim_t(6) << 30, rlim_t(6) << 30};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        qWarning("cannot cap the address space");
#endif
}

// Under AddressSanitizer an allocation that cannot be had aborts instead of
// failing; here it fails, as in a normal build, so the code's own handling
// of it is what is tested. Options given in ASAN_OPTIONS still win.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

int main(int argc, char** argv)
{
    CapAddressSpace();
    QApplication app(argc, argv);
    TestLyingSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "settings/SheetLayout.h"
#include "tst_lyingsettings.moc"
