/*
 * Checks the conversions between LOGFONTW and QFont in both directions. Heights and widths in a
 * LOGFONTW count at 96 dpi, so the expected device sizes are scaled by dpi / 96. Most tests take
 * their rows from a _data() slot. initTestCase() has to run first, because it sets the application
 * font that height 0 and an empty face fall back to; cleanupTestCase() puts the earlier font back.
 */
#include "render/FontFromLogFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <cstdlib>

namespace {

const QString kWqy = QStringLiteral("WenQuanYi Micro Hei");

// Sets only height and face; a test that is about another field changes it afterwards on the
// returned copy.
LOGFONTW MakeLogFont(std::int32_t height, const QString& face = kWqy)
{
    LOGFONTW logFont;
    logFont.lfHeight = height;
    logFont.SetFaceName(face);
    return logFont;
}

// The cell height (ascent + descent) a pixel size gives.
int CellFor(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

} // namespace

class TestFontFromLogFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void characterHeight_data();
    void characterHeight();
    void cellHeight_data();
    void cellHeight();
    void scalesWithDevice_data();
    void scalesWithDevice();
    void weight_data();
    void weight();
    void styleFlags_data();
    void styleFlags();
    void width_data();
    void width();
    void missingFaceStillShowsChinese();
    void emptyFaceKeepsDefaultFamily();
    void logFontFromFont_data();
    void logFontFromFont();

private:
    QFont m_savedAppFont;
};

void TestFontFromLogFont::initTestCase()
{
    // Qt substitutes another font for a face that is not installed, and QFontInfo reports the one
    // really used. A failure here stops the whole test run, since the sizes and glyphs expected
    // later need this face.
    QCOMPARE(QFontInfo(QFont(kWqy)).family(), kWqy);
    // A known default size, so lfHeight 0 has a fixed expectation: 9 pt is 12 px at 96 dpi.
    m_savedAppFont = QGuiApplication::font();
    QFont appFont(kWqy);
    appFont.setPointSize(9);
    QGuiApplication::setFont(appFont);
}

void TestFontFromLogFont::cleanupTestCase() { QGuiApplication::setFont(m_savedAppFont); }

void TestFontFromLogFont::characterHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixelSize");

    // A negative height is a character height and becomes the pixel size directly: 16 * 96 / 96 =
    // 16, and in the next row 16 * 600 / 96 = 100.
    QTest::newRow("-16 at 96") << -16 << 96 << 16;
    QTest::newRow("-16 at 600") << -16 << 600 << 100;
    QTest::newRow("-13 at 600 rounds") << -13 << 600 << 81; // 81.25
    // 1 * 72 / 96 = 0.75, which must not be cut to 0, as QFont takes no pixel size below 1.
    QTest::newRow("-1 at 72 stays visible") << -1 << 72 << 1;
    QTest::newRow("0 is the default at 96") << 0 << 96 << 12;
    // The default of 12 px at 96 dpi scales like a given height: 12 * 600 / 96 = 75.
    QTest::newRow("0 is the default at 600") << 0 << 600 << 75;
    QTest::newRow("no dpi counts as 96") << -16 << 0 << 16;
}

void TestFontFromLogFont::characterHeight()
{
    QFETCH(int, height);
    QFETCH(int, dpi);
    QFETCH(int, pixelSize);

    QCOMPARE(FontFromLogFont(MakeLogFont(height), dpi).pixelSize(), pixelSize);
}

void TestFontFromLogFont::cellHeight_data()
{
    // No pixel size is listed, because it depends on the face's ascent and descent; cellHeight()
    // checks the result against the neighbouring sizes instead.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");

    QTest::newRow("20 at 96") << 20 << 96;
    QTest::newRow("13 at 96") << 13 << 96;
    QTest::newRow("20 at 600") << 20 << 600;
    QTest::newRow("1 at 96") << 1 << 96;
}

void TestFontFromLogFont::cellHeight()
{
    QFETCH(int, height);
    QFETCH(int, dpi);

    const QFont font = FontFromLogFont(MakeLogFont(height), dpi);
    // The wanted cell in device pixels, for example 20 * 600 / 96 = 125. For the row with height 1
    // it is 1, and since a size is at least 1 it cannot be smaller than that, so the comparison
    // below leaves out tiny cells.
    const double wanted = height * dpi / 96.0;
    const int size = font.pixelSize();
    QVERIFY(size >= 1);

    // The cell includes the descent, so a cell height gives a smaller
    // character height than the same number as a character height would.
    if (wanted > 8)
        QVERIFY2(size < wanted, qPrintable(QString::number(size)));

    // No neighbouring size comes closer.
    const double error = std::abs(CellFor(font, size) - wanted);
    // An equal distance passes, since two sizes can lie equally far from the wanted cell.
    QVERIFY2(error <= std::abs(CellFor(font, size + 1) - wanted), qPrintable(QString::number(size)));
    // Size 1 has no smaller neighbour to try: 0 is not a valid pixel size.
    if (size > 1)
        QVERIFY2(error <= std::abs(CellFor(font, size - 1) - wanted), qPrintable(QString::number(size)));
}

void TestFontFromLogFont::scalesWithDevice_data()
{
    QTest::addColumn<int>("height");

    QTest::newRow("character") << -15;
    QTest::newRow("cell") << 21;
    QTest::newRow("default") << 0;
}

void TestFontFromLogFont::scalesWithDevice()
{
    QFETCH(int, height);

    const int screen = FontFromLogFont(MakeLogFont(height), 96).pixelSize();
    const int printer = FontFromLogFont(MakeLogFont(height), 600).pixelSize();
    // Both sizes are rounded; half a screen pixel becomes 3.125 printer pixels.
    const double expected = screen * 600.0 / 96.0;
    // The printer size's own rounding adds up to 0.5 to the 3.125, which makes 3.625, just within
    // 3.7.
    QVERIFY2(std::abs(printer - expected) <= 3.7,
             qPrintable(QStringLiteral("%1 px at 96 dpi, %2 px at 600 dpi").arg(screen).arg(printer)));
}

void TestFontFromLogFont::weight_data()
{
    QTest::addColumn<int>("lfWeight");
    QTest::addColumn<int>("weight");

    QTest::newRow("0 is normal") << 0 << 400;
    QTest::newRow("thin") << 100 << 100;
    QTest::newRow("bold") << 700 << 700;
    QTest::newRow("uneven") << 550 << 550;
    // Weights outside the 1 to 1000 that QFont takes are brought to the nearer end: 5000 gives
    // 1000, and -3 in the next row gives 1, not the 400 that stands for 0.
    QTest::newRow("too heavy") << 5000 << 1000;
    QTest::newRow("negative") << -3 << 1;
}

void TestFontFromLogFont::weight()
{
    QFETCH(int, lfWeight);
    QFETCH(int, weight);

    LOGFONTW logFont = MakeLogFont(-16);
    logFont.lfWeight = lfWeight;
    QCOMPARE(int(FontFromLogFont(logFont, 96).weight()), weight);
}

void TestFontFromLogFont::styleFlags_data()
{
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<int>("strikeOut");

    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("italic") << 1 << 0 << 0;
    QTest::newRow("underline") << 0 << 1 << 0;
    QTest::newRow("strike-out") << 0 << 0 << 1;
    // The flags are bytes in which any non-zero value means on, so a comparison with 1 would fail
    // this row.
    QTest::newRow("any non-zero") << 255 << 2 << 128;
}

void TestFontFromLogFont::styleFlags()
{
    QFETCH(int, italic);
    QFETCH(int, underline);
    QFETCH(int, strikeOut);

    LOGFONTW logFont = MakeLogFont(-16);
    logFont.lfItalic = std::uint8_t(italic);
    logFont.lfUnderline = std::uint8_t(underline);
    logFont.lfStrikeOut = std::uint8_t(strikeOut);
    const QFont font = FontFromLogFont(logFont, 96);
    QCOMPARE(font.italic(), italic != 0);
    QCOMPARE(font.underline(), underline != 0);
    QCOMPARE(font.strikeOut(), strikeOut != 0);
}

void TestFontFromLogFont::width_data()
{
    QTest::addColumn<double>("factor"); // of the natural average width
    QTest::addColumn<int>("dpi");

    QTest::newRow("wide") << 2.0 << 96;
    QTest::newRow("narrow") << 0.5 << 96;
    QTest::newRow("wide at 600") << 1.5 << 600;
}

void TestFontFromLogFont::width()
{
    QFETCH(double, factor);
    QFETCH(int, dpi);

    LOGFONTW logFont = MakeLogFont(-32);
    // Converted before lfWidth is set, so this is the unstretched font that the factor refers to.
    const QFont natural = FontFromLogFont(logFont, dpi);
    const double naturalWidth = QFontMetricsF(natural).averageCharWidth();
    QVERIFY(naturalWidth > 0);

    // lfWidth uses the same 96 dpi units as lfHeight, so the measured device width is scaled back
    // first. If it were 30 px at 600 dpi, that would be 30 * 96 / 600 = 4.8, times 1.5 is 7.2,
    // stored as 7.
    logFont.lfWidth = std::int32_t(std::lround(naturalWidth * 96.0 / dpi * factor));
    const QFont stretched = FontFromLogFont(logFont, dpi);
    // Stretching must change the width alone and leave the height as it was.
    QCOMPARE(stretched.pixelSize(), natural.pixelSize());
    // Computed from the rounded lfWidth, not from the factor, so that rounding does not count as
    // an error: 7 gives 7 * 600 / 96 = 43.75 px.
    const double wanted = logFont.lfWidth * dpi / 96.0;
    const double actual = QFontMetricsF(stretched).averageCharWidth();
    // Allows one pixel or 5 percent, whichever is more; for 43.75 px that is about 2.19 px.
    QVERIFY2(std::abs(actual - wanted) <= qMax(1.0, wanted * 0.05),
             qPrintable(QStringLiteral("wanted %1, got %2").arg(wanted).arg(actual)));
}

void TestFontFromLogFont::missingFaceStillShowsChinese()
{
    const QString face = QStringLiteral("Etikor No Such Face");
    // The test means something only while no installed font has this name.
    QVERIFY(!QFontDatabase::families().contains(face));
    const QFont font = FontFromLogFont(MakeLogFont(-24, face), 96);

    // The requested face stays first in the list, and a face with Chinese glyphs has to follow it
    // for Qt to fall back on.
    QCOMPARE(font.families().value(0), face);
    QVERIFY(font.families().contains(kWqy));

    QImage image(64, 64, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(8, 40), QStringLiteral("张"));
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != 0xffffffff;
    if (ink < 20) {
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tst_fontfromlogfont_missingface.png"));
        image.save(path);
        qWarning("too little ink; actual saved to %s", qPrintable(path));
    }
    // A real glyph, more than a replacement box's thin outline would leave.
    QVERIFY(ink >= 20);
}

void TestFontFromLogFont::emptyFaceKeepsDefaultFamily()
{
    const QFont font = FontFromLogFont(MakeLogFont(-16, QString()), 96);
    // An empty face name must not replace the family, so the font keeps the one set in
    // initTestCase().
    QCOMPARE(font.family(), QGuiApplication::font().family());
}

void TestFontFromLogFont::logFontFromFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("lfHeight");
    QTest::addColumn<QString>("face");

    QFont bold(kWqy);
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    bold.setItalic(true);
    QTest::newRow("pixels, bold italic") << bold << -15 << kWqy;

    // 11 pt at 96 dpi is 11 * 96 / 72 = 14.67 px, which rounds to 15 and is stored as -15, a
    // character height.
    QFont points(kWqy);
    points.setPointSize(11);
    points.setUnderline(true);
    points.setStrikeOut(true);
    QTest::newRow("points") << points << -15 << kWqy; // 14.67 px

    QFont light(kWqy);
    light.setPixelSize(40);
    light.setWeight(QFont::Light);
    QTest::newRow("light") << light << -40 << kWqy;

    // The first 31 characters are "An Exceedingly Long Font Family"; the rest does not fit in
    // lfFaceName beside the ending null.
    const QString longName = QStringLiteral("An Exceedingly Long Font Family Name Beyond");
    QFont longFace(longName);
    longFace.setPixelSize(12);
    QTest::newRow("face cut to 31") << longFace << -12 << longName.left(31);
}

void TestFontFromLogFont::logFontFromFont()
{
    QFETCH(QFont, font);
    QFETCH(int, lfHeight);
    QFETCH(QString, face);

    const LOGFONTW logFont = LogFontFromFont(font);
    QCOMPARE(logFont.lfHeight, lfHeight);
    QCOMPARE(logFont.lfWeight, int(font.weight()));
    QCOMPARE(logFont.lfItalic, std::uint8_t(font.italic()));
    QCOMPARE(logFont.lfUnderline, std::uint8_t(font.underline()));
    QCOMPARE(logFont.lfStrikeOut, std::uint8_t(font.strikeOut()));
    QCOMPARE(logFont.FaceName(), face);
    // Even a name that fills the array must leave its last element as the terminator.
    QCOMPARE(logFont.lfFaceName[LOGFONTW::kFaceSize - 1], u'\0');
    QCOMPARE(logFont.lfWidth, 0);
    QCOMPARE(logFont.lfEscapement, 0);
    QCOMPARE(logFont.lfOrientation, 0);
    QCOMPARE(logFont.lfCharSet, 0);
    QCOMPARE(logFont.lfOutPrecision, 0);
    QCOMPARE(logFont.lfClipPrecision, 0);
    QCOMPARE(logFont.lfQuality, 0);
    QCOMPARE(logFont.lfPitchAndFamily, 0);

    // And back: what the dialog stores is the font it showed.
    const QFont back = FontFromLogFont(logFont, 96);
    // lfHeight is negative here, so its absolute value is the pixel size expected back.
    QCOMPARE(back.pixelSize(), -lfHeight);
    QCOMPARE(back.weight(), font.weight());
    QCOMPARE(back.italic(), font.italic());
    // Compared with the stored face and not with font.family(), because a name that was cut comes
    // back cut.
    QCOMPARE(back.family(), face);
}

// Fonts and painting need a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(TestFontFromLogFont)
#include "tst_fontfromlogfont.moc"
