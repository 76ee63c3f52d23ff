/*
 * Paints imported labels into images through CSheetPainter and compares single pixels, or the
 * bounds of the ink, with positions worked out from the layout. A test fills m_settings, and
 * Import saves them to the profile and loads numbered labels into m_doc; the painter then gets its
 * layout from SheetLayout::FromProfile(). Settings changed after Import therefore need another
 * SaveLayoutSettings before painting. Solid-colour logos serve as markers, since a slot's logo has
 * exact edges where glyphs do not.
 */
#include "labels/EtikorDoc.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"

#include "InkBounds.h"
#include "TempProfile.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

// Paints real sheets into 96-dpi (3780 dots per metre) and 600-dpi images
// and checks pixels just inside and just outside what the geometry says.
class TestSheetPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void slotsOnScreen_data();
    void slotsOnScreen();
    void printedSheet();
    void plannedSheet_data();
    void plannedSheet();
    void screenIgnoresPlan();
    void scrolledScreen();
    void negativeOffset();
    void nothingToPaint_data();
    void nothingToPaint();
    void alphaLogoBlends();
    void missingLogoStillDrawsText();
    void textCoversLogoWithWhite();
    void fontKeepsProportionsAt600Dpi();
    void textInStoredColour();
    void changedLogoShowsAtNextPaint();

private:
    void Import(int labels);
    QString WriteLogo(const QColor& color, bool alpha);
    static QImage Canvas(int width, int height, int dpi = 96);
    // The document as the view paints it, scrolled to scrollY, on a white 96-dpi canvas.
    QImage PaintScreen(int width, int height, qint64 scrollY);
    static void Check(const QImage& image, int x, int y, QRgb expected);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CEtikorDoc> m_doc;
    LayoutSettings m_settings;
};

// Runs before each data row, so settings, document and files start afresh; a test changes only the
// fields it is about.
void TestSheetPainter::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_doc = std::make_unique<CEtikorDoc>();
    m_settings = LayoutSettings{};
    // In a Windows LOGFONT a negative height means the height of the characters, without the
    // internal leading.
    m_settings.m_logfont.lfHeight = -14;
    m_settings.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
}

void TestSheetPainter::cleanup()
{
    // Reverse of the order in init: the document goes before the directory its label file lies in,
    // and the profile goes last.
    m_doc.reset();
    m_dir.reset();
    m_profile.reset();
}

// Writes one label a line, L0, L1 and so on, and imports the file. The settings are saved first,
// so fields set before the call are in the profile when the import and the later painting run.
void TestSheetPainter::Import(int labels)
{
    QByteArray bytes;
    for (int i = 0; i < labels; ++i)
        bytes += "L" + QByteArray::number(i) + "\n";
    const QString path = m_dir->filePath(QStringLiteral("labels.etk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    SaveLayoutSettings(m_settings);
    QVERIFY(m_doc->ImportLabelFile(path).ok());
}

QString TestSheetPainter::WriteLogo(const QColor& color, bool alpha)
{
    // One flat colour, so scaling 8 x 8 up to the logo's rectangle leaves its inner pixels that
    // same colour.
    QImage logo(8, 8, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    logo.fill(color);
    const QString path = m_dir->filePath(alpha ? QStringLiteral("alpha.png") : QStringLiteral("logo.png"));
    // QVERIFY cannot be used here: on failure it returns without a value, and this function
    // returns a string.
    if (!logo.save(path))
        qFatal("cannot write the logo fixture");
    return path;
}

QImage TestSheetPainter::Canvas(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage stores dots per metre, and Qt rounds them back to whole dpi: 600 / 0.0254 gives
    // 23622, which reads as 600 again. PaintSheet is passed no resolution, so the image's own is
    // what sets the scale.
    const int dotsPerMetre = dpi == 96 ? 3780 : qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

QImage TestSheetPainter::PaintScreen(int width, int height, qint64 scrollY)
{
    QImage image = Canvas(width, height);
    {
        // The inner block ends the painter before the image is returned; the tests that paint for
        // themselves do the same before reading pixels.
        QPainter painter(&image);
        CSheetPainter(*m_doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, scrollY, image.height());
    }
    return image;
}

// Compares one pixel and, on a mismatch, saves the image under the test function's name, so a
// later mismatch in the same function overwrites it. QFAIL returns from this helper only: the
// test's remaining checks still run.
void TestSheetPainter::Check(const QImage& image, int x, int y, QRgb expected)
{
    // Setting the top byte on both sides leaves alpha out of the comparison.
    const QRgb actual = image.pixel(x, y) | 0xFF000000u;
    if (actual != (expected | 0xFF000000u)) {
        const QString path = QDir::temp().filePath(QStringLiteral("etikor-%1.png").arg(QTest::currentTestFunction()));
        image.save(path);
        QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4; image saved as %5")
                             .arg(x)
                             .arg(y)
                             .arg(actual, 8, 16)
                             .arg(expected | 0xFF000000u, 8, 16)
                             .arg(path)));
    }
}

void TestSheetPainter::slotsOnScreen_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("logo");

    // Slot (298 k, 812 s + 97 j); the logo {1,1,20,20} mm lies at +3,+3, 75 x 75.
    QTest::newRow("sheet 0, first slot: top-left inside") << 3 << 3 << true;
    // The logo covers 3 to 3 + 75 - 1 = 77, so 77 is its last pixel and 78, two rows down, the
    // first one outside.
    QTest::newRow("sheet 0, first slot: bottom-right inside") << 77 << 77 << true;
    QTest::newRow("left of it") << 2 << 3 << false;
    QTest::newRow("above it") << 3 << 2 << false;
    QTest::newRow("right of it") << 78 << 3 << false;
    QTest::newRow("below it") << 3 << 78 << false;
    QTest::newRow("column 1") << 301 << 100 << true;
    QTest::newRow("row 7, column 1") << 301 << 97 * 7 + 3 << true;
    // A sheet holds 2 x 8 = 16 labels, so label 16, counted from 0, opens sheet 1 at 812 + 3 =
    // 815.
    QTest::newRow("sheet 1, label 16") << 3 << 815 << true;
    QTest::newRow("sheet 1, label 17") << 301 << 815 << true;
    QTest::newRow("sheet 1, no label 18") << 3 << 815 + 97 << false;
}

void TestSheetPainter::slotsOnScreen()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, logo);
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    // 16 labels fill sheet 0 and two fill the first row of sheet 1, which leaves its second row
    // empty for the last data row.
    Import(18);

    // Two columns wide and two sheets high: 2 * 812 = 1624.
    QImage image = PaintScreen(593, 1624, 0);
    Check(image, x, y, logo ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
}

void TestSheetPainter::printedSheet()
{
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    // 34 = 2 * 16 + 2: two full sheets and the first row of a third.
    Import(34);

    QImage image = Canvas(593, 812);
    {
        QPainter painter(&image);
        // The sheet index counts from 0, and the chosen sheet is drawn at the top of the image,
        // not 2 * 812 pixels down as on screen.
        CSheetPainter(*m_doc, SheetLayout::FromProfile()).PaintSheet(painter, 2); // labels 32 and 33 only
    }
    Check(image, 3, 3, qRgb(255, 0, 0));
    Check(image, 301, 3, qRgb(255, 0, 0));
    Check(image, 3, 100, qRgb(255, 255, 255));
}

// Which of a printed sheet's 16 cells (2 x 8, reading order) carry a label
// under a plan, read from the logo's colour at each cell's corner.
void TestSheetPainter::plannedSheet_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("labels");
    QTest::addColumn<qint64>("sheet");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<qint64>("sheets");

    // start counts cells from 1. The cells in use are start - 1 skipped ones plus labels times
    // copies, and the sheets are that over 16, rounded up. The LL suffix matters: QTest wants each
    // value to have its column's exact type, here qint64.
    QTest::newRow("plain, 3 labels") << 1LL << 1 << 3 << 0LL << "1110000000000000" << 1LL;
    QTest::newRow("start 5") << 5LL << 1 << 3 << 0LL << "0000111000000000" << 1LL;
    QTest::newRow("start at the last cell") << 16LL << 1 << 3 << 0LL << "0000000000000001" << 2LL;
    // Cells are skipped on the first sheet only: 15 skipped and one label fill it, and the other
    // two labels begin at the next sheet's first cell.
    QTest::newRow("start at the last cell, sheet 2") << 16LL << 1 << 3 << 1LL << "1100000000000000" << 2LL;
    QTest::newRow("2 copies") << 1LL << 2 << 3 << 0LL << "1111110000000000" << 1LL;
    QTest::newRow("20 copies, sheet 1") << 1LL << 20 << 1 << 0LL << "1111111111111111" << 2LL;
    QTest::newRow("20 copies, sheet 2") << 1LL << 20 << 1 << 1LL << "1111000000000000" << 2LL;
    // 14 skipped + 2 * 3 = 20 cells: 16 on the first sheet, 4 on the second.
    QTest::newRow("start 15, 3 copies, sheet 2") << 15LL << 3 << 2 << 1LL << "1111000000000000" << 2LL;
}

void TestSheetPainter::plannedSheet()
{
    QFETCH(qint64, start);
    QFETCH(int, copies);
    QFETCH(int, labels);
    QFETCH(qint64, sheet);
    QFETCH(QString, cells);
    QFETCH(qint64, sheets);
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    Import(labels);

    const SheetPlan plan{start, copies};
    QCOMPARE(SheetCount(*m_doc, plan), sheets);
    QImage image = Canvas(593, 812);
    {
        QPainter painter(&image);
        CSheetPainter(*m_doc, SheetLayout::FromProfile(), plan).PaintSheet(painter, sheet);
    }
    QString found;
    // Reading order: the column is cell % 2 and the row cell / 2. Cell 13 is column 1, row 6,
    // probed at (301, 585).
    for (int cell = 0; cell < 16; ++cell)
        found += (image.pixel(3 + 298 * (cell % 2), 3 + 97 * (cell / 2)) & 0xFFFFFF) == 0xFF0000 ? u'1' : u'0';
    QCOMPARE(found, cells);
}

void TestSheetPainter::screenIgnoresPlan()
{
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    Import(2);
    QImage image = Canvas(593, 812);
    {
        QPainter painter(&image);
        // In print this plan would leave the first four cells empty and fill six. On screen the
        // two labels must sit in the first two cells, once each.
        CSheetPainter(*m_doc, SheetLayout::FromProfile(), SheetPlan{5, 3}).PaintScreen(painter, 0, 0, image.height());
    }
    Check(image, 3, 3, qRgb(255, 0, 0));
    Check(image, 301, 3, qRgb(255, 0, 0));
    Check(image, 3, 100, qRgb(255, 255, 255));
}

void TestSheetPainter::scrolledScreen()
{
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    // 40 labels reach into sheet 2, so the window shows the end of one sheet and the start of the
    // next.
    Import(40);

    // Scrolled to 1000: sheet 1 starts at -188, its row 2 at 812 + 194 - 1000 = 6.
    QImage image = PaintScreen(593, 700, 1000);
    Check(image, 3, 9, qRgb(255, 0, 0));
    Check(image, 3, 8, qRgb(255, 255, 255));
    // Row 7 starts at 812 + 7 * 97 - 1000 = 491, and its logo 3 pixels lower, at 494 = 9 + 97 * 5.
    Check(image, 3, 9 + 97 * 5, qRgb(255, 0, 0)); // sheet 1, row 7: label 31
    // Sheet 2 starts at 1624 - 1000 = 624.
    Check(image, 3, 626, qRgb(255, 255, 255));
    Check(image, 3, 627, qRgb(255, 0, 0)); // label 32
}

void TestSheetPainter::negativeOffset()
{
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    m_settings.m_nOffx = -0.45f; // -1.7 px, truncated to -1
    Import(1);

    QImage image = PaintScreen(100, 100, 0);
    Check(image, 2, 3, qRgb(255, 0, 0)); // trunc(-1 + 3.78) = 2
    // Tells cutting toward zero from rounding down: an offset of -2 would put the logo at trunc(-2
    // + 3.78) = 1 and turn this pixel red.
    Check(image, 1, 3, qRgb(255, 255, 255));
}

void TestSheetPainter::nothingToPaint_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<float>("labelWidth");
    QTest::addColumn<float>("sheetHeight");
    QTest::newRow("no labels") << 0 << 77.f << 215.f;
    // A label 400 mm wide does not fit across the sheet, so there is no column to place it in.
    QTest::newRow("no columns") << 5 << 400.f << 215.f;
    // 0.1 mm is 0.38 pixels at 96 dpi, cut to 0. NaN converts to 0 as well, so both rows give a
    // sheet no pixels high, which must not be divided by.
    QTest::newRow("sheet height under a pixel") << 5 << 77.f << 0.1f;
    QTest::newRow("sheet height NaN") << 5 << 77.f << std::numeric_limits<float>::quiet_NaN();
}

void TestSheetPainter::nothingToPaint()
{
    QFETCH(int, labels);
    QFETCH(float, labelWidth);
    QFETCH(float, sheetHeight);
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    m_settings.m_titleRect = LabelRect{2, 1, 40, 6};
    m_settings.m_idCx = labelWidth;
    if (labels)
        Import(labels);
    // Set after Import, which therefore saves the default height; the save below puts this one
    // into the profile. With no labels Import is skipped, and that save is the only one.
    m_settings.m_pageCy = sheetHeight;
    SaveLayoutSettings(m_settings);

    QImage image = PaintScreen(300, 300, 0);
    QImage white = Canvas(300, 300);
    // QImage compares pixel by pixel, so a single stray dot fails the test.
    QCOMPARE(image, white);
}

void TestSheetPainter::alphaLogoBlends()
{
    m_settings.m_strIDImg = WriteLogo(QColor(255, 0, 0, 128), true);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    Import(1);

    QImage image = Canvas(100, 100);
    // A blue ground instead of Canvas's white shows what the logo is blended with.
    image.fill(qRgb(0, 0, 255));
    {
        QPainter painter(&image);
        CSheetPainter(*m_doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, 0, image.height());
    }
    const QRgb blended = image.pixel(10, 10);
    // Alpha 128 of 255 gives red 128 and leaves blue 127; the range allows for rounding while
    // scaling and blending.
    QVERIFY2(qRed(blended) >= 126 && qRed(blended) <= 129 && qBlue(blended) >= 126 && qBlue(blended) <= 129,
             qPrintable(QString::number(blended, 16)));
    // Just left of the logo the ground is still blue: painting does not fill the sheet with white
    // first.
    Check(image, 2, 10, qRgb(0, 0, 255));
}

void TestSheetPainter::missingLogoStillDrawsText()
{
    m_settings.m_strIDImg = m_dir->filePath(QStringLiteral("no-such-logo.png"));
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    m_settings.m_titleRect = LabelRect{2, 1, 40, 6};
    Import(1);

    QImage image = PaintScreen(300, 120, 0);
    // The title's rectangle {2,1,40,6} in pixels. It ends at row 24, so the check below starts at
    // row 25.
    QVERIFY(!InkBounds(image, QRect(QPoint(7, 3), QPoint(157, 24))).isEmpty()); // the title
    QVERIFY(InkBounds(image, QRect(0, 25, 300, 95)).isEmpty());                 // nothing else
}

void TestSheetPainter::textCoversLogoWithWhite()
{
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    // 151 x 75 pixels from the slot's corner, so the logo lies under the title, whose text starts
    // at x = 7.
    m_settings.m_imageRect = LabelRect{0, 0, 40, 20};
    m_settings.m_titleRect = LabelRect{2, 1, 40, 6};
    m_settings.m_strIDTitle = QStringLiteral("ii");
    Import(1);

    QImage image = PaintScreen(300, 120, 0);
    // Inside the title's line, between or beside the glyphs: white, not red.
    const QRect ink = InkBounds(image, QRect(QPoint(7, 3), QPoint(157, 24)));
    QVERIFY(!ink.isEmpty());
    // The left edge of the text's own background, at the height of its ink: it would be red if the
    // text were drawn without a ground or before the logo.
    Check(image, 7, ink.center().y(), qRgb(255, 255, 255));
    // Right of the short title's extent the logo shows.
    Check(image, 150, 10, qRgb(255, 0, 0));
}

// The same font setting must give the same size on paper: the glyph should grow by 600 / 96 =
// 6.25. The 15 percent either way allows for whole-pixel ink bounds, where one pixel on a glyph
// about 14 high is already 7 percent.
void TestSheetPainter::fontKeepsProportionsAt600Dpi()
{
    m_settings.m_titleRect = LabelRect{2, 1, 60, 20};
    m_settings.m_strIDTitle = QStringLiteral("张");
    Import(1);

    QImage screen = Canvas(400, 200, 96);
    QImage printer = Canvas(2400, 1200, 600);
    for (QImage* image : {&screen, &printer}) {
        QPainter painter(image);
        CSheetPainter(*m_doc, SheetLayout::FromProfile()).PaintSheet(painter, 0);
    }
    const QRect small = InkBounds(screen, screen.rect());
    const QRect large = InkBounds(printer, printer.rect());
    QVERIFY(!small.isEmpty() && !large.isEmpty());
    const double ratio = double(large.height()) / small.height();
    QVERIFY2(ratio > 600.0 / 96 * 0.85 && ratio < 600.0 / 96 * 1.15, qPrintable(QString::number(ratio)));
}

void TestSheetPainter::textInStoredColour()
{
    m_settings.m_titleRect = LabelRect{2, 1, 40, 6};
    m_settings.m_fontColor = 0x00FF0000; // COLORREF: blue in the third byte
    Import(1);

    QImage image = PaintScreen(300, 120, 0);
    int blue = 0;
    int other = 0;
    for (int y = 3; y < 25; ++y) {
        for (int x = 7; x < 158; ++x) {
            const QRgb p = image.pixel(x, y);
            // Blue text smoothed against white keeps its blue channel at 255, so edge pixels count
            // as neither. Ink in black, or in red if the colour's bytes were read the other way
            // round, has a low blue channel and counts as other.
            if (p == qRgb(0, 0, 255))
                ++blue;
            else if (p != qRgb(255, 255, 255) && qBlue(p) < 200)
                ++other; // dark ink that is not the stored colour
        }
    }
    QVERIFY2(blue > 0 && other == 0, qPrintable(QStringLiteral("%1 blue, %2 other").arg(blue).arg(other)));
}

// The same document is painted before and after the file changes while the path stays the same, so
// a logo kept by path alone would still show red.
void TestSheetPainter::changedLogoShowsAtNextPaint()
{
    m_settings.m_strIDImg = WriteLogo(Qt::red, false);
    m_settings.m_imageRect = LabelRect{1, 1, 20, 20};
    Import(1);

    QImage image = PaintScreen(100, 100, 0);
    Check(image, 10, 10, qRgb(255, 0, 0));

    // Saved over by an editor: a new file renamed into place.
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The name ends in .png because QImage::save picks the format from the suffix.
    const QString next = m_settings.m_strIDImg + QStringLiteral(".new.png");
    QVERIFY(green.save(next));
    // QFile::rename does not overwrite an existing file, so the old logo is removed first.
    QVERIFY(QFile::remove(m_settings.m_strIDImg));
    QVERIFY(QFile::rename(next, m_settings.m_strIDImg));
    {
        QPainter painter(&image);
        CSheetPainter(*m_doc, SheetLayout::FromProfile()).PaintScreen(painter, 0, 0, image.height());
    }
    Check(image, 10, 10, qRgb(0, 255, 0));
}

// Drawing text needs Qt's fonts and so a GUI application, which this macro sets up; the geometry
// tests do without one.
QTEST_MAIN(TestSheetPainter)
#include "settings/SheetLayout.h"
#include "tst_sheetpainter.moc"
