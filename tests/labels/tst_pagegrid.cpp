/*
 * Checks the arithmetic that turns label, gap, offset and paper sizes into columns, rows and slots
 * per sheet, and a label count into a number of sheets. QTest runs a _data function first, then
 * the test of the same name once per row, which fetches its values by column name. Size rows start
 * from one shared set of settings and replace five of them. Many rows sit right beside a boundary,
 * so a change in rounding, float width or overflow handling fails one of them.
 */
#include "labels/PageGrid.h"

#include <QtTest>

#include <limits>

class TestPageGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grid_data();
    void grid();
    void pageCount_data();
    void pageCount();
};

namespace {

GridSettings Defaults() { return GridSettings{77, 2, 25, 1, 157, 0, 215, 0}; }

} // namespace

void TestPageGrid::grid_data()
{
    QTest::addColumn<float>("idCx");
    QTest::addColumn<float>("idOffCx");
    QTest::addColumn<float>("offx");
    QTest::addColumn<float>("idCy");
    QTest::addColumn<float>("pageCy");
    QTest::addColumn<uint>("cols");
    QTest::addColumn<uint>("rows");
    QTest::addColumn<uint>("perPage");

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // label width, gap, offset x, label height, paper height → cols, rows, slots
    QTest::newRow("defaults: 159/79, 216/26") << 77.f << 2.f << 0.f << 25.f << 215.f << 2u << 8u << 16u;
    // Cutting comes before dividing: 157 / 52 gives 3 columns, while 157 / 52.5 would give 2.
    QTest::newRow("52.5 wide, no gap: cell cut to 52") << 52.5f << 0.f << 0.f << 25.f << 215.f << 3u << 8u << 24u;
    QTest::newRow("78 wide, gap 2: 159/80") << 78.f << 2.f << 0.f << 25.f << 215.f << 1u << 8u << 8u;
    QTest::newRow("offset 10: 149/79") << 77.f << 2.f << 10.f << 25.f << 215.f << 1u << 8u << 8u;
    // 1.4 + (157 - 3.4) is 155 in single precision, just under it in double: 5 columns, not 4.
    QTest::newRow("offset 3.4, gap 1.4: 155/31 in float") << 30.f << 1.4f << 3.4f << 25.f << 215.f << 5u << 8u << 40u;
    QTest::newRow("label wider than paper") << 200.f << 2.f << 0.f << 25.f << 215.f << 0u << 8u << 0u;
    // 2 + (157 - 400) is -241, which has to end as 0 columns and not as a huge unsigned count.
    QTest::newRow("offset beyond paper: negative quotient") << 77.f << 2.f << 400.f << 25.f << 215.f << 0u << 8u << 0u;
    // 0.5 + 0.4 is cut to 0, so this row also guards against dividing by zero.
    QTest::newRow("cell under 1 mm") << 0.5f << 0.4f << 0.f << 25.f << 215.f << 0u << 8u << 0u;
    QTest::newRow("negative cell") << -77.f << 2.f << 0.f << 25.f << 215.f << 0u << 8u << 0u;
    QTest::newRow("cell of 1.9 counts as 1") << 1.9f << 0.f << 0.f << 25.f << 215.f << 157u << 8u << 1256u;
    QTest::newRow("rows: paper height 25") << 77.f << 2.f << 0.f << 25.f << 25.f << 2u << 1u << 2u;
    QTest::newRow("rows: paper height 24") << 77.f << 2.f << 0.f << 25.f << 24.f << 2u << 0u << 0u;
    QTest::newRow("NaN label width") << nan << 2.f << 0.f << 25.f << 215.f << 0u << 8u << 0u;
    // Slots saturate as well: 2 times the 32-bit maximum would otherwise wrap to 0xFFFFFFFE.
    QTest::newRow("infinite paper saturates") << 77.f << 2.f << 0.f << 25.f << inf << 2u << 0xFFFFFFFFu << 0xFFFFFFFFu;
}

void TestPageGrid::grid()
{
    QFETCH(float, idCx);
    QFETCH(float, idOffCx);
    QFETCH(float, offx);
    QFETCH(float, idCy);
    QFETCH(float, pageCy);
    GridSettings s = Defaults();
    s.m_idCx = idCx;
    s.m_idOffCx = idOffCx;
    s.m_nOffx = offx;
    s.m_idCy = idCy;
    s.m_pageCy = pageCy;

    const PageGrid grid = ComputePageGrid(s);
    // QTEST compares with the named column and needs the same type, hence the conversion to uint.
    QTEST(uint(grid.cols), "cols");
    QTEST(uint(grid.rows), "rows");
    QTEST(uint(grid.perPage), "perPage");
}

void TestPageGrid::pageCount_data()
{
    QTest::addColumn<qint64>("labels");
    QTest::addColumn<uint>("perPage");
    QTest::addColumn<uint>("pages");

    QTest::newRow("no labels") << qint64(0) << 16u << 0u;
    QTest::newRow("one sheet full") << qint64(16) << 16u << 1u;
    QTest::newRow("one over") << qint64(17) << 16u << 2u;
    QTest::newRow("33 labels") << qint64(33) << 16u << 3u;
    QTest::newRow("no slots") << qint64(5) << 0u << 0u;
    QTest::newRow("70,000 sheets") << qint64(70000) * 16 << 16u << 70000u;
    // Rounding up in 32 bits, 5 + 0xFFFFFFFF - 1 would wrap to 3 and give 0 sheets.
    QTest::newRow("huge slot count") << qint64(5) << 0xFFFFFFFFu << 1u;
    QTest::newRow("count at the int64 limit saturates") << std::numeric_limits<qint64>::max() << 16u << 0xFFFFFFFFu;
}

void TestPageGrid::pageCount()
{
    QFETCH(qint64, labels);
    QFETCH(uint, perPage);
    QTEST(uint(ComputePageCount(labels, perPage)), "pages");
}

QTEST_GUILESS_MAIN(TestPageGrid)
#include "tst_pagegrid.moc"
