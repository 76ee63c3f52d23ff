#include "BarcodeReader.h"
#include "EtikorProcess.h"
#include "InkBounds.h"
#include "LabelPrinterDecode.h"
#include "PrintSystem.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace PrintSystem;

namespace {

// A 51 x 19 mm roll label (a DYMO 11355) fed sideways: the DYMO takes it
// as its 0.75 x 2 in "Return Address" size.
const QByteArray kDymoLayout = "Etikor layout 1\n"
                               "[layout]\npaper-width = 51\npaper-height = 19\nleft = 0\ntop = 0\n"
                               "label-width = 51\nlabel-height = 19\ngap-across = 0\ngap-down = 3\ntitle =\n"
                               "text-rect = 3 1 45 6\n"
                               "[font]\nname = DejaVu Sans\nheight = -16\nweight = 700\n"
                               "[barcode]\ntype = code128\nrect = 4 8 43 10\nsource = label\nhuman-text = 0\n"
                               "[sheet]\nmedia = roll\nfeed-rotation = 90\n[end]\n";

// A 2-across roll of 40 x 30 mm labels, 2 mm apart on an 84 mm liner,
// fed upside down.
const QByteArray kTwoAcrossLayout = "Etikor layout 1\n"
                                    "[layout]\npaper-width = 84\npaper-height = 30\nleft = 1\ntop = 0\n"
                                    "label-width = 40\nlabel-height = 30\ngap-across = 2\ngap-down = 3\ntitle =\n"
                                    "text-rect = 2 1 36 8\n"
                                    "[font]\nname = DejaVu Sans\nheight = -20\nweight = 700\n"
                                    "[barcode]\ntype = code128\nrect = 3 11 34 16\nsource = label\nhuman-text = 0\n"
                                    "[sheet]\nmedia = roll\nfeed-rotation = 180\n[end]\n";

QByteArray RollLayout(double width, double length, const QByteArray& extra = {})
{
    const QByteArray w = QByteArray::number(width);
    const QByteArray l = QByteArray::number(length);
    return "Etikor layout 1\n[layout]\npaper-width = " + w + "\npaper-height = " + l
        + "\nleft = 0\ntop = 0\nlabel-width = " + w + "\nlabel-height = " + l + "\ngap-down = 2\n" + extra
        + "[sheet]\nmedia = roll\n[end]\n";
}

// A PPD's keyword's value ("*DefaultResolution: 300dpi" gives "300dpi"),
// past the option's text if it has one.
QString PpdValue(const QString& ppd, const QString& keyword)
{
    const QRegularExpression line(
        QStringLiteral("^\\*%1(/[^:\\n]*)?:\\s*\"?([^\"\\n]*)").arg(QRegularExpression::escape(keyword)),
        QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(ReadFile(ppd))).captured(2).trimmed();
}

// Ink (darker than grey) at (x, y) or within one dot of it.
bool InkNear(const QImage& image, int x, int y, int grey)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && qGray(image.pixel(p)) < grey)
                return true;
        }
    }
    return false;
}

// The dots of a's ink (below mid-grey) within area that b has no ink
// darker than grey within one dot of.
int InkMissing(const QImage& a, const QImage& b, const QRect& area, int grey)
{
    int missing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(a.pixel(x, y)) < 128 && !InkNear(b, x, y, grey))
                ++missing;
    return missing;
}

QString SizeText(QSizeF size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

} // namespace

// Roll layouts through the program's real print path (-pt) to CUPS's own
// label drivers (sample.drv's DYMO and Zebra ZPL, rasterised by
// rastertolabel) and to LPrint's Zebra printer through a driverless queue,
// read back from the printer language into pictures and
// held against the program's own PNG export of the same layout at the
// driver's resolution.
class TestRollPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void printedAsExported_data();
    void printedAsExported();
    void refused_data();
    void refused();

private:
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRollPrint::initTestCase() { RequireScheduler(); }

void TestRollPrint::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRollPrint::cleanup()
{
    m_profile.reset();
    m_dir.reset();
}

void TestRollPrint::printedAsExported_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QByteArray>("layout");    // empty: the sample roll price tag with a product list
    QTest::addColumn<QSizeF>("fedMm");         // the page as the roll feeds
    QTest::addColumn<int>("rotation");         // the layout's feed rotation
    QTest::addColumn<QStringList>("barcodes"); // on each page, in order
    QTest::addColumn<QString>("media");        // the job's media, as the scheduler keeps it
    QTest::addColumn<QStringList>("options");  // given to the print and the export alike

    QTest::newRow("Zebra, the sample price tag, 40 x 30")
        << kZebraQueue << QByteArray() << QSizeF(40, 30) << 0 << QStringList{"6901234567809", "6901234567816"}
        << QStringLiteral("Custom.40x30mm") << QStringList();
    QTest::newRow("Zebra, 2-across, turned 180")
        << kZebraQueue << kTwoAcrossLayout << QSizeF(84, 30) << 180 << QStringList{"R1|R2", "R3|R4"}
        << QStringLiteral("Custom.84x30mm") << QStringList();
    QTest::newRow("LPrint's Zebra, the sample price tag, 40 x 30")
        << kLprintQueue << QByteArray() << QSizeF(40, 30) << 0 << QStringList{"6901234567809", "6901234567816"}
        << QStringLiteral("Custom.40x30mm") << QStringList();
    QTest::newRow("DYMO, 51 x 19 fed sideways")
        << kDymoQueue << kDymoLayout << QSizeF(19.05, 50.8) << 90 << QStringList{"D12345", "D678"}
        << QStringLiteral("w54h144") << QStringList{"--start", "1"};
}

void TestRollPrint::printedAsExported()
{
    QFETCH(QString, queue);
    QFETCH(QByteArray, layout);
    QFETCH(QSizeF, fedMm);
    QFETCH(int, rotation);
    QFETCH(QStringList, barcodes);
    QFETCH(QString, media);
    QFETCH(QStringList, options);

    const QString layoutFile = m_dir->filePath(QStringLiteral("roll.etl"));
    const QString labels = m_dir->filePath(QStringLiteral("labels.csv"));
    QStringList source;
    if (layout.isEmpty()) {
        ReplaceFile(layoutFile, ReadFile(QStringLiteral(ETIKOR_SAMPLES "/price-tag-roll-40x30.etl")));
        const QByteArrayList products = ReadFile(QStringLiteral(ETIKOR_SAMPLES "/products.csv")).split('\n');
        ReplaceFile(labels, products.mid(0, 3).join('\n') + '\n');
        source = {QStringLiteral("--records")};
    } else {
        ReplaceFile(layoutFile, layout);
        QByteArray text;
        for (const QString& codes : barcodes)
            for (const QString& code : codes.split(u'|'))
                text += code.toUtf8() + '\n';
        ReplaceFile(labels, text);
    }
    source += QStringList{QStringLiteral("--layout"), layoutFile} + options;

    const QString ppd = PpdFile(queue);
    const int dpi = PpdValue(ppd, QStringLiteral("DefaultResolution")).remove(QStringLiteral("dpi")).toInt();
    QVERIFY2(dpi > 0, qPrintable(ppd));
    const int before = LastJob(queue).id;
    QFile::remove(OutputFile(queue));
    const EtikorRun run =
        RunEtikor(QStringList{QStringLiteral("-pt"), labels, queue} + source, m_profile->ConfigHome());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(queue));
    const Job job = LastJob(queue);
    QVERIFY2(job.id > before, "no job arrived");
    QCOMPARE(job.state, IPP_JSTATE_COMPLETED);
    QCOMPARE(job.media, media);

    // The pages the driver rasterised, and where they sit on the label: the
    // DYMO sends only its printable area, inside the PPD's margins.
    // The port standing in for LPrint's printer writes what arrives as it
    // comes, so the job can be done a moment before its last bytes are.
    if (queue == kLprintQueue)
        QTRY_COMPARE_WITH_TIMEOUT(int(DecodeZpl(ReadFile(OutputFile(queue))).size()), int(barcodes.size()), 10000);
    const QByteArray sent = ReadFile(OutputFile(queue));
    std::vector<QImage> pages;
    QPoint origin;
    const QSizeF fedDots = fedMm * (dpi / 25.4);
    if (queue == kDymoQueue) {
        const DymoDecoded decoded = DecodeDymo(sent);
        QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
        // The imageable area as the PPD gives it: left, bottom, right, top in points from the bottom-left.
        const QSizeF points = fedMm * (72 / 25.4);
        const QString sizeName = QStringLiteral("w%1h%2").arg(qRound(points.width())).arg(qRound(points.height()));
        const QStringList area = PpdValue(ppd, QStringLiteral("ImageableArea ") + sizeName).split(u' ');
        QCOMPARE(area.size(), 4);
        const double toDots = dpi / 72.0;
        origin = QPoint(qRound(area[0].toDouble() * toDots), qRound(fedDots.height() - area[3].toDouble() * toDots));
        const double sideMargins = (area[0].toDouble() + 72 * fedMm.width() / 25.4 - area[2].toDouble()) * toDots;
        for (const DymoLabel& label : decoded.labels) {
            QVERIFY2(qAbs(label.lengthDots - fedDots.height()) <= 1,
                     qPrintable(QStringLiteral("told %1 lines, not %2").arg(label.lengthDots).arg(fedDots.height())));
            QVERIFY2(qAbs(label.bytesPerLine * 8 + sideMargins - fedDots.width()) <= 1,
                     qPrintable(QStringLiteral("%1 bytes a line").arg(label.bytesPerLine)));
            pages.push_back(label.lines);
        }
    } else {
        // Each label as its format draws it, first row first: the driver's
        // ^POI turn of the label on the roll is left out.
        QString error;
        pages = DecodeZpl(sent, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error + u'\n' + QString::fromLatin1(sent.left(200))));
        // A driverless queue's raster (gstoraster) is the page in whole
        // points, as the raster header keeps it: 40 x 30 mm is 113 x 85 pt,
        // 318 x 239 dots, the rest of the last dot cut off at the right and
        // the bottom.
        const QSizeF rasterDots = queue == kLprintQueue
            ? QSizeF(std::floor(fedMm.width() * 72 / 25.4), std::floor(fedMm.height() * 72 / 25.4)) * (dpi / 72.0)
            : fedDots;
        for (const QImage& page : pages) {
            QVERIFY2(qAbs(page.width() - rasterDots.width()) <= 1 && qAbs(page.height() - rasterDots.height()) <= 1,
                     qPrintable(QStringLiteral("a page of %1 x %2 dots, not %3")
                                    .arg(page.width())
                                    .arg(page.height())
                                    .arg(SizeText(rasterDots))));
        }
    }
    QCOMPARE(int(pages.size()), int(barcodes.size()));

    // Painted one bit a dot at the head's resolution, the job is the very
    // picture a ZPL printer is sent: the driver gets back every dot of it.
    const EtikorRun zpl = RunEtikor(
        QStringList{QStringLiteral("--zpl"), QStringLiteral("-"), QStringLiteral("--dpi"), QString::number(dpi), labels}
            + source,
        m_profile->ConfigHome());
    QVERIFY2(zpl.exitCode == 0, qPrintable(zpl.errors));
    const std::vector<QImage> oneBit = DecodeZpl(zpl.output);
    QCOMPARE(int(oneBit.size()), int(pages.size()));
    for (int i = 0; i < int(pages.size()); ++i) {
        const QImage& page = pages[size_t(i)];
        int differing = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                const bool head = oneBit[size_t(i)].rect().contains(at) && qGray(oneBit[size_t(i)].pixel(at)) < 128;
                differing += (qGray(page.pixel(x, y)) < 128) != head;
            }
        QVERIFY2(
            differing == 0,
            qPrintable(QStringLiteral("page %1: %2 dots differ from the one-bit picture").arg(i + 1).arg(differing)));
    }

    // The same layout exported at the driver's resolution, turned as the roll feeds.
    const QString pattern = m_dir->filePath(QStringLiteral("page-%d.png"));
    const EtikorRun exported = RunEtikor(
        QStringList{QStringLiteral("--png"), pattern, QStringLiteral("--dpi"), QString::number(dpi), labels} + source,
        m_profile->ConfigHome());
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.errors));
    for (int i = 0; i < int(pages.size()); ++i) {
        const QImage png(m_dir->filePath(QStringLiteral("page-%1.png").arg(i + 1)));
        QVERIFY(!png.isNull());
        const QImage turned = png.transformed(QTransform().rotate(rotation)).convertToFormat(QImage::Format_Grayscale8);
        // The printed page on the exported one's dots.
        QImage printed(turned.size(), QImage::Format_Grayscale8);
        printed.fill(255);
        for (int y = 0; y < pages[size_t(i)].height(); ++y)
            for (int x = 0; x < pages[size_t(i)].width(); ++x)
                if (printed.rect().contains(origin + QPoint(x, y)) && qGray(pages[size_t(i)].pixel(x, y)) < 128)
                    printed.setPixel(origin + QPoint(x, y), 0);
        const QRect area = QRect(origin, pages[size_t(i)].size()) & turned.rect();
        const QRect printedInk = InkBounds(printed, area);
        const QRect exportedInk = InkBounds(turned, area);
        QVERIFY(!exportedInk.isEmpty());
        const bool near = qAbs(printedInk.left() - exportedInk.left()) <= 1
            && qAbs(printedInk.top() - exportedInk.top()) <= 1 && qAbs(printedInk.right() - exportedInk.right()) <= 1
            && qAbs(printedInk.bottom() - exportedInk.bottom()) <= 1;
        // Every printed dot is ink on the export within a dot and back: no
        // dithered grey, nothing moved or scaled. A printed dot may stand by
        // an export's smoothed edge, a quarter inked or more.
        const int stray = InkMissing(printed, turned, area, 192);
        const int lost = InkMissing(turned, printed, area, 128);
        if (!near || stray != 0 || lost != 0) {
            printed.save(m_dir->filePath(QStringLiteral("printed.png")));
            turned.save(m_dir->filePath(QStringLiteral("exported.png")));
            m_dir->setAutoRemove(false);
        }
        QVERIFY2(near,
                 qPrintable(QStringLiteral("page %1: ink at %2,%3 %4x%5 printed, %6,%7 %8x%9 exported (see %10)")
                                .arg(i + 1)
                                .arg(printedInk.x())
                                .arg(printedInk.y())
                                .arg(printedInk.width())
                                .arg(printedInk.height())
                                .arg(exportedInk.x())
                                .arg(exportedInk.y())
                                .arg(exportedInk.width())
                                .arg(exportedInk.height())
                                .arg(m_dir->path())));
        QVERIFY2(stray == 0 && lost == 0,
                 qPrintable(QStringLiteral("page %1: %2 dots printed off the export's ink, "
                                           "%3 of its ink not printed (see %4)")
                                .arg(i + 1)
                                .arg(stray)
                                .arg(lost)
                                .arg(m_dir->path())));
        // Each label's symbol scans from what the printer was sent.
        const QStringList codes = barcodes[i].split(u'|');
        const int across = int(codes.size());
        QStringList scanned;
        for (int part = 0; part < across; ++part) {
            const QRect column(printed.width() * part / across, 0, printed.width() / across, printed.height());
            for (const BarcodeReader::Scan& scan : BarcodeReader::ScanAll(printed.copy(column)))
                scanned << scan.text;
        }
        scanned.sort();
        QStringList expected = codes;
        expected.sort();
        QCOMPARE(scanned, expected);
    }
}

// Refused before anything is painted: said on standard error, no job.
void TestRollPrint::refused_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("wider than the DYMO's widest")
        << kDymoQueue << RollLayout(60, 40) << QStringList() << 1 << QStringList{"60", "57.15", kDymoQueue};
    QTest::newRow("no such size on the DYMO")
        << kDymoQueue << RollLayout(40, 30) << QStringList() << 1 << QStringList{"40 × 30", kDymoQueue};
    QTest::newRow("a one-dot label") << kZebraQueue << RollLayout(0.125, 0.125) << QStringList() << 1
                                     << QStringList{"0.13 × 0.13", "12.7 × 12.7", kZebraQueue};
    QTest::newRow("a start past the first label")
        << kZebraQueue << RollLayout(40, 30) << QStringList{"--start", "2"} << 2 << QStringList{"--start 2", "卷标"};
}

void TestRollPrint::refused()
{
    QFETCH(QString, queue);
    QFETCH(QByteArray, layout);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    const QString layoutFile = m_dir->filePath(QStringLiteral("roll.etl"));
    ReplaceFile(layoutFile, layout);
    const QString labels = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(labels, "A1\nA2\n");
    const int before = LastJob(queue).id;
    const EtikorRun run =
        RunEtikor(QStringList{QStringLiteral("-pt"), labels, queue, QStringLiteral("--layout"), layoutFile} + options,
                  m_profile->ConfigHome());
    QCOMPARE(run.exitCode, status);
    for (const QString& words : said)
        QVERIFY2(run.errors.contains(words), qPrintable(run.errors));
    QVERIFY2(!run.errors.contains(QStringLiteral("已把")), qPrintable(run.errors));
    QCOMPARE(LastJob(queue).id, before);
}

QTEST_GUILESS_MAIN(TestRollPrint)
#include "tst_rollprint.moc"
