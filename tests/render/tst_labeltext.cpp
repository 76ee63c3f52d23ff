/*
 * Checks how DrawLabelText paints label text by drawing into small images and comparing pixels.
 * Expected images come from plain QPainter::drawText or from a QTextLayout built in the test, on
 * the same kind of image and with the same font, so equal text gives equal pixels. Other tests
 * look for ink or untouched ground in chosen areas; a red ground also shows the white fill behind
 * the text. Repeated text may be drawn from a kept layout, so the last two tests draw one text
 * several times. One test compares the fill widths of LabelLines directly.
 */
#include "render/LabelLines.h"
#include "render/LabelTextPainter.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

// QImage::pixel() on an RGB32 image gives an alpha byte of ff, so the constants carry it too and
// can be compared directly.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;

// 96 dpi, like the screen the label sizes were made for.
QImage MakeImage(QRgb background, QSize size = QSize(240, 120))
{
    QImage image(size, QImage::Format_RGB32);
    // 3780 dots per metre * 0.0254 is about 96 dpi.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(background);
    return image;
}

// Without antialiasing a pixel is either full pen colour or ground, which lets the tests compare
// with exact colours. The size is in pixels, so it does not change with the image's resolution.
QFont TestFont()
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Paints on the image with the test font, no antialiasing, the given pen.
void PaintOn(QImage& image, QRgb pen, const std::function<void(QPainter&)>& paint)
{
    // The painter ends when this function returns, so callers may read, compare or save the image
    // at once.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(TestFont());
    painter.setPen(QColor::fromRgb(pen));
    paint(painter);
}

QImage DrawnLabel(const QRect& rect, const QString& text, QRgb background = kWhite, QRgb pen = kBlack)
{
    QImage image = MakeImage(background);
    PaintOn(image, pen, [&](QPainter& painter) { DrawLabelText(painter, rect, text); });
    return image;
}

// The same metrics the painter uses on the test image.
QFontMetrics TestMetrics()
{
    // Metrics depend on the device's resolution, not on its size, so one pixel is enough.
    const QImage image = MakeImage(kWhite, QSize(1, 1));
    return QFontMetrics(TestFont(), &image);
}

// Lines drawn plainly with QPainter::drawText, each with its top at
// top + index * line height: what the label text must look like on white.
QImage PlainLines(QPoint topLeft, const QStringList& lines)
{
    const QFontMetrics metrics = TestMetrics();
    QImage image = MakeImage(kWhite);
    PaintOn(image, kBlack, [&](QPainter& painter) {
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPoint(topLeft.x(), topLeft.y() + i * metrics.height() + metrics.ascent()), lines[i]);
    });
    return image;
}

QString SaveActual(const QImage& image)
{
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    // Row names hold blanks and signs that do not belong in a file name, so "CR LF is one break"
    // becomes CR_LF_is_one_break. A test without rows has no tag and leaves this part empty. Rows
    // whose names differ only in such signs share a file, and a later save replaces the earlier
    // one.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]"), "_");
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tst_labeltext_%1_%2.png").arg(name, tag));
    image.save(path);
    return path;
}

// Compares whole images; on a difference the actual one is kept for a look.
bool SameImage(const QImage& actual, const QImage& expected)
{
    if (actual == expected)
        return true;
    qWarning("image differs; actual saved to %s", qPrintable(SaveActual(actual)));
    return false;
}

// The first row at or below `from` with anything but white, or -1.
int FirstInkRow(const QImage& image, int from)
{
    // Rows are searched from the top down, so the first hit is the topmost ink. The result is an
    // image row, not one relative to `from`.
    for (int y = from; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                return y;
    return -1;
}

bool HasInk(const QImage& image, const QRect& area, QRgb background)
{
    // Cutting the area to the image lets callers pass one that reaches past the edge, where
    // pixel() would be invalid. If nothing is left the loops do not run and the answer is false.
    // QRect's right() and bottom() are the last pixels inside, hence the <= below.
    const QRect box = area & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// The first pixel outside the rectangle that is not the background, or none.
std::optional<QPoint> PaintedOutside(const QImage& image, const QRect& rect, QRgb background)
{
    // Goes through the whole image row by row, so the point returned is the topmost one and the
    // leftmost in its row.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!rect.contains(x, y) && image.pixel(x, y) != background)
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots in the order declared, once per row of the matching _data() slot,
// all in one process. Whatever DrawLabelText keeps from one call can therefore reach later tests,
// so the texts drawn matter to repeatedTextDrawsAlike().
class TestLabelText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lineBreaks_data();
    void lineBreaks();
    void longLineIsCutNotWrapped();
    void veryLongLineDrawsAsWhole_data();
    void veryLongLineDrawsAsWhole();
    void clippedToRect_data();
    void clippedToRect();
    void keepsCallerClipAndState();
    void shownAs_data();
    void shownAs();
    void underlineMarksNextCharacter_data();
    void underlineMarksNextCharacter();
    void whiteBehindEachLine_data();
    void whiteBehindEachLine();
    void laidOutFillWidth_data();
    void laidOutFillWidth();
    void penColour_data();
    void penColour();
    void repeatedTextDrawsAlike_data();
    void repeatedTextDrawsAlike();
    void keptLayoutNotReusedElsewhere_data();
    void keptLayoutNotReusedElsewhere();
};

void TestLabelText::initTestCase()
{
    // Every pixel comparison below relies on this exact face.
    QCOMPARE(QFontInfo(TestFont()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    // whiteBehindEachLine() divides by this height, so it must not be zero.
    QVERIFY(TestMetrics().height() > 0);
}

void TestLabelText::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("LF") << QStringLiteral("Ab\nCd") << QStringList{"Ab", "Cd"};
    QTest::newRow("CR") << QStringLiteral("Ab\rCd") << QStringList{"Ab", "Cd"};
    QTest::newRow("CR LF is one break") << QStringLiteral("Ab\r\nCd") << QStringList{"Ab", "Cd"};
    // Only CR followed by LF joins into one break. In the other order each counts, which leaves an
    // empty line between them.
    QTest::newRow("LF CR is two") << QStringLiteral("Ab\n\rCd") << QStringList{"Ab", "", "Cd"};
    QTest::newRow("empty line kept") << QStringLiteral("Ab\n\nCd") << QStringList{"Ab", "", "Cd"};
    // The final LF opens a fourth, empty line. It draws nothing and is left out of the list,
    // because the last entry must have ink for lineBreaks() to find.
    QTest::newRow("mixed") << QStringLiteral("\r\nAb\rCd\n") << QStringList{"", "Ab", "Cd"};
    QTest::newRow("Chinese") << QStringLiteral("标签\n价格") << QStringList{"标签", "价格"};
}

void TestLabelText::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    const QRect rect(7, 5, 200, 100);
    // On a white ground the fill behind the lines cannot be seen, so plain drawn text is a
    // complete reference.
    QVERIFY(SameImage(DrawnLabel(rect, text), PlainLines(rect.topLeft(), lines)));

    // Independently of the reference: the last line's ink starts exactly
    // one line height (ascent + descent) below where it would as a first line.
    const int lineHeight = TestMetrics().ascent() + TestMetrics().descent();
    const int last = int(lines.size()) - 1;
    // The last line drawn alone shows how far below the top its ink starts. With no ink this is
    // -1, and the check that follows fails.
    const int alone = FirstInkRow(DrawnLabel(rect, lines[last]), 0);
    QVERIFY(alone >= rect.top());
    // The search starts at the last line's own top, so ink of earlier lines is not found first.
    // For "Ab\n\nCd" last is 2, and the ink of Cd must start exactly 2 * lineHeight lower than
    // when drawn alone.
    QCOMPARE(FirstInkRow(DrawnLabel(rect, text), rect.top() + last * lineHeight), alone + last * lineHeight);
}

void TestLabelText::longLineIsCutNotWrapped()
{
    const QString text = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    const QFontMetrics metrics = TestMetrics();
    // The text must be much wider than the 100 pixel rectangle, or the checks below would prove
    // nothing about cutting.
    QVERIFY(metrics.horizontalAdvance(text) > 200);

    const QRect rect(10, 10, 100, 3 * metrics.height());
    const QImage image = DrawnLabel(rect, text);

    // right() is the last column inside, so the area starts one further. It is wider than what
    // remains of the image, and HasInk() trims it.
    QVERIFY(!HasInk(image, QRect(rect.right() + 1, 0, image.width(), image.height()), kWhite));
    // Ink in the last five columns shows that the line runs up to the edge instead of stopping
    // early.
    QVERIFY(HasInk(image, QRect(rect.right() - 4, rect.top(), 5, metrics.height()), kWhite));
    // A wrapped line would leave ink in the two line heights below the first.
    QVERIFY(
        !HasInk(image, QRect(rect.left(), rect.top() + metrics.height(), rect.width(), 2 * metrics.height()), kWhite));
}

void TestLabelText::veryLongLineDrawsAsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction"); // the painter's

    // Four characters 25000 times make 100000, far more than the rectangle can show.
    const QString latin = QStringLiteral("Mg 7").repeated(25000);
    const QString hebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd");
    const Qt::LayoutDirection none = Qt::LayoutDirectionAuto;
    QTest::newRow("Latin") << latin << none;
    QTest::newRow("Chinese") << QString(100000, u'长') << none;
    // The 5000 zero-width characters take no room, so the Latin text after them is still visible.
    // Shortening the line by a count of characters instead of by width would lose it.
    QTest::newRow("zero-width characters before the text") << u'A' + QString(5000, QChar(0x200B)) + latin << none;
    // The Hebrew lies far outside the rectangle and must not move the visible start of the line.
    QTest::newRow("right to left far past the edge") << latin + hebrew << none;
    // With the painter set to left to right, the Hebrew word stands at the left edge, where the
    // rectangle shows it.
    QTest::newRow("right to left at the start, painter left to right") << hebrew + u' ' + latin << Qt::LeftToRight;
    // Shown as M, underlined, then & and the long text. The x marked at the end is out of sight,
    // so the reference need not underline it.
    QTest::newRow("underline markers") << QStringLiteral("&M&&") + latin + QStringLiteral("&x") << none;
    // Each of these characters takes two UTF-16 units, 100000 in all; a cut between the two halves
    // would spoil a character.
    QTest::newRow("surrogate pairs") << QStringLiteral("\U0001F600").repeated(50000) << none;
}

void TestLabelText::veryLongLineDrawsAsWhole()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);

    // Only the start of a line this long can reach the rectangle: what is
    // drawn must be what drawing the whole line would give.
    const QRect rect(7, 5, 200, 70);
    QImage actual = MakeImage(kRed);
    PaintOn(actual, kBlack, [&](QPainter& painter) {
        painter.setLayoutDirection(direction);
        DrawLabelText(painter, rect, text);
    });

    QImage expected = MakeImage(kRed);
    PaintOn(expected, kBlack, [&](QPainter& painter) {
        painter.setLayoutDirection(direction);
        const QFontMetrics metrics(painter.font(), painter.device());
        QString shown = text;
        std::optional<int> underlined;
        if (shown.startsWith(u'&')) {
            // Pairs are parked as \x01 so that removing the single markers does not take them as
            // well: "&M&&Mg" becomes "M&Mg". The marker at the start makes character 0 the
            // underlined one.
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
            underlined = 0;
        }
        // QPainter does not cut text at the rectangle by itself, so the reference sets the clip
        // that DrawLabelText has to apply.
        painter.setClipRect(rect);
        // The fill is as wide as the whole line and one line high; the clip trims it at the right
        // edge.
        painter.fillRect(QRect(rect.left(), rect.top(), metrics.horizontalAdvance(shown), metrics.height()), Qt::white);
        if (!underlined) {
            painter.drawText(QPoint(rect.left(), rect.top() + metrics.ascent()), shown);
            return;
        }
        // An underlined first character, the rest plain.
        QTextLayout layout(shown, painter.font(), painter.device());
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = 1;
        range.format.setFontUnderline(true);
        layout.setFormats({range});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Room for as many columns as there are characters keeps all the text in this one line.
        line.setNumColumns(int(shown.size()));
        // A line's ascent can differ from the font's own, for example when another font supplies
        // glyphs. The offset puts the baseline at metrics.ascent(), where drawText() puts it in
        // the other rows.
        line.setPosition(QPointF(0, metrics.ascent() - line.ascent()));
        layout.endLayout();
        layout.draw(&painter, QPointF(rect.left(), rect.top()));
    });
    // Two untouched red images would be equal as well, so first make sure that something was
    // painted.
    QVERIFY(HasInk(actual, rect, kRed));
    QVERIFY(SameImage(actual, expected));
}

void TestLabelText::clippedToRect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");

    const int height = TestMetrics().height();
    QTest::newRow("long line") << QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMM") << QRect(20, 20, 50, 40);
    // Two and a half line heights, so the lower edge cuts through the third line.
    QTest::newRow("more lines than fit") << QStringLiteral("Wg\nWg\nWg\nWg\nWg\nWg\nWg\nWg\nWg")
                                         << QRect(20, 20, 100, 2 * height + height / 2);
    // Here even the first glyph is wider and taller than the rectangle, and the second line starts
    // below it.
    QTest::newRow("rect narrower than a glyph") << QStringLiteral("W\n价") << QRect(30, 30, 3, 3);
    // Three pixel rows of the second line fit; its underline lies below the edge and must not
    // show.
    QTest::newRow("underlined line cut") << QStringLiteral("&MMMMMMMMMMMMMMMMMMMM\n&Wg\n&Wg\n&Wg\n&Wg\n&Wg")
                                         << QRect(20, 20, 50, height + 3);
}

void TestLabelText::clippedToRect()
{
    QFETCH(QString, text);
    QFETCH(QRect, rect);

    // Red shows the white fill as well as the ink.
    const QImage image = DrawnLabel(rect, text, kRed);
    const std::optional<QPoint> outside = PaintedOutside(image, rect, kRed);
    if (outside)
        qWarning("painted at (%d, %d); actual saved to %s", outside->x(), outside->y(), qPrintable(SaveActual(image)));
    QVERIFY(!outside);
    // Painting nothing would also leave the outside untouched, so some paint inside is required.
    QVERIFY(HasInk(image, rect, kRed));
}

void TestLabelText::keepsCallerClipAndState()
{
    const QRect rect(10, 10, 200, 60);
    // The clip covers columns 0 to 59 and the rectangle starts at 10, so only columns 10 to 59 may
    // be painted.
    const QRect callerClip(0, 0, 60, 120);
    QImage image = MakeImage(kRed);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font = TestFont();
    // Bold font, dashed pen and patterned brush all differ from a new painter's defaults, so
    // resetting the state instead of restoring it would be noticed.
    font.setBold(true);
    painter.setFont(font);
    const QPen pen(QColor(10, 20, 30), 3, Qt::DashLine);
    painter.setPen(pen);
    const QBrush brush(Qt::green, Qt::Dense4Pattern);
    painter.setBrush(brush);
    painter.setClipRect(callerClip);
    // Read back from the painter, so that both sides of the later comparison come in the same
    // form.
    const QRegion clipBefore = painter.clipRegion();

    // The second line has a marked character, so the underlined case must restore the state too.
    DrawLabelText(painter, rect, QStringLiteral("MMMMMMMMMMMMMMM\n&MMMMMMMMMMMMM"));

    QVERIFY(painter.hasClipping());
    QCOMPARE(painter.clipRegion(), clipBefore);
    QCOMPARE(painter.font(), font);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    // Painting has to be finished before the pixels are examined.
    painter.end();

    // The caller's clip held during the call as well as the label's own.
    const std::optional<QPoint> outside = PaintedOutside(image, rect & callerClip, kRed);
    if (outside)
        qWarning("painted at (%d, %d); actual saved to %s", outside->x(), outside->y(), qPrintable(SaveActual(image)));
    QVERIFY(!outside);
    QVERIFY(HasInk(image, rect & callerClip, kRed));
}

void TestLabelText::shownAs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("&& is one &") << QStringLiteral("A&&B") << QStringLiteral("A&B");
    QTest::newRow("trailing & hidden") << QStringLiteral("AB&") << QStringLiteral("AB");
    QTest::newRow("only &&") << QStringLiteral("&&") << QStringLiteral("&");
    // Read from the left, the first two & give one shown &. The third has no character after it to
    // mark and is dropped.
    QTest::newRow("&& then trailing &") << QStringLiteral("x&&&") << QStringLiteral("x&");
    QTest::newRow("tab is one blank") << QStringLiteral("A\tB") << QStringLiteral("A B");
    // Each tab gives one blank, wherever it stands in the line.
    QTest::newRow("tabs not to stops") << QStringLiteral("\t\tB") << QStringLiteral("  B");
}

void TestLabelText::shownAs()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    const QRect rect(5, 5, 200, 100);
    // The reference has no underline, so this also shows that && and a trailing & do not mark
    // anything.
    QVERIFY(SameImage(DrawnLabel(rect, text), PlainLines(rect.topLeft(), {shown})));
}

void TestLabelText::underlineMarksNextCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("underlined"); // index into shown

    QTest::newRow("second") << QStringLiteral("A&B") << QStringLiteral("AB") << 1;
    QTest::newRow("first") << QStringLiteral("&AB") << QStringLiteral("AB") << 0;
    // The first two & are a pair and give the shown &, and the third marks B, which is at index 2
    // of "A&B".
    QTest::newRow("after &&") << QStringLiteral("A&&&B") << QStringLiteral("A&B") << 2;
    QTest::newRow("Chinese") << QStringLiteral("价&格") << QStringLiteral("价格") << 1;
}

void TestLabelText::underlineMarksNextCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, underlined);

    const QRect rect(5, 5, 200, 100);
    const QFontMetrics metrics = TestMetrics();
    const QImage actual = DrawnLabel(rect, text);
    const QImage plain = PlainLines(rect.topLeft(), {shown});

    // Everything but the underline matches the plain text, and the underline
    // lies below the baseline under the marked character only.
    // Glyphs sit at fractional positions; the underline may touch either edge pixel.
    const QImage device = MakeImage(kWhite, QSize(1, 1));
    const QFontMetricsF exact(TestFont(), &device);
    // The width of the text before the marked character gives its left edge, and the width
    // including it the right one. Rounding down and up keeps a partly covered pixel in the range;
    // `to` itself is outside it.
    const int from = qFloor(rect.left() + exact.horizontalAdvance(shown.left(underlined)));
    const int to = qCeil(rect.left() + exact.horizontalAdvance(shown.left(underlined + 1)));
    const int baseline = rect.top() + metrics.ascent();
    int underlinePixels = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // Pixels equal to the plain drawing are of no interest; what remains is what the
            // marker added.
            if (actual.pixel(x, y) == plain.pixel(x, y))
                continue;
            if (x < from || x >= to || y < baseline || y >= rect.top() + metrics.height()) {
                qWarning("unexpected pixel at (%d, %d); actual saved to %s", x, y, qPrintable(SaveActual(actual)));
                QFAIL("differs from the plain text outside the marked character's underline");
            }
            QCOMPARE(actual.pixel(x, y), kBlack);
            // Counts over all rows, so a thicker underline gives more. Since from and to were
            // rounded outwards, a one-pixel line may be narrower than to - from, and the check
            // below grants it one pixel.
            ++underlinePixels;
        }
    }
    // A line under the whole character, not a stray dot.
    QVERIFY2(underlinePixels >= to - from - 1, qPrintable(SaveActual(actual)));
}

void TestLabelText::whiteBehindEachLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // as shown

    QTest::newRow("short second line") << QStringLiteral("WWWWWW\nW") << QStringList{"WWWWWW", "W"};
    QTest::newRow("underlined first line") << QStringLiteral("&WWWWWW\nW") << QStringList{"WWWWWW", "W"};
    QTest::newRow("empty line fills nothing") << QStringLiteral("W\n\nWW") << QStringList{"W", "", "WW"};
    // The two blanks show no ink but belong to the line's advance, so the fill must reach behind
    // them.
    QTest::newRow("trailing blank counts") << QStringLiteral("W  \nW") << QStringList{"W  ", "W"};
    // The second line holds only a marker with nothing to mark, so all three lines have zero width
    // and the whole image stays red.
    QTest::newRow("nothing shown") << QStringLiteral("\n&\n") << QStringList{"", "", ""};
}

void TestLabelText::whiteBehindEachLine()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    const QFontMetrics metrics = TestMetrics();
    const QRect rect(10, 10, 200, 90);
    const QImage image = DrawnLabel(rect, text, kRed);

    // Each line's own extent is white behind black text; the rest stays red.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int line = y >= rect.top() ? (y - rect.top()) / metrics.height() : -1;
            const bool inExtent = line >= 0 && line < lines.size() && x >= rect.left()
                && x < rect.left() + metrics.horizontalAdvance(lines[line]);
            const QRgb pixel = image.pixel(x, y);
            // Inside an extent only pure white or black may appear, as there is no antialiasing.
            // Outside it any change fails, so ink running past its fill is caught too.
            const bool ok = inExtent ? (pixel == kWhite || pixel == kBlack) : pixel == kRed;
            if (!ok) {
                qWarning("pixel (%d, %d) is %08x; actual saved to %s", x, y, pixel, qPrintable(SaveActual(image)));
                QFAIL("white fill does not match the lines' extents");
            }
        }
    }
}

void TestLabelText::laidOutFillWidth_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("line"); // as written in the label text
    // These lines can make a layout's width differ from a plain sum of glyph widths: blanks at
    // either end, letters that may join into ligatures, combining accents, right-to-left text,
    // glyphs from another font, markers and a control character.
    const QStringList lines = {
        QStringLiteral("物料号 MAT-0000001 价格 2.90元"),
        QStringLiteral("blanks after   "),
        QStringLiteral("   blanks before"),
        QStringLiteral("office fifty"),
        QStringLiteral("e\u0301t\u00e9 \u05d0\u05d1 12"),
        QStringLiteral("\U0001F600 from another font"),
        QStringLiteral("&Price && 1&2"),
        QStringLiteral("before\u009cafter"),
    };
    // Every face is paired with every line, 2 * 8 = 16 rows, each named after both.
    for (const QString& face : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")})
        for (const QString& line : lines)
            QTest::addRow("%s: %s", qPrintable(face), qPrintable(line)) << face << line;
}

// A line the PDF text map lays out gets its white fill from the layout
// rather than from the metrics: the two must agree, or the fill would
// leave part of the line's ground uncovered, or cover its neighbour's.
void TestLabelText::laidOutFillWidth()
{
    QFETCH(QString, face);
    QFETCH(QString, line);
    // For a missing face Qt would substitute another, and the row would test the wrong font. The
    // skip covers this row only.
    if (!QFontDatabase::families().contains(face))
        QSKIP(qPrintable(face + QStringLiteral(" is not installed")));
    // Turns the line as written into the one displayed; both widths below are taken from this same
    // result.
    const std::optional<LabelLines::DisplayLine> shown = LabelLines::Shown(line);
    QVERIFY(shown);
    // 96 dpi as on screen, 300 dpi as a PDF's.
    for (const int dotsPerMetre : {3780, 11811}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        QPainter painter(&image);
        QFont font(face);
        // 3780 / 236 gives 16 px and 11811 / 236 gives 50 px, so the letters are a sixth of an
        // inch high at both resolutions.
        font.setPixelSize(dotsPerMetre / 236);
        painter.setFont(font);
        const QFontMetrics metrics(painter.font(), painter.device());
        const int measured = LabelLines::FillWidth(metrics, *shown);
        // Rules out that the two widths agree only because both are zero.
        QVERIFY(measured > 0);
        // The width taken from the finished layout must equal the one from the metrics to the
        // pixel.
        QCOMPARE(LabelLines::FillWidth(metrics, *shown, *LabelLines::LayOut(painter, metrics, *shown)), measured);
    }
}

void TestLabelText::penColour_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QStringLiteral("AB 价格");
    QTest::newRow("underlined") << QStringLiteral("A&B 价&格");
}

void TestLabelText::penColour()
{
    QFETCH(QString, text);

    const QRect rect(5, 5, 200, 100);
    const QImage image = DrawnLabel(rect, text, kWhite, kBlue);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Background and fill are both white here, so whatever differs is ink, underlines
            // included, and must have exactly the pen's colour.
            if (image.pixel(x, y) == kWhite)
                continue;
            QVERIFY2(image.pixel(x, y) == kBlue, qPrintable(SaveActual(image)));
            ++ink;
        }
    }
    QVERIFY(ink > 0);
}

void TestLabelText::repeatedTextDrawsAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction"); // the painter's
    QTest::addColumn<bool>("fontLines");                // a font underlined and struck out

    // Texts no other test draws, so the first draw here is a fresh one.
    const Qt::LayoutDirection none = Qt::LayoutDirectionAuto;
    QTest::newRow("plain") << QStringLiteral("Repeated 12") << none << false;
    QTest::newRow("Chinese and Latin") << QStringLiteral("重复 9.90元") << none << false;
    QTest::newRow("lines") << QStringLiteral("Rp\r\nCd\n\nEf") << none << false;
    QTest::newRow("underline markers") << QStringLiteral("R&p\n重&复") << none << false;
    QTest::newRow("tab and trailing blanks") << QStringLiteral("R\tp  ") << none << false;
    // U+2028 is a separator that Qt may treat as a break, though lineBreaks_data() lists only CR
    // and LF.
    QTest::newRow("line separator") << QStringLiteral("R\u2028p") << none << false;
    QTest::newRow("more lines than fit") << QStringLiteral("R1\nR2\nR3\nR4\nR5\nR6\nR7\nR8") << none << false;
    QTest::newRow("right to left") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd Rp") << none << false;
    // The last letter differs from the row before, so this text has not been drawn yet under the
    // other direction.
    QTest::newRow("right to left, painter left to right")
        << QStringLiteral("\u05e9\u05dc\u05d5\u05dd Rq") << Qt::LeftToRight << false;
    // The font's own underline and strike-out are drawn along the line, so a repeated draw has to
    // give them again as well.
    QTest::newRow("font lines, right to left, painter left to right")
        << QStringLiteral("\u05e9\u05dc\u05d5\u05dd Rs\nRt") << Qt::LeftToRight << true;
}

void TestLabelText::repeatedTextDrawsAlike()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, fontLines);

    // A title is drawn on every label; from its second draw on it comes
    // from the kept layout, which must give the same pixels (and fill).
    const QRect rect(7, 5, 200, 70);
    // Each call makes its own image and painter, so only what DrawLabelText itself keeps can carry
    // over to the next draw.
    const auto draw = [&] {
        QImage image = MakeImage(kRed);
        PaintOn(image, kBlack, [&](QPainter& painter) {
            // Starts from the font PaintOn() has set and changes just the two line attributes.
            QFont font = painter.font();
            font.setUnderline(fontLines);
            font.setStrikeOut(fontLines);
            painter.setFont(font);
            painter.setLayoutDirection(direction);
            DrawLabelText(painter, rect, text);
        });
        return image;
    };
    const QImage first = draw();
    // Without this, draws that all painted nothing would pass as alike.
    QVERIFY(HasInk(first, rect, kRed));
    for (int again = 0; again < 3; ++again)
        QVERIFY(SameImage(draw(), first));
}

void TestLabelText::keptLayoutNotReusedElsewhere_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("dotsPerMetre");

    QTest::newRow("another font") << true << 3780;
    // 7559 dots per metre is about 192 dpi, at which 12 pt is 32 px instead of 16.
    QTest::newRow("another resolution") << false << 7559;
}

void TestLabelText::keptLayoutNotReusedElsewhere()
{
    QFETCH(bool, bold);
    QFETCH(int, dotsPerMetre);

    // A point size, so the resolution changes the pixel size.
    QFont font = TestFont();
    font.setPointSize(12);
    const QString text = QStringLiteral("Kept 价格");
    const QRect rect(5, 5, 230, 100);
    // With `reference` set the text comes from drawText() and never passes through a kept layout.
    // Its ascent is measured on the target image, so the baseline follows that image's resolution.
    const auto draw = [&](QImage& image, const QFont& with, bool reference) {
        PaintOn(image, kBlack, [&](QPainter& painter) {
            painter.setFont(with);
            if (reference)
                painter.drawText(QPoint(rect.left(), rect.top() + QFontMetrics(with, &image).ascent()), text);
            else
                DrawLabelText(painter, rect, text);
        });
    };
    // Draws the text three times with the first font at 96 dpi, so a layout for it can be kept by
    // the time the font or resolution changes. The images themselves are not used.
    for (int i = 0; i < 3; ++i) {
        QImage image = MakeImage(kWhite);
        draw(image, font, false);
    }

    // In the resolution row this is false and leaves the font as it was, so each row changes one
    // thing only.
    font.setBold(bold);
    QImage actual = MakeImage(kWhite);
    actual.setDotsPerMeterX(dotsPerMetre);
    actual.setDotsPerMeterY(dotsPerMetre);
    // Copied after the resolution is set, so both images have the same one; painting on one does
    // not alter the other.
    QImage expected = actual;
    draw(actual, font, false);
    draw(expected, font, true);
    // A layout kept from the earlier draws would show here as thin letters in the bold row or as
    // letters of half the size at 192 dpi.
    QVERIFY(SameImage(actual, expected));
}

QTEST_MAIN(TestLabelText)
#include "tst_labeltext.moc"
