/*
 * Checks templates that mix fixed text with ${...} placeholders, and the number formats those may
 * carry. A template is first compiled against a table, which settles column names and positions or
 * gives an error with its place, and is then expanded for one record at a time with a context that
 * supplies the date. The number formats are also tested alone, through Parse and Format, for the
 * rounding and sign cases the table has no cells for.
 */
#include "records/NumberFormat.h"
#include "records/RecordTable.h"
#include "records/RecordTemplate.h"

#include "RecordingSink.h"
#include "TempProfile.h"

#include <QtTest>

namespace {

// Record 0 is complete, record 1 has empty cells and a price that is no number, and record 2 has a
// price that rounds awkwardly. The sink keeps any notice of this reading away from the tests; it
// ends with the function.
std::shared_ptr<const CRecordTable> Products()
{
    CRecordingSink quiet;
    return CRecordTable::FromText("品名,规格,单价,单位,条码,数量\n"
                                  "苹果,500g,3.5,个,6901234567892,2\n"
                                  "梨,,abc,,,\n"
                                  "桃,1kg,2.675,斤,,0\n",
                                  {}, QStringLiteral("products.csv"));
}

} // namespace

class TestRecordTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expands_data();
    void expands();
    void refuses_data();
    void refuses();
    void formatsNumbers_data();
    void formatsNumbers();

private:
    CTempProfile m_profile;
};

// Records are numbered from 0 here, so record 1 is 梨. The last column is how many values could not
// be formatted as numbers.
void TestRecordTemplate::expands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("notNumbers");

    QTest::newRow("column by name") << QStringLiteral("${品名}") << 0 << QStringLiteral("苹果") << 0;
    // Positions count from 1: the third column is 单价.
    QTest::newRow("column by position") << QStringLiteral("${3}元") << 0 << QStringLiteral("3.5元") << 0;
    QTest::newRow("%.2f") << QStringLiteral("¥${单价:%.2f}") << 0 << QStringLiteral("¥3.50") << 0;
    // 2.675 has no exact binary form and is stored slightly lower, so formatting it as a double
    // would give 2.67. Rounding the decimal digits gives 2.68.
    QTest::newRow("decimal rounding") << QStringLiteral("${单价:%.2f}") << 2 << QStringLiteral("2.68") << 0;
    QTest::newRow("%d rounds half away") << QStringLiteral("${单价:%d}") << 0 << QStringLiteral("4") << 0;
    // The width counts all digits: 13 of them get two zeros in front to make 15.
    QTest::newRow("%015d") << QStringLiteral("${条码:%015d}") << 0 << QStringLiteral("006901234567892") << 0;
    QTest::newRow("thousands") << QStringLiteral("${条码:%'.2f}") << 0 << QStringLiteral("6,901,234,567,892.00") << 0;
    // A cell that is not a number goes out unformatted and is counted, and the text around it
    // stays.
    QTest::newRow("not a number as it stands") << QStringLiteral("${单价:%.2f}元") << 1 << QStringLiteral("abc元") << 1;
    QTest::newRow("default for empty") << QStringLiteral("${规格=散装}") << 1 << QStringLiteral("散装") << 0;
    QTest::newRow("default unused") << QStringLiteral("${规格=散装}") << 0 << QStringLiteral("500g") << 0;
    // The default follows the format. An empty cell takes it and is not counted as a failed
    // number.
    QTest::newRow("formatted default") << QStringLiteral("${条码:%d=0}") << 2 << QStringLiteral("0") << 0;
    QTest::newRow("all lines") << QStringLiteral("${品名}\n${规格}\n${单位}") << 0 << QStringLiteral("苹果\n500g\n个")
                               << 0;
    // A line made only of placeholders that all come out empty disappears with its line end; fixed
    // text on the line, as in the next row, keeps it.
    QTest::newRow("empty lines dropped") << QStringLiteral("${品名}\n${规格}${单位}\n尾") << 1
                                         << QStringLiteral("梨\n尾") << 0;
    QTest::newRow("line with text kept") << QStringLiteral("${品名}\n规格：${规格}") << 1
                                         << QStringLiteral("梨\n规格：") << 0;
    // The serial number is the record's index plus one.
    QTest::newRow("serial") << QStringLiteral("No.${序号}") << 1 << QStringLiteral("No.2") << 0;
    QTest::newRow("serial formatted") << QStringLiteral("${序号:%06d}") << 2 << QStringLiteral("000003") << 0;
    QTest::newRow("date") << QStringLiteral("${日期}") << 0 << QStringLiteral("2024-02-28") << 0;
    // 2024 is a leap year: one day leads to 29 February, the other 29 to 29 March.
    QTest::newRow("date plus days") << QStringLiteral("${日期+30}") << 0 << QStringLiteral("2024-03-29") << 0;
    QTest::newRow("date own format") << QStringLiteral("${日期-1:dd.MM.yyyy}") << 0 << QStringLiteral("27.02.2024")
                                     << 0;
    // A doubled dollar sign gives one, and a dollar sign not followed by a brace stands for
    // itself.
    QTest::newRow("dollars") << QStringLiteral("$$${单价} US$ 5 $") << 0 << QStringLiteral("$3.5 US$ 5 $") << 0;
}

void TestRecordTemplate::expands()
{
    QFETCH(QString, text);
    QFETCH(int, record);
    QFETCH(QString, expected);
    QFETCH(int, notNumbers);
    const auto table = Products();
    TemplateError error;
    const std::optional<CRecordTemplate> compiled = CRecordTemplate::Compile(text, *table, &error);
    QVERIFY2(compiled, qPrintable(error.message));
    TemplateContext context;
    // A fixed date instead of the clock, so the date rows give the same result on any day.
    context.today = QDate(2024, 2, 28);
    std::atomic<std::uint64_t> counted = 0;
    QCOMPARE(compiled->Expand(*table, record, context, &counted), expected);
    QCOMPARE(counted.load(), std::uint64_t(notNumbers));
}

// Positions count characters from 1 and point at the dollar sign of the placeholder at fault; 0
// means the template as a whole.
void TestRecordTemplate::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown column") << QStringLiteral("价：${售价}") << 3 << QStringLiteral("没有名为“售价”的列");
    QTest::newRow("position past the columns")
        << QStringLiteral("ab${9}") << 3 << QStringLiteral("没有第 9 列（共 6 列）");
    // The position is that of the inner placeholder: x, $ and { come before it.
    QTest::newRow("nested") << QStringLiteral("x${${品名}}") << 4 << QStringLiteral("不嵌套");
    // The closing brace on the second line does not serve the placeholder opened on the first,
    // which is the one reported.
    QTest::newRow("unclosed") << QStringLiteral("${品名\n${单价}") << 1 << QStringLiteral("没有配对的 }");
    QTest::newRow("bad format") << QStringLiteral("${单价:%x}") << 1 << QStringLiteral("不认识的数字格式“%x”");
    QTest::newRow("precision on %d") << QStringLiteral("${单价:%.2d}") << 1 << QStringLiteral("不认识的数字格式");
    QTest::newRow("no name") << QStringLiteral("a${}") << 2 << QStringLiteral("没有列名");
    QTest::newRow("date offset") << QStringLiteral("${日期+三十}") << 1 << QStringLiteral("加减天数");
    QTest::newRow("1 MiB") << QString(1 << 20, u'x') << 0 << QStringLiteral("模板太长");
}

void TestRecordTemplate::refuses()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, message);
    const auto table = Products();
    TemplateError error;
    QVERIFY(!CRecordTemplate::Compile(text, *table, &error));
    QCOMPARE(error.position, position);
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    // The message repeats the position for the user, except where the fault has none.
    if (position > 0)
        QVERIFY2(error.message.contains(QStringLiteral("第 %1 个字符").arg(position)), qPrintable(error.message));
}

void TestRecordTemplate::formatsNumbers_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected"); // empty: not a number

    QTest::newRow("carry") << QStringLiteral("%.1f") << QStringLiteral("9.96") << QStringLiteral("10.0");
    // A value that rounds to zero loses its minus sign.
    QTest::newRow("negative zero") << QStringLiteral("%.2f") << QStringLiteral("-0.001") << QStringLiteral("0.00");
    // Halves go away from zero; rounding to even would give -2.
    QTest::newRow("negative half") << QStringLiteral("%d") << QStringLiteral("-2.5") << QStringLiteral("-3");
    // The sign counts towards the width and stands before the zeros.
    QTest::newRow("zero pad, sign") << QStringLiteral("%05d") << QStringLiteral("-42") << QStringLiteral("-0042");
    // Blanks around the number are ignored, and the width of 8 is filled with blanks on the left.
    QTest::newRow("width") << QStringLiteral("%8.2f") << QStringLiteral(" 3.5 ") << QStringLiteral("    3.50");
    QTest::newRow("thousands") << QStringLiteral("%'.2f") << QStringLiteral("1234567.891")
                               << QStringLiteral("1,234,567.89");
    QTest::newRow("leading point") << QStringLiteral("%.2f") << QStringLiteral("+.5") << QStringLiteral("0.50");
    QTest::newRow("plain %f") << QStringLiteral("%f") << QStringLiteral("1") << QStringLiteral("1.000000");
    // Exponents are refused, so a code that happens to look like 1e3 is not turned into 1000.
    QTest::newRow("exponent") << QStringLiteral("%d") << QStringLiteral("1e3") << QString();
    QTest::newRow("text") << QStringLiteral("%d") << QStringLiteral("12元") << QString();
    QTest::newRow("sign alone") << QStringLiteral("%d") << QStringLiteral("-") << QString();
}

void TestRecordTemplate::formatsNumbers()
{
    QFETCH(QString, format);
    QFETCH(QString, number);
    QFETCH(QString, expected);
    const std::optional<CNumberFormat> parsed = CNumberFormat::Parse(format);
    QVERIFY(parsed);
    const std::optional<QString> formatted = parsed->Format(number);
    QCOMPARE(formatted.value_or(QString()), expected);
    // The comparison above cannot tell "no result" from an empty string; this one can.
    QCOMPARE(formatted.has_value(), !expected.isEmpty());
}

QTEST_GUILESS_MAIN(TestRecordTemplate)
#include "tst_recordtemplate.moc"
