// What the sheets show as barcodes scans back, with a real reader, to the
// label's data; data a symbol cannot carry shows no symbol and is told.

#include "barcode/BarcodeSymbol.h"
#include "labels/EtikorDoc.h"
#include "labels/SheetPlan.h"
#include "render/BarcodePainter.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"

#include "BarcodeReader.h"
#include "InkBounds.h"
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <numeric>

// Makes these types known to Qt's meta-type system, through which addColumn and QFETCH handle the
// columns below.
Q_DECLARE_METATYPE(BarcodeType)
Q_DECLARE_METATYPE(BarcodeSource)
Q_DECLARE_METATYPE(LabelRect)

namespace {

// At 300 dpi a millimetre is 11.81 pixels, so the 80 x 40 mm page is about 945 x 472 pixels.
constexpr int kDpi = 300;

// One label of 80 x 40 mm a sheet of the same size, so each page is one label.
void SaveOneLabelSheet()
{
    // The label is as large as the page and has no gap to a neighbour, so positions in the label
    // are positions on the page. QVERIFY returns only from this function, which is why init calls
    // it through CHECKED.
    LayoutSettings layout;
    layout.m_pageCx = 80;
    layout.m_pageCy = 40;
    layout.m_idCx = 80;
    layout.m_idCy = 40;
    layout.m_idOffCx = 0;
    layout.m_idOffCy = 0;
    QVERIFY(SaveLayoutSettings(layout));
}

// Labels quoted, so a label may hold line ends.
QString WriteLabels(const QTemporaryDir& dir, const QStringList& labels)
{
    // Quotes inside a label are not doubled here, so the labels passed in must not contain any. A
    // second call in the same test overwrites the file of the first.
    QByteArray bytes;
    for (const QString& label : labels)
        bytes += '"' + label.toUtf8() + "\"\n";
    const QString path = dir.filePath(QStringLiteral("labels.etk"));
    ReplaceFile(path, bytes);
    return path;
}

using BarcodeReader::Scan;

QList<Scan> ScanImage(const QImage& page) { return BarcodeReader::ScanAll(page); }

// Painted at the resolution of the PNG sheets, so one conversion from millimetres to pixels serves
// both kinds of page.
QList<QImage> RasterisePdf(const QString& pdf) { return BarcodeReader::RasterisePdf(pdf, kDpi); }

// Whether any pixel of the millimetre rectangle is darker than light grey.
bool HasInk(const QImage& page, const LabelRect& mm)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const double px = kDpi / 25.4;
    // A rectangle at 5, 5 of 70 x 30 mm becomes 826 x 354 pixels at 59, 59. The intersection with
    // the page keeps the loops below inside the image, whatever rectangle is asked for.
    const QRect area = QRect(int(mm.x * px), int(mm.y * px), int(mm.width * px), int(mm.height * px)) & grey.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] < 192)
                return true;
        }
    }
    return false;
}

// The widths of the dark and light runs across one row, between the first
// and last dark pixel.
QList<int> RunsAcross(const QImage& page, int y)
{
    // The row must lie within the image. If it has no dark pixel, first runs past last and the
    // list stays empty. Six pixels light, light, dark, dark, light, dark give 2, 1, 1: the light
    // margin is not a run.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const uchar* line = grey.constScanLine(y);
    int first = 0;
    int last = grey.width() - 1;
    while (first < grey.width() && line[first] >= 128)
        ++first;
    while (last > first && line[last] >= 128)
        --last;
    QList<int> runs;
    for (int x = first; x <= last;) {
        const bool dark = line[x] < 128;
        int end = x;
        // A run goes on while the pixels stay on the same side of 128, so dark and light runs
        // alternate in the list and the first and last are dark.
        while (end <= last && (line[end] < 128) == dark)
            ++end;
        runs.append(end - x);
        x = end;
    }
    return runs;
}

} // namespace

// Exports labels through the real settings and document, then reads the pages back with a barcode
// reader or measures their pixels. Settings reach the export through the profile, not as
// arguments, so a test saves its barcode first and exports afterwards.
class TestBarcodeScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void scansBack_data();
    void scansBack();
    void modulesAreWholePixels_data();
    void modulesAreWholePixels();
    void symbolKeepsItsSize_data();
    void symbolKeepsItsSize();
    void keptImageIsTheDrawing_data();
    void keptImageIsTheDrawing();
    void quietZoneOverDarkLogo_data();
    void quietZoneOverDarkLogo();
    void failuresAreCountedOncePerLabel();
    void pdfBarsAreVectors();
    void modulesBelowAPixelAreTold();
    void noBarcodeWithoutSettings();

private:
    void SaveBarcode(BarcodeType type, const LabelRect& rect, BarcodeSource source = BarcodeSource::Label,
                     BarcodeLevel level = BarcodeLevel::M);
    // Gives an empty list when an import or export fails, so callers compare the page count before
    // they index. One label gives two pages: 0 from the PNG, 1 from the PDF.
    QList<QImage> ExportBoth(const QStringList& labels);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before every data row, not just every test function, so a row starts with a
// new profile and an empty folder. The layout is saved last, once the new profile exists.
void TestBarcodeScan::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    CHECKED(SaveOneLabelSheet());
}

void TestBarcodeScan::cleanup()
{
    // In the reverse order of their creation.
    m_dir.reset();
    m_profile.reset();
}

void TestBarcodeScan::SaveBarcode(BarcodeType type, const LabelRect& rect, BarcodeSource source, BarcodeLevel level)
{
    BarcodeSettings settings;
    settings.m_type = type;
    settings.m_rect = rect;
    settings.m_source = source;
    settings.m_level = level;
    QVERIFY(SaveBarcodeSettings(settings));
}

// The labels exported as PNG sheets and as a PDF painted by pdftoppm: the
// PNG pages first, then the PDF's.
QList<QImage> TestBarcodeScan::ExportBoth(const QStringList& labels)
{
    CEtikorDoc doc;
    if (!doc.ImportLabelFile(WriteLabels(*m_dir, labels)).ok())
        return {};
    QList<QImage> pages;
    const QString pattern = m_dir->filePath(QStringLiteral("sheet-%1.png"));
    // Sheets are numbered from 1, and the lambda turns the number into a file name; the loop below
    // loads them by the same pattern. The pages are held in memory, so a later export may
    // overwrite the files.
    if (!ExportPngs(
            doc, SheetLayout::FromProfile(), [&](std::int64_t n) { return pattern.arg(n); }, kDpi))
        return {};
    for (std::int64_t n = 1; n <= SheetCount(doc); ++n)
        pages.append(QImage(pattern.arg(n)));
    const QString pdf = m_dir->filePath(QStringLiteral("sheets.pdf"));
    if (!ExportPdf(doc, SheetLayout::FromProfile(), pdf))
        return {};
    pages += RasterisePdf(pdf);
    return pages;
}

// Where no symbol is expected, the format is 0 and is not looked at.
void TestBarcodeScan::scansBack_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<BarcodeSource>("source");
    QTest::addColumn<LabelRect>("rect");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected"); // empty: no symbol
    QTest::addColumn<int>("format");

    const LabelRect wide{5, 5, 70, 30};
    const LabelRect square{25, 5, 30, 30};
    using F = ZXing::BarcodeFormat;
    const QString material = QStringLiteral("物料号 MAT-0000001 价格 12.90元");

    QTest::newRow("code128 ascii") << BarcodeType::Code128 << BarcodeSource::Label << wide << "MAT-0012345"
                                   << "MAT-0012345" << int(F::Code128);
    QTest::newRow("code128 digits") << BarcodeType::Code128 << BarcodeSource::Label << wide << "123456789012"
                                    << "123456789012" << int(F::Code128);
    QTest::newRow("code128 first line") << BarcodeType::Code128 << BarcodeSource::First << wide << "A-17\n物料 12\n价格"
                                        << "A-17" << int(F::Code128);
    QTest::newRow("code128 last line") << BarcodeType::Code128 << BarcodeSource::Last << wide << "物料\r\nB-99"
                                       << "B-99" << int(F::Code128);
    // Code 128 has no characters for Chinese text, so the label gets no symbol.
    QTest::newRow("code128 chinese") << BarcodeType::Code128 << BarcodeSource::Label << wide << "物料"
                                     << "" << 0;
    // 23 letters need 11 x 23 + 55 = 308 modules: 0.195 mm in 60 mm; 24 letters would be 0.188 mm.
    QTest::newRow("code128 longest") << BarcodeType::Code128 << BarcodeSource::Label << LabelRect{10, 5, 60, 30}
                                     << "ABCDEFGHIJKLMNOPQRSTUVW"
                                     << "ABCDEFGHIJKLMNOPQRSTUVW" << int(F::Code128);
    // The 55 extra modules are start (11), check (11), stop (13) and two quiet zones of 10. One
    // letter more makes 319 modules, and 60 mm over 319 is 0.188 mm: the narrowest module accepted
    // lies between that and 0.195 mm.
    QTest::newRow("code128 one too long")
        << BarcodeType::Code128 << BarcodeSource::Label << LabelRect{10, 5, 60, 30} << "ABCDEFGHIJKLMNOPQRSTUVWX"
        << "" << 0;
    QTest::newRow("ean13 with check digit") << BarcodeType::Ean13 << BarcodeSource::Label << wide << "5901234123457"
                                            << "5901234123457" << int(F::EAN13);
    // The check digit is computed when twelve digits are given: 17 from the odd places plus 3 x 22
    // from the even ones is 83, and 7 fills it up to 90.
    QTest::newRow("ean13 check digit added") << BarcodeType::Ean13 << BarcodeSource::Label << wide << "590123412345"
                                             << "5901234123457" << int(F::EAN13);
    QTest::newRow("ean13 first line") << BarcodeType::Ean13 << BarcodeSource::First << wide
                                      << "4006381333931\n洗衣液 2 升"
                                      << "4006381333931" << int(F::EAN13);
    // The right check digit is 7. A wrong one is refused rather than replaced, because it may mean
    // a mistyped number.
    QTest::newRow("ean13 wrong check digit") << BarcodeType::Ean13 << BarcodeSource::Label << wide << "5901234123458"
                                             << "" << 0;
    QTest::newRow("ean13 letters") << BarcodeType::Ean13 << BarcodeSource::Label << wide << "59012341234A"
                                   << "" << 0;
    // The same kind of label as under "ean13 first line", but taken whole: the line end and the
    // text are not digits.
    QTest::newRow("ean13 whole label of two lines")
        << BarcodeType::Ean13 << BarcodeSource::Label << wide << "4006381333931\n洗衣液"
        << "" << 0;
    // Seven digits again get their check digit: 3 x 24 + 14 = 86, so 4 is added.
    QTest::newRow("ean8") << BarcodeType::Ean8 << BarcodeSource::Label << wide << "9638507"
                          << "96385074" << int(F::EAN8);
    // UPC-A has the same bars as EAN-13 with a leading 0, so the format compared matters here as
    // well as the text.
    QTest::newRow("upca") << BarcodeType::UpcA << BarcodeSource::Label << wide << "036000291452"
                          << "036000291452" << int(F::UPCA);
    QTest::newRow("qr ascii") << BarcodeType::Qr << BarcodeSource::Label << square << "https://example.com/p?id=42&q=1"
                              << "https://example.com/p?id=42&q=1" << int(F::QRCode);
    QTest::newRow("qr chinese") << BarcodeType::Qr << BarcodeSource::Label << square << material << material
                                << int(F::QRCode);
    QTest::newRow("qr last line chinese")
        << BarcodeType::Qr << BarcodeSource::Last << square << "价格 9.90\n物料号：甲-12"
        << "物料号：甲-12" << int(F::QRCode);
    // 12 mm holds version 9 (53 + 8 modules: 0.197 mm); 180 bytes is all version 9 takes at level M.
    QTest::newRow("qr longest") << BarcodeType::Qr << BarcodeSource::Label << LabelRect{34, 14, 12, 12}
                                << QString(180, u'x') << QString(180, u'x') << int(F::QRCode);
    // One byte more needs version 10, which is 57 + 8 = 65 modules wide: 12 mm over 65 is 0.185
    // mm, too narrow for a module.
    QTest::newRow("qr one too long") << BarcodeType::Qr << BarcodeSource::Label << LabelRect{34, 14, 12, 12}
                                     << QString(181, u'x') << "" << 0;
    // Version 27, beyond what the quick mask choice takes: the library chooses.
    QString many;
    // Builds at least 1150 bytes of varied text. A piece takes 39 bytes while i has one digit and
    // 40 after that, so the loop stops after 29 pieces, at 1150 bytes. Sizes are counted in UTF-8,
    // where a Chinese character takes 3.
    for (int i = 0; many.toUtf8().size() < 1150; ++i)
        many += QStringLiteral("物料号 MAT-%1 价格 %2.90元；").arg(i * 7919, 7, 10, QChar(u'0')).arg(i % 97);
    QTest::newRow("qr large") << BarcodeType::Qr << BarcodeSource::Label << LabelRect{21, 1, 38, 38} << many << many
                              << int(F::QRCode);
    QTest::newRow("datamatrix chinese") << BarcodeType::DataMatrix << BarcodeSource::Label << square << material
                                        << material << int(F::DataMatrix);
    QTest::newRow("datamatrix digits") << BarcodeType::DataMatrix << BarcodeSource::First << square << "0012345678\n箱"
                                       << "0012345678" << int(F::DataMatrix);
}

// Each row goes through both exports. Either each page scans to exactly one symbol with the right
// text and format, or there is no symbol at all and the user is told.
void TestBarcodeScan::scansBack()
{
    QFETCH(BarcodeType, type);
    QFETCH(BarcodeSource, source);
    QFETCH(LabelRect, rect);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QFETCH(int, format);
    CHECKED(SaveBarcode(type, rect, source));

    CRecordingSink sink;
    const QList<QImage> pages = ExportBoth({label});
    QCOMPARE(pages.size(), 2);
    for (const QImage& page : pages) {
        const QList<Scan> scans = ScanImage(page);
        if (expected.isEmpty()) {
            QVERIFY2(scans.isEmpty(), qPrintable(scans.value(0).text));
            // A scan that finds nothing could also mean a damaged symbol, so the barcode's
            // rectangle must be blank too.
            QVERIFY(!HasInk(page, rect));
            continue;
        }
        QCOMPARE(scans.size(), 1);
        QCOMPARE(scans[0].text, expected);
        QCOMPARE(int(scans[0].format), format);
    }
    // Told once for each export, naming the label.
    if (expected.isEmpty())
        QCOMPARE(
            sink.notices,
            QStringList(
                2,
                QStringLiteral("1 个标签的内容做不成条码或条码放不进条码框，这些标签不带条码；第一个是第 1 个标签。")));
    else
        QVERIFY(sink.notices.isEmpty());
}

// Rows are pixels of the 300 dpi page: 150 is 12.7 mm down and 240 is 20.3 mm, both inside the
// barcode's rectangle.
void TestBarcodeScan::modulesAreWholePixels_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("row"); // a pixel row through the bars or modules
    QTest::newRow("code128") << BarcodeType::Code128 << "MAT-0012345" << 150;
    QTest::newRow("qr") << BarcodeType::Qr << "物料号 MAT-0000001" << 240;
}

void TestBarcodeScan::modulesAreWholePixels()
{
    QFETCH(BarcodeType, type);
    QFETCH(QString, label);
    QFETCH(int, row);
    // 33.3 mm at 300 dpi: modules of a fraction more than a whole number of pixels.
    CHECKED(SaveBarcode(type, LabelRect{5, 5, 70, 33.3}));
    const QList<QImage> pages = ExportBoth({label});
    QCOMPARE(pages.size(), 2);
    // Only the PNG page is measured: in the PDF the pixels are the choice of the program that
    // paints it.
    const QList<int> runs = RunsAcross(pages[0], row);
    // Guards the divisor below: with few runs a large common divisor could come by chance.
    QVERIFY(runs.size() > 10);
    // If every module has the same whole width, all runs are multiples of it: 3, 6 and 9 give 3.
    // Modules of a fraction give neighbours such as 5 and 6, whose divisor is 1. Starting from 0
    // works because gcd(0, n) is n.
    const int module = std::accumulate(runs.begin(), runs.end(), 0, [](int a, int b) { return std::gcd(a, b); });
    QVERIFY2(module >= 2, qPrintable(QStringLiteral("module of %1 px").arg(module)));
}

// The rectangle is 18 mm in both rows, about 68 pixels at 96 dpi and 212 at 300.
void TestBarcodeScan::symbolKeepsItsSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("rectMm");
    // 96 dpi: modules of 1.8 pixels, which whole pixels would halve; 300 dpi:
    // 5.8 pixels, which become 5.
    QTest::newRow("screen") << 96 << 18.0;
    QTest::newRow("300 dpi") << 300 << 18.0;
}

void TestBarcodeScan::symbolKeepsItsSize()
{
    QFETCH(int, dpi);
    QFETCH(double, rectMm);
    const BarcodeResult made =
        MakeBarcodeSymbol({QStringLiteral("物料号 MAT-0000001 价格 12.90元"), BarcodeType::Qr, BarcodeLevel::M, true});
    QVERIFY(made.symbol);
    const double side = rectMm * dpi / 25.4;
    QImage image(int(side) + 20, int(side) + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter has its own block because it must be finished before the image is read.
        QPainter painter(&image);
        DrawBarcodeSymbol(painter, QRect(10, 10, int(side), int(side)), made.symbol);
    }
    // The dark part is the symbol less its quiet zone of 4 modules a side.
    const double modules = made.symbol->size.width();
    // For example, a symbol 37 modules wide on 68 pixels should show 68 x 29 / 37 = 53 pixels of
    // ink.
    const double expected = side * (modules - 8) / modules;
    const QRect ink = InkBounds(image, image.rect());
    // The lower bound allows rounding a module down a little but not to half: 5.8 pixels becoming
    // 5 keeps 86 percent, while 1.8 becoming 1 would keep 55 and fail. The extra pixel above is
    // for rounding at the edges.
    QVERIFY2(ink.width() >= 0.75 * expected && ink.width() <= expected + 1,
             qPrintable(QStringLiteral("%1 px of ink, %2 expected").arg(ink.width()).arg(expected)));
    QCOMPARE(ink.height(), ink.width());
    QCOMPARE(ScanImage(image).value(0).text, QStringLiteral("物料号 MAT-0000001 价格 12.90元"));
}

// The sizes are given in pixels directly, so they do not depend on a resolution.
void TestBarcodeScan::keptImageIsTheDrawing_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<int>("side"); // pixels
    QTest::newRow("qr, fractional modules") << BarcodeType::Qr << 68;
    QTest::newRow("qr, whole modules") << BarcodeType::Qr << 212;
    QTest::newRow("datamatrix, fractional modules") << BarcodeType::DataMatrix << 52;
}

// Draws the symbol through DrawBarcodeSymbol and again by hand from its rectangles, and wants the
// two images equal pixel for pixel.
void TestBarcodeScan::keptImageIsTheDrawing()
{
    QFETCH(BarcodeType, type);
    QFETCH(int, side);
    const BarcodeResult made = MakeBarcodeSymbol({QStringLiteral("物料号 MAT-0000001"), type, BarcodeLevel::M, true});
    QVERIFY(made.symbol);
    const BarcodeSymbol& symbol = *made.symbol;
    // Off the origin and 5 pixels taller than wide, so a mistake in placing or centring the symbol
    // shows.
    const QRect target(7, 9, side, side + 5);
    QImage kept(side + 20, side + 25, QImage::Format_RGB32);
    // A coloured ground makes the white of the quiet zone, and anything painted outside the
    // symbol, visible in the comparison.
    kept.fill(QColor(200, 180, 160));
    // Copied before anything is painted, so both images start from the same ground.
    QImage drawn = kept;
    // Twice: the second time from the kept image.
    for (int twice = 0; twice < 2; ++twice) {
        QPainter painter(&kept);
        DrawBarcodeSymbol(painter, target, made.symbol);
    }
    // The rectangles themselves, at the module size and corner the symbol gets.
    const double fit = std::min(target.width(), target.height()) / symbol.size.width();
    // Whole pixels are used unless that costs more than a quarter of the size. A fit of 5.8
    // becomes 5, as 5 is above 4.35; a fit of 1.8 stays, as 1 is below 1.35.
    const double unit = std::floor(fit) >= 0.75 * fit ? std::floor(fit) : fit;
    // The symbol is centred, then moved to a whole pixel, so that whole modules do not straddle
    // pixel edges.
    const QPointF corner(target.left() + std::floor((target.width() - symbol.size.width() * unit) / 2),
                         target.top() + std::floor((target.height() - symbol.size.height() * unit) / 2));
    {
        QPainter painter(&drawn);
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRectF(corner, symbol.size * unit), Qt::white);
        painter.setBrush(Qt::black);
        // Translate comes before scale because the corner is in pixels while the bars are in
        // modules; the other way round the corner would be scaled too.
        painter.translate(corner);
        painter.scale(unit, unit);
        painter.drawRects(symbol.bars.data(), int(symbol.bars.size()));
    }
    QCOMPARE(kept, drawn);
}

// Over a dark logo filling the label, the symbol is what it is on a white
// label: its modules and, beside them, its quiet zones (4 modules around
// QR, 10 either side of Code 128) white; and it scans.
void TestBarcodeScan::quietZoneOverDarkLogo_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<LabelRect>("rect");
    QTest::addColumn<int>("quietModules");
    QTest::newRow("qr") << BarcodeType::Qr << LabelRect{25, 5, 30, 30} << 4;
    QTest::newRow("code128") << BarcodeType::Code128 << LabelRect{5, 5, 70, 30} << 10;
}

void TestBarcodeScan::quietZoneOverDarkLogo()
{
    QFETCH(BarcodeType, type);
    QFETCH(LabelRect, rect);
    QFETCH(int, quietModules);
    const QString label = QStringLiteral("MAT-0012345");
    CHECKED(SaveBarcode(type, rect));
    // The pages without a logo are the reference. The second export writes to the same file names,
    // but these images are already loaded.
    const QList<QImage> plain = ExportBoth({label});
    QCOMPARE(plain.size(), 2);

    QImage dark(8, 8, QImage::Format_RGB32);
    dark.fill(QColor(40, 40, 40));
    // Loaded and changed rather than built anew, so the one-label page set in init stays.
    LayoutSettings layout = LoadLayoutSettings();
    layout.m_strIDImg = m_dir->filePath(QStringLiteral("dark.png"));
    QVERIFY(dark.save(layout.m_strIDImg));
    layout.m_imageRect = LabelRect{0, 0, 80, 40};
    QVERIFY(SaveLayoutSettings(layout));
    const QList<QImage> onLogo = ExportBoth({label});
    QCOMPARE(onLogo.size(), 2);

    // Made again only to learn its width in modules and whether it is a matrix; the pages
    // themselves come from the exports.
    const BarcodeResult made = MakeBarcodeSymbol({label, type, BarcodeLevel::M, true});
    QVERIFY(made.symbol);
    const double px = kDpi / 25.4;
    const QRect area(int(rect.x * px), int(rect.y * px), int(rect.width * px), int(rect.height * px));
    for (int i = 0; i < 2; ++i) {
        const QImage before = plain[i].convertToFormat(QImage::Format_Grayscale8);
        const QImage after = onLogo[i].convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(after.size(), before.size());
        // Without the logo on the page the comparison below would pass and prove nothing.
        QVERIFY(qGray(after.pixel(5, 5)) < 128); // the logo is there
        // The modules, and around them the quiet zones less a pixel for rounding.
        const QRect modules = InkBounds(before, area);
        // The ink spans the symbol less its two quiet zones, so this gives pixels per module. At
        // 12 pixels, a quiet zone of 4 modules is checked over 4 x 12 - 1 = 47 pixels.
        const double module = modules.width() / (made.symbol->size.width() - 2 * quietModules);
        const int quiet = int(quietModules * module) - 1;
        // A matrix symbol has its quiet zone on all four sides, a linear one only left and right,
        // so above and below the bars the logo may show.
        const QRect symbol = made.symbol->matrix ? modules.adjusted(-quiet, -quiet, quiet, quiet)
                                                 : modules.adjusted(-quiet, 0, quiet, 0);
        // Counts pixels that changed between dark and light. Small differences in shade, as at
        // smoothed edges, do not count.
        int differ = 0;
        for (int y = symbol.top(); y <= symbol.bottom(); ++y) {
            for (int x = symbol.left(); x <= symbol.right(); ++x)
                differ += (qGray(before.pixel(x, y)) < 128) != (qGray(after.pixel(x, y)) < 128);
        }
        // On a failure both pages are written to the temporary folder under the row's name and
        // page number, since the test's own folder is removed by cleanup.
        if (differ != 0) {
            const QString saved =
                QDir::temp().filePath(QStringLiteral("tst_barcodescan-%1-%2-").arg(QTest::currentDataTag()).arg(i));
            before.save(saved + QStringLiteral("plain.png"));
            after.save(saved + QStringLiteral("logo.png"));
        }
        QVERIFY2(differ == 0,
                 qPrintable(QStringLiteral("%1 pixels of the symbol and its quiet zones differ on %2")
                                .arg(differ)
                                .arg(i == 0 ? QStringLiteral("the PNG") : QStringLiteral("the PDF"))));
        QCOMPARE(ScanImage(onLogo[i]).value(0).text, label);
    }
}

// Labels 2 and 4 cannot be EAN-13, one being too short and the other letters. Counting each time a
// label is drawn would give 6 instead of 2.
void TestBarcodeScan::failuresAreCountedOncePerLabel()
{
    CHECKED(SaveBarcode(BarcodeType::Ean13, LabelRect{5, 5, 70, 30}));
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(*m_dir,
                                            {QStringLiteral("5901234123457"), QStringLiteral("12"),
                                             QStringLiteral("4006381333931"), QStringLiteral("abc")}))
                .ok());
    CRecordingSink sink;
    // Each label three times: the two refused labels are told once each.
    QVERIFY(ExportPdf(doc, SheetLayout::FromProfile(), m_dir->filePath(QStringLiteral("copies.pdf")), SheetPlan{1, 3}));
    QCOMPARE(sink.notices,
             QStringList{QStringLiteral(
                 "2 个标签的内容做不成条码或条码放不进条码框，这些标签不带条码；第一个是第 2 个标签。")});
}

void TestBarcodeScan::modulesBelowAPixelAreTold()
{
    // Modules of 0.195 mm: 2.3 pixels at 300 dpi, 0.74 at 96, which no
    // reader takes from a file.
    CHECKED(SaveBarcode(BarcodeType::Code128, LabelRect{10, 5, 60, 30}));
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(*m_dir, {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW")})).ok());
    const QString pattern = m_dir->filePath(QStringLiteral("low-%1.png"));
    // A new sink in each pass, so the notices of one resolution are not counted for the other.
    // Both passes write the same file, which is read before the next one starts.
    for (const int dpi : {300, 96}) {
        CRecordingSink sink;
        QVERIFY(ExportPngs(
            doc, SheetLayout::FromProfile(), [&](std::int64_t n) { return pattern.arg(n); }, dpi));
        QCOMPARE(sink.notices.size(), dpi == 96 ? 1 : 0);
        // HasInk converts millimetres at 300 dpi, so the smaller 96 dpi page is first enlarged to
        // that size. There the rectangle must be blank: the barcode is left out, not drawn
        // unreadably.
        QCOMPARE(HasInk(QImage(pattern.arg(1)).scaled(QSize(945, 472)), LabelRect{10, 5, 60, 30}), dpi == 300);
    }
}

// The labels have no logo, so an image object in the PDF could only come from a barcode drawn as
// pixels. The marker is searched for with and without a space, as PDF allows both.
void TestBarcodeScan::pdfBarsAreVectors()
{
    CHECKED(SaveBarcode(BarcodeType::Qr, LabelRect{25, 5, 30, 30}));
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(*m_dir, {QStringLiteral("物料 1"), QStringLiteral("物料 2")})).ok());
    const QString pdf = m_dir->filePath(QStringLiteral("vectors.pdf"));
    QVERIFY(ExportPdf(doc, SheetLayout::FromProfile(), pdf));
    const QByteArray bytes = ReadFile(pdf);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QVERIFY(!bytes.contains("/Subtype/Image"));
    const QList<QImage> pages = RasterisePdf(pdf);
    QCOMPARE(pages.size(), 2);
    // The second page is scanned to show that a page carries its own label's symbol and not the
    // first one's.
    QCOMPARE(ScanImage(pages[1]).value(0).text, QStringLiteral("物料 2"));
}

void TestBarcodeScan::noBarcodeWithoutSettings()
{
    // A profile from before barcodes, or a kind it does not know.
    m_profile->Store().WriteProfileString(CSettingsAccessor::kSection, BarcodeKeys::kType, QStringLiteral("aztec"));
    // The rectangle is a usable one, so only the unknown kind can keep the barcode away.
    m_profile->Store().WriteProfileBinary(CSettingsAccessor::kSection, BarcodeKeys::kRect,
                                          LabelRect{5, 5, 70, 30}.ToBytes());
    CRecordingSink sink;
    // A valid EAN-13 number, so the label's content gives no reason to leave a barcode out either.
    const QList<QImage> pages = ExportBoth({QStringLiteral("5901234123457")});
    QCOMPARE(pages.size(), 2);
    for (const QImage& page : pages)
        QVERIFY(!HasInk(page, LabelRect{0, 0, 80, 40}));
    // With no barcode kind set, nothing has been refused, so there is nothing to tell.
    QVERIFY(sink.notices.isEmpty());
}

// Painting pages needs a GUI application object, unlike the tests that only handle text.
QTEST_MAIN(TestBarcodeScan)
#include "settings/SheetLayout.h"
#include "tst_barcodescan.moc"
