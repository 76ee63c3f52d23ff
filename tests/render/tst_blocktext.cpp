/*
 * Checks how CBlockText fills the fields in a block's words from a label text. expands_data()
 * lists words, label, expected text and expected Fixed() value; expands() runs once per row and
 * builds a fresh CBlockText each time, so no state passes between rows.
 */
#include "render/BlockText.h"

#include <QtTest>

// A text block's words on a label from a label file.
class TestBlockText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expands_data();
    void expands();
};

void TestBlockText::expands_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fixed");

    // CR LF, a lone CR and a final LF split this into four lines: 苹果, 12.50, 末行 and an empty one
    // after the last break.
    const QString label = QStringLiteral("苹果\r\n12.50\r末行\n");
    QTest::newRow("fixed words") << QStringLiteral("特价") << label << QStringLiteral("特价") << true;
    QTest::newRow("whole text by number") << QStringLiteral("[${1}]") << label << "[" + label + "]" << false;
    QTest::newRow("whole text by name") << QStringLiteral("${文本}") << label << label << false;
    QTest::newRow("first line") << QStringLiteral("${行1}") << label << QStringLiteral("苹果") << false;
    QTest::newRow("second line after CR LF")
        << QStringLiteral("￥${行2}") << label << QStringLiteral("￥12.50") << false;
    QTest::newRow("third line after CR") << QStringLiteral("${行3}") << label << QStringLiteral("末行") << false;
    QTest::newRow("empty line after the last LF")
        << QStringLiteral("<${行4}>") << label << QStringLiteral("<>") << false;
    QTest::newRow("line past the end") << QStringLiteral("<${行99}>") << label << QStringLiteral("<>") << false;
    QTest::newRow("leading zero") << QStringLiteral("${行02}") << label << QStringLiteral("12.50") << false;
    // A pair of dollars becomes one and an odd one stays, so $$$ gives $$. Fixed() is true
    // although the words change, because the result does not depend on the label.
    QTest::newRow("dollars") << QStringLiteral("$$ $$$") << label << QStringLiteral("$ $$") << true;
    QTest::newRow("dollar before a field") << QStringLiteral("$$${行1}") << label << QStringLiteral("$苹果") << false;
    QTest::newRow("escaped field") << QStringLiteral("$${1}") << label << QStringLiteral("${1}") << true;
    // A name or number that is no known field stays as written and does not count as a field.
    QTest::newRow("other field as written") << QStringLiteral("${名称} ${行0} ${行x} ${2}") << label
                                            << QStringLiteral("${名称} ${行0} ${行x} ${2}") << true;
    QTest::newRow("field holding dollars as written")
        << QStringLiteral("${a$$}") << label << QStringLiteral("${a$$}") << true;
    QTest::newRow("unclosed") << QStringLiteral("${行1") << label << QStringLiteral("${行1") << true;
    QTest::newRow("lone dollar at the end") << QStringLiteral("12$") << label << QStringLiteral("12$") << true;
    QTest::newRow("ten digits are not a line")
        << QStringLiteral("${行1234567890}") << label << QStringLiteral("${行1234567890}") << true;
    // Both fields expand to nothing, yet Fixed() stays false: it tells whether the words hold a
    // field, whatever the label.
    QTest::newRow("empty label") << QStringLiteral("a${1}b${行2}") << QString() << QStringLiteral("ab") << false;
}

void TestBlockText::expands()
{
    QFETCH(QString, words);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QFETCH(bool, fixed);
    const CBlockText text(words);
    QCOMPARE(text.Expand(label), expected);
    QCOMPARE(text.Fixed(), fixed);
}

QTEST_GUILESS_MAIN(TestBlockText)
#include "tst_blocktext.moc"
