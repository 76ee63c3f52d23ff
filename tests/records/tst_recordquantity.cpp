/*
 * Checks how a quantity column in a record table turns into labels on sheet cells. A small CSV
 * text is parsed into a table, column 1 becomes a CRecordQuantity, and a SheetPlan maps a cell to
 * a label index that the quantity resolves to a record and a copy. Further tests cover the notice
 * for unreadable quantities, the refusal of huge ones, and the label count of a document built on
 * records.
 */
#include "labels/EtikorDoc.h"
#include "labels/SheetPlan.h"
#include "records/RecordQuantity.h"
#include "records/RecordSet.h"
#include "records/RecordTable.h"

#include "RecordingSink.h"
#include "TempProfile.h"

#include <QtTest>

namespace {

// Quantities 2, 0, empty, not a number, 3: seven labels.
std::shared_ptr<const CRecordTable> Products()
{
    // An empty or non-numeric cell counts as one label and the spaces around 3 are ignored, so the
    // sum is 2 + 0 + 1 + 1 + 3 = 7.
    return CRecordTable::FromText("品名,数量\nA,2\nB,0\nC,\nD,x\nE, 3 \n", {}, QStringLiteral("q.csv"));
}

} // namespace

class TestRecordQuantity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapsCellsToRecords_data();
    void mapsCellsToRecords();
    void countsUnreadable();
    void refusesHuge();
    void documentCountsLabels();

private:
    // Built once with the test object, so all test functions share one profile.
    CTempProfile m_profile;
};

void TestRecordQuantity::mapsCellsToRecords_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("expected"); // the record's name and copy; empty: no label

    QTest::newRow("first") << 1 << 1 << 0 << QStringLiteral("A0");
    QTest::newRow("second copy") << 1 << 1 << 1 << QStringLiteral("A1");
    QTest::newRow("zero skipped") << 1 << 1 << 2 << QStringLiteral("C0");
    QTest::newRow("not a number: one") << 1 << 1 << 3 << QStringLiteral("D0");
    QTest::newRow("last") << 1 << 1 << 6 << QStringLiteral("E2");
    QTest::newRow("past the last") << 1 << 1 << 7 << QString();
    QTest::newRow("before start") << 3 << 2 << 1 << QString();
    // Start 3 leaves cells 0 and 1 blank, and each label fills two cells: cell 5 gives (5 - 2) / 2
    // = 1, the second label of A.
    QTest::newRow("start, copies multiply") << 3 << 2 << 5 << QStringLiteral("A1");
    QTest::newRow("start, copies, later") << 3 << 2 << 7 << QStringLiteral("C0");
    QTest::newRow("start, copies, last cell") << 3 << 2 << 15 << QStringLiteral("E2");
    QTest::newRow("start, copies, past") << 3 << 2 << 16 << QString();
}

void TestRecordQuantity::mapsCellsToRecords()
{
    QFETCH(int, start);
    QFETCH(int, copies);
    QFETCH(int, cell);
    QFETCH(QString, expected);
    CRecordingSink sink;
    const auto table = Products();
    const std::optional<CRecordQuantity> quantity = CRecordQuantity::FromColumn(*table, 1);
    QVERIFY(quantity);
    QCOMPARE(quantity->LabelCount(), 7);
    const SheetPlan plan{start, copies};
    QString found;
    // Cells before the start or past the last label yield no index, so found stays empty, as those
    // rows expect.
    if (const std::optional<std::int64_t> label = plan.LabelAt(cell, quantity->LabelCount())) {
        const CRecordQuantity::Place place = quantity->At(*label);
        found = table->Cell(place.record, 0) + QString::number(place.copy);
    }
    QCOMPARE(found, expected);
}

void TestRecordQuantity::countsUnreadable()
{
    CRecordingSink sink;
    const std::optional<CRecordQuantity> quantity = CRecordQuantity::FromColumn(*Products(), 1);
    QVERIFY(quantity);
    QCOMPARE(quantity->Unreadable(), 2u);
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY2(sink.notices.first().contains(QStringLiteral("有 2 条记录") + QStringLiteral("的份数为空或不是整数"))
                 && sink.notices.first().contains(QStringLiteral("第 4 行")),
             qPrintable(sink.notices.first()));
}

void TestRecordQuantity::refusesHuge()
{
    CRecordingSink sink;
    const auto table = CRecordTable::FromText("a,q\nx,999999999999\ny,1000000000000\n", {}, QStringLiteral("q.csv"));
    QString error;
    QVERIFY(!CRecordQuantity::FromColumn(*table, 1, &error));
    QVERIFY2(error.contains(QStringLiteral("第 3 行")) && error.contains(QStringLiteral("10^12")), qPrintable(error));
    QCOMPARE(sink.warnings, QStringList(error));
}

void TestRecordQuantity::documentCountsLabels()
{
    CRecordingSink sink;
    const auto table = Products();
    CEtikorDoc doc;
    doc.SetRecords(std::make_shared<CRecordSet>(table, *CRecordQuantity::FromColumn(*table, 1)));
    QCOMPARE(doc.LabelCount(), 7);
    // The seven labels come from the records alone; the document's own label list stays empty.
    QCOMPARE(doc.m_labels.size(), 0);
}

QTEST_GUILESS_MAIN(TestRecordQuantity)
#include "tst_recordquantity.moc"
