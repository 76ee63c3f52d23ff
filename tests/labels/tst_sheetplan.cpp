/*
 * Checks how labels fill cells from a chosen start, with each label repeated a number of times,
 * and how many sheets that takes. The start counts from 1, while LabelAt counts cells from 0. Both
 * tests build a SheetPlan from a row's start and copies; one asks it cell by cell, the other for
 * the total.
 */
#include "labels/SheetPlan.h"

#include <QtTest>

#include <limits>

class TestSheetPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cells_data();
    void cells();
    void sheets_data();
    void sheets();
};

// The labels of the first cells, -1 for an empty cell, as the plan fills them.
void TestSheetPlan::cells_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("copies");
    QTest::addColumn<qint64>("labels");
    QTest::addColumn<QList<qint64>>("expected");

    QTest::newRow("plain") << 1LL << 1 << 3LL << QList<qint64>{0, 1, 2, -1, -1};
    QTest::newRow("start at 3") << 3LL << 1 << 3LL << QList<qint64>{-1, -1, 0, 1, 2, -1};
    QTest::newRow("copies 2") << 1LL << 2 << 3LL << QList<qint64>{0, 0, 1, 1, 2, 2, -1};
    // Cell 0 is skipped, then (cell - 1) / 3 gives label 0 for cells 1 to 3 and label 1 for cells
    // 4 to 6.
    QTest::newRow("start 2, copies 3") << 2LL << 3 << 2LL << QList<qint64>{-1, 0, 0, 0, 1, 1, 1, -1};
    QTest::newRow("no labels") << 4LL << 5 << 0LL << QList<qint64>{-1, -1, -1, -1, -1};
}

void TestSheetPlan::cells()
{
    QFETCH(qint64, start);
    QFETCH(int, copies);
    QFETCH(qint64, labels);
    QFETCH(QList<qint64>, expected);
    const SheetPlan plan{start, copies};
    QList<qint64> found;
    for (qint64 cell = 0; cell < expected.size(); ++cell)
        found.append(plan.LabelAt(cell, labels).value_or(-1));
    QCOMPARE(found, expected);
    // In C++ -1 / 2 is 0, so with start 1 and copies 2 a cell before the start would show label 0
    // unless it is ruled out before dividing.
    QVERIFY(!plan.LabelAt(-1, labels));
}

void TestSheetPlan::sheets_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("copies");
    QTest::addColumn<qint64>("labels");
    QTest::addColumn<uint>("perPage");
    QTest::addColumn<qint64>("sheets");

    QTest::newRow("plain, 30 on 14") << 1LL << 1 << 30LL << 14u << 3LL;
    QTest::newRow("plain, exactly 28") << 1LL << 1 << 28LL << 14u << 2LL;
    QTest::newRow("start at the last cell: 1 label fits") << 14LL << 1 << 1LL << 14u << 1LL;
    // 13 skipped cells plus 2 labels make 15, one more than the sheet's 14.
    QTest::newRow("start at the last cell: 2 labels spill") << 14LL << 1 << 2LL << 14u << 2LL;
    QTest::newRow("copies beyond a sheet: 20 of 1") << 1LL << 20 << 1LL << 14u << 2LL;
    // 999 * 3 is 2997 cells, and 2997 / 14 rounds up to 215.
    QTest::newRow("999 copies of 3 on 14") << 1LL << 999 << 3LL << 14u << 215LL;
    // The 4 skipped cells alone take no sheet.
    QTest::newRow("no labels") << 5LL << 3 << 0LL << 14u << 0LL;
    QTest::newRow("no cells") << 1LL << 1 << 10LL << 0u << 0LL;
    // Counts beyond 64 bits stop at the largest cell count, not wrap to few sheets.
    QTest::newRow("beyond 64 bits") << 1LL << 999 << std::numeric_limits<qint64>::max() / 2 << 1u
                                    << std::numeric_limits<qint64>::max();
}

void TestSheetPlan::sheets()
{
    QFETCH(qint64, start);
    QFETCH(int, copies);
    QFETCH(qint64, labels);
    QFETCH(uint, perPage);
    QFETCH(qint64, sheets);
    QCOMPARE(SheetPlan({start, copies}).SheetsNeeded(labels, perPage), sheets);
}

QTEST_APPLESS_MAIN(TestSheetPlan)
#include "tst_sheetplan.moc"
