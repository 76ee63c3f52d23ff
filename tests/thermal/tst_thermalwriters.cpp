// ZPL's compressed hex and TSPL's bitmap carry any one-bit picture exactly,
// and the words around them are the ones printers read.

#include "settings/LayoutSettings.h"
#include "thermal/TsplWriter.h"
#include "thermal/ZplWriter.h"

#include "LabelPrinterDecode.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using Pattern = std::function<bool(int x, int y)>;
// Lets a test row hold a picture as a function of its dots: addColumn and QFETCH need the type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(Pattern)

namespace {

// Asks the pattern about each dot and sets it either way, black or white, so the picture depends
// on the pattern alone.
QImage Picture(int width, int height, const Pattern& black)
{
    QImage image = LabelPrinterDecode::BlankMono(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            LabelPrinterDecode::SetBlack(image, x, y, black(x, y));
    return image;
}

QImage Grey(const QImage& image) { return image.convertToFormat(QImage::Format_Grayscale8); }

} // namespace

// The writers and decoders are checked against each other in picturesComeBack. The decoder tests
// then use hand-written ZPL, so that a mistake shared by writer and decoder cannot pass unseen.
class TestThermalWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesComeBack_data();
    void picturesComeBack();
    void zplCompresses();
    void decoderPlacesPlainHex();
    void decoderRecallsStoredGraphics();
    void decoderTellsBrokenHex_data();
    void decoderTellsBrokenHex();
    void tsplWordsAnyLocale_data();
    void tsplWordsAnyLocale();
};

void TestThermalWriters::picturesComeBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Pattern>("black");

    QTest::newRow("blank") << 320 << 8 << Pattern([](int, int) { return false; });
    QTest::newRow("all black") << 320 << 8 << Pattern([](int, int) { return true; });
    // Thirteen dots take two bytes a row, which leaves 3 bits of padding beside black dots; those
    // bits must not show up in the picture.
    QTest::newRow("width not whole bytes") << 13 << 5 << Pattern([](int x, int) { return x >= 6; });
    QTest::newRow("black right edge") << 203 << 4 << Pattern([](int x, int) { return x > 100; });
    // Runs of more than 400 digits need more than one count.
    QTest::newRow("long runs") << 4000 << 3 << Pattern([](int x, int y) { return x > 1700 + y * 9 && x < 3900; });
    // Rows are alike in bands of ten and change at each band's edge, so repeating the row above is
    // right within a band and wrong at its start.
    QTest::newRow("rows repeat") << 64 << 40 << Pattern([](int x, int y) { return (x / 8 + y / 10) % 2 == 0; });
    QTest::newRow("single dots") << 97 << 9 << Pattern([](int x, int y) { return (x * 7 + y * 3) % 23 == 0; });
    // Each dot seeds its own generator from its place, so the noise is the same in every run and a
    // failure can be repeated.
    QTest::newRow("noise") << 150 << 30 << Pattern([](int x, int y) {
        return (QRandomGenerator(quint32(x * 1000 + y)).generate() & 1) != 0;
    });
}

void TestThermalWriters::picturesComeBack()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Pattern, black);

    const QImage picture = Picture(width, height, black);
    QByteArray zpl;
    // Both labels go into one array, which shows that the writer appends and that the decoder can
    // tell where one label ends.
    AppendZplLabel(zpl, picture, MediaKind::Roll);
    AppendZplLabel(zpl, picture, MediaKind::Continuous);
    QString error;
    const std::vector<QImage> fromZpl = DecodeZpl(zpl, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(fromZpl.size(), std::size_t(2));
    for (const QImage& label : fromZpl)
        QCOMPARE(Grey(label), Grey(picture));

    // TSPL's SIZE is in millimetres: a page of whole millimetres at 254 dpi is whole dots.
    LayoutSettings layout;
    // 254 dpi are exactly 10 dots a millimetre, so a width of 13 dots is stated as 1.3 mm and
    // comes back as 13.
    layout.m_pageCx = float(width) / 10;
    layout.m_pageCy = float(height) / 10;
    QByteArray tspl;
    AppendTsplLabel(tspl, picture, layout);
    const std::vector<QImage> fromTspl = DecodeTspl(tspl, 254);
    QCOMPARE(fromTspl.size(), std::size_t(1));
    QCOMPARE(Grey(fromTspl.front()), Grey(picture));
}

void TestThermalWriters::zplCompresses()
{
    // A label is mostly blank: its hex must be far shorter than two digits a byte.
    const QImage picture = Picture(640, 200, [](int x, int y) { return x > 100 && x < 400 && y > 50 && y < 70; });
    QByteArray hex;
    AppendZplHex(hex, picture.constBits(), 80, 200, picture.bytesPerLine());
    // Two digits for each of 80 * 200 bytes would be 32000 characters; the limit is a twentieth of
    // that, 1600.
    QVERIFY2(hex.size() < 2 * 80 * 200 / 20, qPrintable(QString::number(hex.size())));
    for (const char c : hex)
        QVERIFY(QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYghijklmnopqrstuvwxyz,!:").contains(c));
}

void TestThermalWriters::decoderPlacesPlainHex()
{
    // Uncompressed hex at a field origin, with commands the decoder does not know around it.
    const QByteArray zpl = "~SD15\n^XA^PW24^LL4^LH1,0^CI28^FO8,1^GFA,4,4,2,\nFF80\n0100^FS^PQ1^XZ";
    const std::vector<QImage> labels = DecodeZpl(zpl);
    QCOMPARE(labels.size(), std::size_t(1));
    const QImage expected =
        Picture(24, 4, [](int x, int y) { return (y == 1 && x >= 9 && x <= 17) || (y == 2 && x == 16); });
    QCOMPARE(Grey(labels.front()), Grey(expected));
}

void TestThermalWriters::decoderRecallsStoredGraphics()
{
    // As CUPS's Zebra driver sends a page: a graphic stored, recalled in a
    // turned format, deleted by a format of its own that prints nothing.
    const QByteArray zpl = "~DGR:G.GRF,4,2,\n,\nFF80\n^XA^POI^PW12^LH1,0^FO1,0^XGR:G.GRF,1,1^FS^XZ\n"
                           "^XA^IDR:G.GRF^FS^XZ\n";
    QString error;
    const std::vector<QImage> labels = DecodeZpl(zpl, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(labels.size(), std::size_t(1));
    QCOMPARE(Grey(labels.front()), Grey(Picture(12, 2, [](int x, int y) { return y == 1 && x >= 2 && x <= 10; })));

    // The same stream with one more recall after the delete: the graphic must be gone by then, and
    // the decoder must say so.
    DecodeZpl(zpl + "^XA^FO0,0^XGR:G.GRF,1,1^FS^XZ", &error);
    QVERIFY2(error.contains(QStringLiteral("not stored")), qPrintable(error));
}

void TestThermalWriters::decoderTellsBrokenHex_data()
{
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<QString>("said");

    // The counts 4,4,2 mean four bytes at two a row: two rows of four digits. Most rows below
    // break one rule of that frame. Here the comma follows repeat letters that still wait for
    // their digit.
    QTest::newRow("count with no digit") << QByteArray("^XA^GFA,4,4,2,HH,,^FS^XZ") << QStringLiteral("repeat count");
    QTest::newRow("':' within a row") << QByteArray("^XA^GFA,4,4,2,F:,^FS^XZ") << QStringLiteral("within a row");
    // K repeats the next digit five times, one more than the row's four.
    QTest::newRow("row past its end") << QByteArray("^XA^GFA,4,4,2,KF,^FS^XZ") << QStringLiteral("past its end");
    QTest::newRow("not hex") << QByteArray("^XA^GFA,4,4,2,FF.0,^FS^XZ") << QStringLiteral("outside ZPL hex");
    QTest::newRow("rows short") << QByteArray("^XA^GFA,4,4,2,FFFF^FS^XZ") << QStringLiteral("fewer rows");
    // Three bytes at two a row would be one and a half rows.
    QTest::newRow("size not whole rows") << QByteArray("^XA^GFA,3,3,2,FFFFFF^FS^XZ")
                                         << QStringLiteral("not whole rows");
    QTest::newRow("binary") << QByteArray("^XA^GFB,2,2,1,\xff\x80^FS^XZ") << QStringLiteral("not ASCII hex");
    QTest::newRow("download without data")
        << QByteArray("~DGR:G.GRF,4,2^XA^XGR:G.GRF^FS^XZ") << QStringLiteral("no data");
}

void TestThermalWriters::decoderTellsBrokenHex()
{
    QFETCH(QByteArray, zpl);
    QFETCH(QString, said);
    QString error;
    DecodeZpl(zpl, &error);
    // Looks for a part of the message that names the fault, so that an error raised for another
    // reason does not pass.
    QVERIFY2(error.contains(said), qPrintable(error));
}

void TestThermalWriters::tsplWordsAnyLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<MediaKind>("media");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QByteArray>("gap");

    QTest::newRow("roll") << "C" << MediaKind::Roll << 0 << QByteArray("SIZE 40.5 mm,30.25 mm")
                          << QByteArray("GAP 2.5 mm,0 mm");
    // A decimal comma would be fatal here, as TSPL parts its arguments with commas: the size must
    // read 40.5 even where the locale writes 40,5.
    QTest::newRow("decimal comma") << "de_DE" << MediaKind::Roll << 0 << QByteArray("SIZE 40.5 mm,30.25 mm")
                                   << QByteArray("GAP 2.5 mm,0 mm");
    // A quarter turn swaps width and height in SIZE, and continuous media have a gap of zero.
    QTest::newRow("continuous turned") << "fr_FR" << MediaKind::Continuous << 90 << QByteArray("SIZE 30.25 mm,40.5 mm")
                                       << QByteArray("GAP 0,0");
}

void TestThermalWriters::tsplWordsAnyLocale()
{
    QFETCH(QString, locale);
    QFETCH(MediaKind, media);
    QFETCH(int, rotation);
    QFETCH(QByteArray, size);
    QFETCH(QByteArray, gap);

    // The default locale belongs to the whole process. It is set back right after the writer's
    // call, before the first check, because a failing check returns and would leave it to later
    // rows.
    QLocale::setDefault(QLocale(locale));
    LayoutSettings layout;
    // These fractions are exact in a float, so the expected words need no rounding.
    layout.m_pageCx = 40.5f;
    layout.m_pageCy = 30.25f;
    layout.m_idOffCy = media == MediaKind::Continuous ? 0 : 2.5f;
    layout.m_media = media;
    layout.m_feedRotation = rotation;
    QByteArray tspl;
    AppendTsplLabel(tspl, LabelPrinterDecode::BlankMono(8, 8), layout);
    QLocale::setDefault(QLocale::c());
    const QList<QByteArray> lines = tspl.split('\n');
    // Splitting at the newline leaves the carriage return on each line, which checks the line
    // ending as well. value() gives an empty array for a missing line, so a short output fails the
    // comparison rather than the access.
    QCOMPARE(lines.value(0), size + '\r');
    QCOMPARE(lines.value(1), gap + '\r');
    QVERIFY(tspl.endsWith("\r\nPRINT 1,1\r\n"));
}

// Pictures are built and read dot by dot without fonts or windows, so the core application object
// is enough.
QTEST_GUILESS_MAIN(TestThermalWriters)
#include "tst_thermalwriters.moc"
