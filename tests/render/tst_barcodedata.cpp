/*
 * Checks which part of a label's text BarcodeData hands to the barcode for each BarcodeSource.
 * Every row gives one label with its expected first and last line, and the test asks for all three
 * sources from it.
 */
#include "render/BarcodePainter.h"
#include "settings/BarcodeSettings.h"

#include <QtTest>

class TestBarcodeData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partOfLabel_data();
    void partOfLabel();
};

// What each source takes from one label: the whole text untouched, or its
// first or last line split as the label text shows them.
void TestBarcodeData::partOfLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    const auto row = [](const char* name, const QString& label, const QString& first, const QString& last) {
        QTest::newRow(name) << label << first << last;
    };
    row("LF", QStringLiteral("A-100\nB-200\nC-300"), QStringLiteral("A-100"), QStringLiteral("C-300"));
    row("CR", QStringLiteral("A-100\rB-200\rC-300"), QStringLiteral("A-100"), QStringLiteral("C-300"));
    row("CR LF is one line end", QStringLiteral("A-100\r\nB-200\r\nC-300"), QStringLiteral("A-100"),
        QStringLiteral("C-300"));
    // Only CR followed by LF is a pair, so an empty line lies between these two; first and last
    // are the same either way.
    row("LF CR is two line ends", QStringLiteral("A-100\n\rC-300"), QStringLiteral("A-100"), QStringLiteral("C-300"));
    row("blanks kept", QStringLiteral(" A 1 \n\tB 2 "), QStringLiteral(" A 1 "), QStringLiteral("\tB 2 "));
    row("single line", QStringLiteral("4006381333931"), QStringLiteral("4006381333931"),
        QStringLiteral("4006381333931"));
    row("empty label", QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
    // A line end at the very end opens one more, empty line, and that is the last one; the line
    // before it is not used instead.
    row("ending in LF: last line empty", QStringLiteral("A-100\nB-200\n"), QStringLiteral("A-100"), QString(""));
    row("ending in CR LF: last line empty", QStringLiteral("A-100\r\n"), QStringLiteral("A-100"), QString(""));
    row("starting with a line end: first line empty", QStringLiteral("\r\nA-100"), QString(""),
        QStringLiteral("A-100"));
    // The last character lies outside the Basic Multilingual Plane and takes two UTF-16 units, so
    // the cut must keep both.
    row("Chinese", QStringLiteral("货号：甲乙-7\r\n品名 螺丝\n批次 二〇二四𠀀"), QStringLiteral("货号：甲乙-7"),
        QStringLiteral("批次 二〇二四𠀀"));
}

void TestBarcodeData::partOfLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, first);
    QFETCH(QString, last);

    QCOMPARE(BarcodeData(label, BarcodeSource::Label), label);
    QCOMPARE(BarcodeData(label, BarcodeSource::First), first);
    QCOMPARE(BarcodeData(label, BarcodeSource::Last), last);
}

// BarcodeData works on strings alone here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestBarcodeData)
#include "tst_barcodedata.moc"
