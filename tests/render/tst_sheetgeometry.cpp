/*
 * Checks the arithmetic that turns a layout in millimetres into whole device pixels, without
 * painting anything. A resolution becomes a SheetScale; with it the stored layout becomes
 * SheetMetrics, and a LabelRect plus its slot's origin becomes a pixel rectangle, or none if the
 * element cannot be shown. The choice of sheets for a scrolled window and the scroll extents are
 * checked beside them. The pixel sizes found here for 96 dpi (sheet 812, slot pitch 298 by 97) are
 * the ones the sheet painter's tests count with.
 */
#include "render/SheetGeometry.h"
#include "settings/LayoutSettings.h"

#include "TempProfile.h"

#include <QtTest>

#include <limits>
#include <memory>

// QTest keeps column values through Qt's metatype system, so LabelRect is declared to it before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(LabelRect)

class TestSheetGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init and cleanup around each data row too, so no two rows share a profile.
    void init() { m_profile = std::make_unique<CTempProfile>(); }
    void cleanup() { m_profile.reset(); }

    void defaultsAt96Dpi();
    void mmToPixels_data();
    void mmToPixels();
    void screenSheets_data();
    void screenSheets();
    void labelRects_data();
    void labelRects();
    void hiddenElements_data();
    void hiddenElements();
    void scrollExtent();

private:
    std::unique_ptr<CTempProfile> m_profile;
};

void TestSheetGeometry::defaultsAt96Dpi()
{
    const SheetScale scale = SheetScale::ForDpi(96, 96);
    QCOMPARE(scale.mmPerPixelX, 25.4f / 96.0f);
    QCOMPARE(scale.mmPerPixelY, 25.4f / 96.0f);

    const SheetMetrics m = SheetMetrics::FromLayout(LoadLayoutSettings(), scale);
    QCOMPARE(m.xOffset, 0);
    QCOMPARE(m.yOffset, 0);
    QCOMPARE(m.gapX, 7);
    QCOMPARE(m.labelWidth, 291);
    // The pitch is the sum of the lengths already cut to whole pixels: 7 + 291 = 298 here, 3 + 94
    // = 97 for the rows.
    QCOMPARE(m.ColumnPitch(), 298);
    QCOMPARE(m.gapY, 3);
    QCOMPARE(m.labelHeight, 94);
    QCOMPARE(m.RowPitch(), 97);
    QCOMPARE(m.sheetHeight, 812);
    QCOMPARE(ScrollExtentWidth(157, scale), 593);
}

void TestSheetGeometry::mmToPixels_data()
{
    QTest::addColumn<float>("mm");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");

    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("gap 2 mm at 96 dpi") << 2.0f << 96 << 7;
    QTest::newRow("25 mm at 96 dpi") << 25.0f << 96 << 94;
    QTest::newRow("negative offset truncates toward zero") << -0.45f << 96 << -1; // -1.7 px
    // 77 / 25.4 * 600 = 1818.9: cut, not rounded up.
    QTest::newRow("77 mm at 600 dpi") << 77.0f << 600 << 1818;
    // Converting NaN or an out-of-range float to int is undefined in C++, so these results have to
    // be chosen before the cast: 0 for NaN, the int limits for the infinities.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 96 << 0;
    QTest::newRow("infinite") << inf << 96 << std::numeric_limits<int>::max();
    QTest::newRow("minus infinite") << -inf << 96 << std::numeric_limits<int>::min();
}

void TestSheetGeometry::mmToPixels()
{
    QFETCH(float, mm);
    QFETCH(int, dpi);
    QTEST(MmToPixels(mm, SheetScale::ForDpi(dpi, dpi).mmPerPixelX), "pixels");
}

void TestSheetGeometry::screenSheets_data()
{
    QTest::addColumn<qint64>("scrollY");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("count");

    // The counts are the window height over 812, rounded up, plus one for a sheet cut by the
    // window's top edge: 600 gives 2, 812 gives 2, 2000 gives 4.
    QTest::newRow("top, 600 high") << qint64(0) << 600 << qint64(0) << qint64(2);
    QTest::newRow("scrolled 1000") << qint64(1000) << 600 << qint64(1) << qint64(2);
    QTest::newRow("exactly one sheet down") << qint64(812) << 812 << qint64(1) << qint64(2);
    QTest::newRow("window taller than two sheets") << qint64(100) << 2000 << qint64(0) << qint64(4);
    // 812 * 5000000 is about 4.06 billion, more than a 32-bit int holds.
    QTest::newRow("millions of sheets down") << qint64(812) * 5000000 << 600 << qint64(5000000) << qint64(2);
}

void TestSheetGeometry::screenSheets()
{
    QFETCH(qint64, scrollY);
    QFETCH(int, clientHeight);
    const SheetRange range = ChooseScreenSheets(scrollY, clientHeight, 812);
    QTEST(qint64(range.first), "first");
    QTEST(qint64(range.count), "count");
}

void TestSheetGeometry::labelRects_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<LabelRect>("rect");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QRect>("expected");

    // Text rectangles as left, top, right, bottom: right and bottom exclusive.
    QTest::newRow("title {2,1,40,6} at (0,0)")
        << 0 << 0 << LabelRect{2, 1, 40, 6} << true << QRect(QPoint(7, 3), QPoint(157, 24));
    QTest::newRow("image {1,1,20,20} at (298,97)")
        << 298 << 97 << LabelRect{1, 1, 20, 20} << false << QRect(301, 100, 75, 75);
    // Position and size are cut separately: 298 + 9.45 gives left 307, 264.57 gives width 264, so
    // the right edge is 571 and QRect's inclusive corner 570.
    QTest::newRow("content {2.5,10,70,12} at (298,97)")
        << 298 << 97 << LabelRect{2.5, 10, 70, 12} << true << QRect(QPoint(307, 134), QPoint(570, 178));
    // The sum with the slot's origin is cut, not the offset alone: 100 - 7.56 = 92.44 gives 92,
    // where cutting -7.56 first would give 93.
    QTest::newRow("negative position inside the slot")
        << 100 << 100 << LabelRect{-2, -1, 10, 10} << false << QRect(92, 96, 37, 37);
}

void TestSheetGeometry::labelRects()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(LabelRect, rect);
    QFETCH(bool, text);
    const SheetScale scale = SheetScale::ForDpi(96, 96);
    const std::optional<QRect> actual = text ? LabelTextRect(x, y, rect, scale) : LabelImageRect(x, y, rect, scale);
    QVERIFY(actual.has_value());
    QTEST(*actual, "expected");
}

// Each row must yield no rectangle for text and for images alike; 1e300 is a finite double, so a
// test for NaN and infinity alone would let it through.
void TestSheetGeometry::hiddenElements_data()
{
    QTest::addColumn<LabelRect>("rect");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("width 0") << LabelRect{2, 1, 0, 6};
    QTest::newRow("negative width") << LabelRect{2, 1, -5, 6};
    QTest::newRow("NaN width") << LabelRect{2, 1, nan, 6};
    QTest::newRow("NaN position") << LabelRect{nan, 1, 5, 6};
    QTest::newRow("absurd position") << LabelRect{1e300, 1, 5, 6};
    QTest::newRow("absurd size") << LabelRect{1, 1, 1e30, 6};
}

void TestSheetGeometry::hiddenElements()
{
    QFETCH(LabelRect, rect);
    const SheetScale scale = SheetScale::ForDpi(96, 96);
    QVERIFY(!LabelTextRect(10, 10, rect, scale).has_value());
    QVERIFY(!LabelImageRect(10, 10, rect, scale).has_value());
}

void TestSheetGeometry::scrollExtent()
{
    const SheetScale scale = SheetScale::ForDpi(96, 96);
    // The float product may exceed the sheets' whole pixels by less than one a sheet.
    const qint64 three = ScrollExtentHeight(3, 215, scale);
    QVERIFY(three >= 3 * 812 && three < 3 * 812 + 3);
    QCOMPARE(ScrollExtentHeight(0, 215, scale), 0);
    // Millions of sheets neither wrap nor go negative.
    const qint64 many = ScrollExtentHeight(5000000, 215, scale);
    // Both bounds lie above the largest 32-bit int, 2147483647, so a clamped result fails as well
    // as a wrapped one.
    QVERIFY2(many > qint64(812) * 4999000 && many < qint64(813) * 5000000, qPrintable(QString::number(many)));
    // A negative or NaN height gives an empty extent, not a negative one.
    QCOMPARE(ScrollExtentHeight(10, -215, scale), 0);
    QCOMPARE(ScrollExtentHeight(10, std::numeric_limits<float>::quiet_NaN(), scale), 0);
}

QTEST_GUILESS_MAIN(TestSheetGeometry)
#include "settings/SheetLayout.h"
#include "tst_sheetgeometry.moc"
