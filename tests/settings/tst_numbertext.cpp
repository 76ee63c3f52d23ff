/*
 * Pins down how NumberText turns text into a double and a double into text. Reading takes the
 * longest number at the start of the text and ignores what follows, giving no value if there is
 * none; formatting rounds to a number of significant digits. The two meet in format(), where
 * finite output is read back.
 */
#include "settings/NumberText.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void format_data();
    void format();
};

// Rows with taken set to false expect no value at all; their third column is a filler that read()
// does not check.
void TestNumberText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain") << "25.5" << true << 25.5;
    QTest::newRow("letters after") << "12abc" << true << 12.0;
    QTest::newRow("white space and sign") << " \t\n-3.5" << true << -3.5;
    QTest::newRow("plus sign") << "+7" << true << 7.0;
    QTest::newRow("point first") << ".5" << true << 0.5;
    QTest::newRow("point last") << "5." << true << 5.0;
    QTest::newRow("comma ends it") << "1,5" << true << 1.0;
    QTest::newRow("unfinished exponent") << "2.5e+" << true << 2.5;
    QTest::newRow("hexadecimal") << "0x1A" << true << 26.0;
    // Hexadecimal fractions count too: .8 is 8/16, so this is -0.5. In the next row p gives a
    // power of two, 1 * 2^4 = 16.
    QTest::newRow("negative hexadecimal") << "-0x.8" << true << -0.5;
    QTest::newRow("hexadecimal exponent") << "0x1p4" << true << 16.0;
    // With no hex digit after the x, the number is just the leading 0.
    QTest::newRow("0x without digit") << "0xg" << true << 0.0;
    // Out of range is not a failure: too large gives infinity with the sign kept, too small gives
    // 0.
    QTest::newRow("overflows") << "1e400" << true << inf;
    QTest::newRow("overflows negative") << "-1e400" << true << -inf;
    QTest::newRow("underflows") << "1e-400" << true << 0.0;
    QTest::newRow("past long double") << "1e99999" << true << inf;
    QTest::newRow("far past long double") << "1e-99999" << true << 0.0;
    QTest::newRow("full-width digit") << QStringLiteral("１") << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("white space") << "   " << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("point then letter") << ".e5" << false << 0.0;
    // Words for infinity and NaN are refused, although an overflowing number may produce infinity.
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("negative nan") << "-nan" << false << 0.0;
}

void TestNumberText::read()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(double, expected);

    const std::optional<double> value = NumberText::Read(text);
    QCOMPARE(value.has_value(), taken);
    // Exact equality plus the sign bit, since == alone would accept -0.0 for 0.0.
    if (taken)
        QVERIFY2(*value == expected && std::signbit(*value) == std::signbit(expected),
                 qPrintable(QString::number(*value, 'g', 17)));
}

void TestNumberText::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("shown");

    QTest::newRow("six digits") << 25.123456 << 6 << "25.1235";
    // As a double, 0.1f is about 0.1000000015; six digits hide the difference.
    QTest::newRow("float 0.1") << double(0.1f) << 6 << "0.1";
    // Seven digits before the point exceed the six allowed, so the exponent form is used.
    QTest::newRow("exponent form") << 1234567.0 << 6 << "1.23457e+06";
    QTest::newRow("whole") << 157.0 << 6 << "157";
    QTest::newRow("negative") << -3.5 << 6 << "-3.5";
    QTest::newRow("fifteen digits") << 1.0 / 3 << 15 << "0.333333333333333";
    QTest::newRow("tiny") << 1.5e-7 << 15 << "1.5e-07";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 6 << "inf";
}

// The read-back is compared with the shown text's own value, not the original, because rounding
// loses digits: 25.123456 is shown as 25.1235. Infinity is skipped, as Read refuses "inf".
void TestNumberText::format()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, shown);

    QCOMPARE(NumberText::Format(value, digits), shown);
    // What is shown reads back as the value shown.
    if (std::isfinite(value))
        QCOMPARE(NumberText::Read(shown), shown.toDouble());
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
