// A job written for a thermal printer prints, dot for dot, the one-bit page
// the painter makes; that page has the PNG export's ink where the PNG has
// it, and its barcodes scan.

#include "labels/EtikorDoc.h"
#include "labels/SheetPlan.h"
#include "render/SheetExport.h"
#include "settings/SheetLayout.h"
#include "thermal/MonoPages.h"
#include "thermal/ThermalExport.h"

#include "BarcodeReader.h"
#include "InkBounds.h"
#include "LabelPrinterDecode.h"
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Takes labels from an imported text file to printer bytes, decodes the bytes back into pictures,
// and compares these with pages painted directly and with the PNG export. The helpers build one
// common layout, write the input files and turn millimetres into pixels, so a test states only
// what it varies. Each test imports its labels and then calls FollowLayout, so that the document
// has the sheet's columns before anything is rendered. Notices and warnings are read from a
// recording sink that is set up before the job is written.
Q_DECLARE_METATYPE(ThermalLanguage)
Q_DECLARE_METATYPE(BarcodeType)
Q_DECLARE_METATYPE(MediaKind)

namespace {

// Thirteen digits with a valid check digit, so each serves as EAN-13 and as plain text, and a scan
// can be compared with the whole string. Their order matters, as tests find the expected text by
// label index. Three labels set two across leave the last page with an empty cell.
const QStringList kEans{QStringLiteral("6901234567892"), QStringLiteral("4006381333931"),
                        QStringLiteral("9780201379624")};

// Roll labels, one or more across: each label's text at the top right, its
// logo at the top left, its barcode below.
SheetLayout RollLayout(int across, MediaKind media, int rotation, BarcodeType type, const QString& logo)
{
    SheetLayout layout;
    LayoutSettings& sheet = layout.sheet;
    sheet.m_media = media;
    sheet.m_feedRotation = rotation;
    sheet.m_nOffx = across > 1 ? 1 : 0;
    sheet.m_nOffy = 0;
    // Two across, a cell must still hold the widest element: the linear barcode ends at 0.5 + 37 =
    // 37.5 mm, within 38.
    sheet.m_idCx = across > 1 ? 38 : 40;
    sheet.m_idCy = 30;
    sheet.m_idOffCx = 2;
    // The distance to the next label down the roll, which printsThePaintedPage expects to find
    // again in TSPL's GAP: 0 for continuous media, 3 mm otherwise.
    sheet.m_idOffCy = media == MediaKind::Continuous ? 0 : 3;
    // Both margins, the cells and the gaps between them: two across make 2 * 1 + 2 * 38 + 1 * 2 =
    // 80 mm.
    sheet.m_pageCx = across > 1 ? 2 * sheet.m_nOffx + across * sheet.m_idCx + (across - 1) * sheet.m_idOffCx : 40;
    sheet.m_pageCy = sheet.m_nOffy + sheet.m_idCy;
    sheet.m_strIDImg = logo;
    sheet.m_strIDTitle.clear();
    // The logo ends at 9 mm, the text starts at 10 mm and the barcode lies below both from 11 mm.
    // As the areas do not overlap, the ink found in one of them belongs to one element.
    sheet.m_imageRect = {1, 1, 8, 8};
    sheet.m_contextRect = {10, 1, 27, 9};
    layout.barcode.m_type = type;
    // Wide enough that the PNG export's modules are whole pixels too (it
    // keeps them fractional when whole ones would shrink the symbol much),
    // so both place the symbol alike.
    layout.barcode.m_rect = type == BarcodeType::Qr ? LabelRect{11, 11, 17, 17} : LabelRect{0.5, 11, 37, 17};
    return layout;
}

// Turns clockwise for positive angles; a quarter turn swaps width and height.
QImage Turned(const QImage& image, int rotation)
{
    return rotation == 0 ? image : image.transformed(QTransform().rotate(rotation));
}

// Images are equal to QImage only in the same format, so both sides of a comparison go through
// here; what is left to differ is size and pixels, not format or colour table.
QImage Grey(const QImage& image) { return image.convertToFormat(QImage::Format_Grayscale8); }

// Millimetres of a label cell to pixels at dpi, as the painter truncates them.
QRect CellPixels(const LayoutSettings& sheet, int column, const LabelRect& mm, int dpi)
{
    // Left edge, top, width and height are each truncated on their own. For the linear barcode in
    // column 1 of a two-across sheet at 203 dpi, left is 1 + 40 + 0.5 = 41.5 mm, or 331.67 pixels,
    // which gives 331; its 37 mm of width give 295.
    const double px = dpi / 25.4;
    const double left = sheet.m_nOffx + column * (sheet.m_idCx + sheet.m_idOffCx) + mm.x;
    return QRect(int(left * px), int((sheet.m_nOffy + mm.y) * px), int(mm.width * px), int(mm.height * px));
}

// TSPL states its page size in millimetres, so its decoder needs the dpi to get back to dots;
// ZPL's is given in dots.
std::vector<QImage> Decode(const QByteArray& bytes, const ThermalFormat& format)
{
    return format.language == ThermalLanguage::Zpl ? DecodeZpl(bytes) : DecodeTspl(bytes, format.dpi);
}

} // namespace

// Qt Test runs the private slots as tests, and takes the rows for a test from the slot of the same
// name ending in _data.
class TestThermalOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void printsThePaintedPage_data();
    void printsThePaintedPage();
    void reusedCanvasKeepsNoInk_data();
    void reusedCanvasKeepsNoInk();
    void thresholdsAtHalfLuminance();
    void barsAreWholeDots_data();
    void barsAreWholeDots();
    void modulesBelowADotAreTold();
    void copiesArePages();
    void failedWriteIsTold();

private:
    // These helpers stay out of the slots section, or Qt Test would try to run them as tests. Both
    // write into m_dir, so they work only between init and cleanup.
    QString WriteLabels(const QStringList& labels);
    QString WriteLogo();
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and again before each of its data rows, so fixed
// file names such as labels.etk cannot bring content over from an earlier row.
void TestThermalOutput::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestThermalOutput::cleanup()
{
    // Torn down in the reverse order of init. Dropping the directory object deletes its files,
    // unless a failing test has turned auto-removal off.
    m_dir.reset();
    m_profile.reset();
}

QString TestThermalOutput::WriteLabels(const QStringList& labels)
{
    const QString path = m_dir->filePath(QStringLiteral("labels.etk"));
    // One label a line, with a newline after the last one too: "a" and "b" become "a\nb\n".
    ReplaceFile(path, labels.join(u'\n').toUtf8() + '\n');
    return path;
}

// A ring, black on white, with a soft grey edge that the threshold must cut.
QString TestThermalOutput::WriteLogo()
{
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 10));
    // The 10 pixel pen reaches 5 pixels either side of the ellipse, so ink runs from 3 to 61 of
    // the 64 and stays clear of the picture's edges.
    painter.drawEllipse(QRectF(8, 8, 48, 48));
    // The painter must let go of the image before the finished picture is saved.
    painter.end();
    const QString path = m_dir->filePath(QStringLiteral("logo.png"));
    logo.save(path);
    return path;
}

void TestThermalOutput::printsThePaintedPage_data()
{
    QTest::addColumn<ThermalLanguage>("language");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<MediaKind>("media");
    QTest::addColumn<BarcodeType>("type");

    using L = ThermalLanguage;
    using B = BarcodeType;
    // The rows mix both languages with two resolutions, one and two labels across, the four feed
    // rotations, both media and three barcode types, without running every combination.
    QTest::newRow("zpl 203 one ean") << L::Zpl << 203 << 1 << 0 << MediaKind::Roll << B::Ean13;
    QTest::newRow("zpl 300 one code128") << L::Zpl << 300 << 1 << 0 << MediaKind::Roll << B::Code128;
    QTest::newRow("zpl 203 two across qr") << L::Zpl << 203 << 2 << 0 << MediaKind::Roll << B::Qr;
    QTest::newRow("zpl 203 turned 90") << L::Zpl << 203 << 1 << 90 << MediaKind::Roll << B::Ean13;
    QTest::newRow("zpl 300 turned 180 continuous") << L::Zpl << 300 << 1 << 180 << MediaKind::Continuous << B::Qr;
    QTest::newRow("zpl 203 two across turned 270") << L::Zpl << 203 << 2 << 270 << MediaKind::Continuous << B::Code128;
    QTest::newRow("tspl 203 one ean") << L::Tspl << 203 << 1 << 0 << MediaKind::Roll << B::Ean13;
    QTest::newRow("tspl 300 two across code128") << L::Tspl << 300 << 2 << 0 << MediaKind::Roll << B::Code128;
    QTest::newRow("tspl 203 turned 90 continuous") << L::Tspl << 203 << 1 << 90 << MediaKind::Continuous << B::Qr;
    QTest::newRow("tspl 300 turned 270") << L::Tspl << 300 << 2 << 270 << MediaKind::Roll << B::Ean13;
}

void TestThermalOutput::printsThePaintedPage()
{
    QFETCH(ThermalLanguage, language);
    QFETCH(int, dpi);
    QFETCH(int, across);
    QFETCH(int, rotation);
    QFETCH(MediaKind, media);
    QFETCH(BarcodeType, type);

    // One layout feeds the printer job, the PNG export and the directly painted pages, so a
    // difference between them comes from the rendering and not from the input.
    const SheetLayout layout = RollLayout(across, media, rotation, type, WriteLogo());
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(kEans)).ok());
    doc.FollowLayout(layout.sheet);
    QCOMPARE(doc.m_nCols, std::uint32_t(across));

    const ThermalFormat format{language, dpi};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // In place before the job is written, so that it can catch any notice; none is expected here,
    // as these barcodes have room for whole-dot modules.
    CRecordingSink sink;
    QVERIFY(WriteThermalLabels(doc, layout, {}, format, buffer));
    QVERIFY2(sink.notices.isEmpty(), qPrintable(sink.notices.join(u'\n')));
    const std::vector<QImage> printed = Decode(buffer.data(), format);

    // Three labels make three pages one across, but two pages two across.
    const std::int64_t pages = SheetCount(doc);
    QCOMPARE(std::int64_t(printed.size()), pages);
    const QString pngName = m_dir->filePath(QStringLiteral("page-%1.png"));
    QVERIFY(ExportPngs(
        doc, layout, [&](std::int64_t n) { return pngName.arg(n); }, dpi));

    CMonoPages mono(doc, layout, {}, dpi);
    // The size is rounded here, not truncated as in CellPixels: at 203 dpi, 40 by 30 mm are 319.69
    // by 239.76 dots, so 320 by 240.
    const int wide = qRound(layout.sheet.m_pageCx * dpi / 25.4);
    const int tall = qRound(layout.sheet.m_pageCy * dpi / 25.4);
    // A quarter turn either way swaps the sides, so the same page fed at 90 or 270 degrees is 240
    // by 320; at 180 it keeps its size.
    const QSize expectedSize = rotation % 180 ? QSize(tall, wide) : QSize(wide, tall);
    for (std::int64_t p = 0; p < pages; ++p) {
        const QImage& label = printed[std::size_t(p)];
        QCOMPARE(label.size(), expectedSize);
        const QImage painted = mono.Page(p);
        if (Grey(label) != Grey(painted)) {
            label.save(m_dir->filePath(QStringLiteral("printed.png")));
            // QFAIL returns from the test at once, and cleanup would then delete the directory
            // with the picture just saved. Auto-removal therefore has to be off before it.
            m_dir->setAutoRemove(false);
            QFAIL(qPrintable(
                QStringLiteral("printed page %1 differs from the painted one; see %2").arg(p).arg(m_dir->path())));
        }
        // The decoders hand over what the printer is told about the media as text entries of the
        // image. ZPL carries a letter, N for continuous and Y for labels with gaps; TSPL carries
        // the distance itself, RollLayout's 3 mm or 0.
        if (language == ThermalLanguage::Zpl)
            QCOMPARE(label.text(QStringLiteral("media")), media == MediaKind::Continuous ? "N" : "Y");
        else
            QCOMPARE(label.text(QStringLiteral("gap")),
                     media == MediaKind::Continuous ? QStringLiteral("0,0") : QStringLiteral("3 mm,0 mm"));

        // Turned back, each element's ink lies where the PNG export has it.
        const QImage upright = Grey(Turned(label, (360 - rotation) % 360));
        // The export numbers its files from 1, while pages here count from 0.
        const QImage png = Grey(QImage(pngName.arg(p + 1)));
        for (int column = 0; column < across; ++column) {
            // Labels fill a page from left to right before the next begins. With three labels two
            // across, page 1 has label 2 in column 0, and index 3 in column 1 is past the end, so
            // the loop stops there.
            const std::int64_t index = p * across + column;
            if (index >= doc.LabelCount())
                break;
            for (const LabelRect& element :
                 {layout.sheet.m_imageRect, layout.sheet.m_contextRect, layout.barcode.m_rect}) {
                const QRect area = CellPixels(layout.sheet, column, element, dpi);
                const QRect ours = InkBounds(upright, area);
                const QRect theirs = InkBounds(png, area);
                // Without ink on our side the edges below would say nothing, so an element that
                // failed to print is caught here first.
                QVERIFY(!ours.isEmpty());
                for (const auto& [a, b] : {std::pair{ours.left(), theirs.left()},
                                           {ours.right(), theirs.right()},
                                           {ours.top(), theirs.top()},
                                           {ours.bottom(), theirs.bottom()}})
                    QVERIFY2(std::abs(a - b) <= 1,
                             qPrintable(QStringLiteral("label %1: %2 against %3").arg(index).arg(a).arg(b)));
            }
            // One linear symbol at a time: the reader wants them alone.
            const QImage symbol = upright.copy(CellPixels(layout.sheet, column, layout.barcode.m_rect, dpi));
            // The decoded page is scanned after it is turned upright, and cut to this label's
            // barcode area. Exactly one symbol must be found, and its text must be this label's.
            const QList<BarcodeReader::Scan> scans = BarcodeReader::ScanAll(symbol);
            QCOMPARE(scans.size(), 1);
            QCOMPARE(scans.first().text, kEans[int(index)]);
        }
    }
}

void TestThermalOutput::reusedCanvasKeepsNoInk_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<BarcodeType>("type");

    QTest::newRow("203 one ean") << 203 << 1 << 0 << BarcodeType::Ean13;
    QTest::newRow("203 two across qr turned 90") << 203 << 2 << 90 << BarcodeType::Qr;
    QTest::newRow("300 code128 turned 270") << 300 << 1 << 270 << BarcodeType::Code128;
}

// One canvas serves a whole job, so every page of it, forwards and back,
// must match the same page made on its own: no ink is left from another.
void TestThermalOutput::reusedCanvasKeepsNoInk()
{
    QFETCH(int, dpi);
    QFETCH(int, across);
    QFETCH(int, rotation);
    QFETCH(BarcodeType, type);

    const SheetLayout layout = RollLayout(across, MediaKind::Roll, rotation, type, WriteLogo());
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(kEans)).ok());
    doc.FollowLayout(layout.sheet);
    const std::int64_t pages = SheetCount(doc);
    // With a single page there would be no earlier ink to find.
    QVERIFY(pages >= 2);

    CMonoPages mono(doc, layout, {}, dpi);
    // Three pages are asked for as 0, 1, 2, 2, 1, 0. This brings each page after a different
    // neighbour and the last one twice running; two across, the half-filled last page also follows
    // a full one, whose second cell must be gone.
    std::vector<std::int64_t> order;
    for (std::int64_t p = 0; p < pages; ++p)
        order.push_back(p);
    for (std::int64_t p = pages - 1; p >= 0; --p)
        order.push_back(p);
    for (const std::int64_t p : order) {
        const QImage page = mono.Page(p);
        QVERIFY(!page.isNull());
        // MonoPage makes the page by itself, which gives a reference that no other page can have
        // touched.
        QVERIFY2(page == MonoPage(doc, layout, {}, p, dpi), qPrintable(QStringLiteral("page %1").arg(p)));
    }
}

// Each stripe is wholly black or wholly white on the page, according to the grey that qGray gives
// its colour.
void TestThermalOutput::thresholdsAtHalfLuminance()
{
    // Stripes of colours on either side of half luminance, as a logo.
    const QList<QColor> colours{QColor(96, 96, 96),  QColor(160, 160, 160), QColor(255, 0, 0),
                                QColor(255, 255, 0), QColor(0, 0, 255),     QColor(120, 140, 130)};
    QImage stripes(int(colours.size()) * 10, 10, QImage::Format_RGB32);
    for (int k = 0; k < colours.size(); ++k)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                stripes.setPixel(k * 10 + x, y, colours[k].rgb());
    const QString logo = m_dir->filePath(QStringLiteral("stripes.png"));
    QVERIFY(stripes.save(logo));

    // No barcode, and a label that is only a space, so the logo is the one thing with ink.
    SheetLayout layout = RollLayout(1, MediaKind::Roll, 0, BarcodeType::None, logo);
    layout.sheet.m_imageRect = {0, 0, 30, 5};
    layout.sheet.m_contextRect = {}; // no text's white ground over the stripes
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels({QStringLiteral(" ")})).ok());
    doc.FollowLayout(layout.sheet);
    const int dpi = 300;
    const QImage page = MonoPage(doc, layout, {}, 0, dpi);
    QCOMPARE(page.format(), QImage::Format_Mono);
    // Six stripes over 30 mm are 5 mm each, 59.06 dots at 300 dpi. The loops stay 3 dots inside:
    // stripe 0 is read from x = 3 to 55.
    const double stripe = 30.0 / colours.size() * dpi / 25.4;
    for (int k = 0; k < colours.size(); ++k) {
        // qGray weighs red, green and blue by 11, 16 and 5 of 32. Red gives 87 and blue 39, so
        // both print black; yellow gives 215 and the greenish grey 131, just above the limit, so
        // both stay white.
        const bool dark = qGray(colours[k].rgb()) < 128;
        // The middle of each stripe, clear of its neighbours.
        for (int x = int(k * stripe + 3); x < int((k + 1) * stripe - 3); ++x)
            for (int y = 3; y < int(5 * dpi / 25.4) - 3; ++y)
                QVERIFY2(LabelPrinterDecode::Black(page, x, y) == dark,
                         qPrintable(QStringLiteral("stripe %1 at %2,%3").arg(k).arg(x).arg(y)));
    }
}

void TestThermalOutput::barsAreWholeDots_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("width"); // of the barcode's rectangle, mm

    // Widths that leave modules of a dot and a fraction: drawn as they fall,
    // bars would come out of two widths each.
    QTest::newRow("ean13 203") << BarcodeType::Ean13 << 203 << 27.3;
    QTest::newRow("code128 203") << BarcodeType::Code128 << 203 << 33.1;
    QTest::newRow("code128 300") << BarcodeType::Code128 << 300 << 35.7;
    QTest::newRow("ean13 600") << BarcodeType::Ean13 << 600 << 30.9;
}

void TestThermalOutput::barsAreWholeDots()
{
    QFETCH(BarcodeType, type);
    QFETCH(int, dpi);
    QFETCH(double, width);

    SheetLayout layout = RollLayout(1, MediaKind::Roll, 0, type, {});
    layout.barcode.m_rect = {1, 11, width, 17};
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels({kEans.first()})).ok());
    doc.FollowLayout(layout.sheet);
    const QImage page = MonoPage(doc, layout, {}, 0, dpi);
    const QRect area = CellPixels(layout.sheet, 0, layout.barcode.m_rect, dpi);
    // One row is enough, since the bars of a linear symbol run straight down. It is taken a third
    // of the way down the rectangle.
    const int y = area.top() + area.height() / 3;
    QList<int> runs;
    // Measures each stretch of one colour, black or white, by moving end to the first dot that
    // differs.
    for (int x = area.left(); x <= area.right();) {
        const bool black = LabelPrinterDecode::Black(page, x, y);
        int end = x;
        while (end <= area.right() && LabelPrinterDecode::Black(page, end, y) == black)
            ++end;
        // The first run starts at the rectangle's left edge and the last one reaches past its
        // right edge. Both are margin rather than symbol, and their widths need not be whole
        // modules.
        if (x != area.left() && end <= area.right()) // not the quiet zones
            runs.append(end - x);
        x = end;
    }
    // Also makes sure there is a smallest run to read below; a blank row would leave the list
    // empty.
    QVERIFY(runs.size() > 20);
    // The narrowest bar or space is one module. If it is 2 dots, runs of 4, 6 and 8 pass, while a
    // bar that came out at 3 fails.
    const int module = *std::min_element(runs.begin(), runs.end());
    for (const int run : runs)
        QVERIFY2(run % module == 0, qPrintable(QStringLiteral("a run of %1 with modules of %2").arg(run).arg(module)));
    QCOMPARE(BarcodeReader::ScanAll(page.copy(area)).size(), 1);
}

void TestThermalOutput::modulesBelowADotAreTold()
{
    // 0.2 mm modules fit the rectangle's millimetres, but not 100 dpi's dots.
    SheetLayout layout = RollLayout(1, MediaKind::Roll, 0, BarcodeType::Qr, {});
    // A QR code for "A1" has 21 modules a side, 29 with its quiet zone of 4 on each side, so 5.8
    // mm leave 0.2 mm each. At 100 dpi that is 22 dots for 29 modules, less than one dot each; at
    // 300 dpi it is 68, enough for two.
    layout.barcode.m_rect = {1, 1, 5.8, 5.8};
    layout.sheet.m_contextRect = {}; // the symbol alone
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels({QStringLiteral("A1")})).ok());
    doc.FollowLayout(layout.sheet);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CRecordingSink sink;
    // A symbol that cannot be drawn does not fail the job: the call still succeeds, one notice is
    // given, and the label comes out without ink.
    QVERIFY(WriteThermalLabels(doc, layout, {}, ThermalFormat{ThermalLanguage::Zpl, 100}, buffer));
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY(sink.notices.first().contains(u'1'));
    const std::vector<QImage> printed = DecodeZpl(buffer.data());
    QCOMPARE(printed.size(), std::size_t(1));
    QVERIFY(InkBounds(Grey(printed.front()), printed.front().rect()).isEmpty());

    // At 300 dpi the same symbol prints, and nothing is told.
    CRecordingSink quiet;
    // The buffer stays open between jobs, so both its bytes and its write position have to go back
    // to the start.
    buffer.buffer().clear();
    buffer.seek(0);
    QVERIFY(WriteThermalLabels(doc, layout, {}, ThermalFormat{ThermalLanguage::Zpl, 300}, buffer));
    QVERIFY(quiet.notices.isEmpty());
}

void TestThermalOutput::copiesArePages()
{
    const SheetLayout layout = RollLayout(1, MediaKind::Roll, 0, BarcodeType::Ean13, {});
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(kEans)).ok());
    doc.FollowLayout(layout.sheet);
    // Three copies of each label, sent as pages of their own and not as a count in the printer's
    // commands, so the decoder must find 3 * 3 = 9 pictures.
    const SheetPlan plan{1, 3};
    for (const ThermalLanguage language : {ThermalLanguage::Zpl, ThermalLanguage::Tspl}) {
        const ThermalFormat format{language, 203};
        const QString path = m_dir->filePath(QStringLiteral("copies.out"));
        // Goes through a file rather than a buffer. Both languages use the same path, so the
        // second export has to replace the first one's content.
        QVERIFY(ExportThermal(doc, layout, plan, format, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::vector<QImage> printed = Decode(file.readAll(), format);
        QCOMPARE(std::int64_t(printed.size()), doc.LabelCount() * plan.copies);
        for (std::size_t p = 0; p < printed.size(); ++p) {
            const QList<BarcodeReader::Scan> scans = BarcodeReader::ScanAll(printed[p]);
            QCOMPARE(scans.size(), 1);
            // Copies of one label follow each other: pages 0 to 2 carry label 0, pages 3 to 5
            // label 1 and pages 6 to 8 label 2.
            QCOMPARE(scans.first().text, kEans[int(p) / plan.copies]);
        }
    }
}

void TestThermalOutput::failedWriteIsTold()
{
    const SheetLayout layout = RollLayout(1, MediaKind::Roll, 0, BarcodeType::Ean13, {});
    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(WriteLabels(kEans)).ok());
    doc.FollowLayout(layout.sheet);
    QBuffer closed; // never opened: every write fails
    CRecordingSink sink;
    QVERIFY(!WriteThermalLabels(doc, layout, {}, ThermalFormat{}, closed));
    // One warning for the whole job, though it has three labels to write.
    QCOMPARE(sink.warnings.size(), 1);
}

// Needs the GUI application object, because the pages are painted with text and Qt's fonts depend
// on it.
QTEST_MAIN(TestThermalOutput)
#include "tst_thermaloutput.moc"
