/*
 * Checks the readers by themselves, on bytes and lines in memory, with no library and no files on
 * disk. Lengths come first, as a template with a length that cannot be read is left out; then
 * whole templates, paper sizes and Etikor's own line format. An entry can end in three ways: read
 * and usable, kept with a reason in unusableWhy because Etikor cannot use its shape or layout, or
 * left out and counted in skipped. XML that does not parse goes further and yields no sheets at
 * all.
 */
#include "sheets/EtikorSheetFile.h"
#include "sheets/GlabelsReader.h"
#include "sheets/LengthText.h"

#include <QtTest>

// The two readers on their own: lengths and units, paper ids, shapes and
// layouts Etikor cannot use, bad entries left out and counted.
class TestSheetReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lengths_data();
    void lengths();
    void templates_data();
    void templates();
    void badXmlDropsTheFile();
    void paperSizes();
    void ownLines_data();
    void ownLines();
    void ownLineRoundTrip();
};

namespace {

// Puts the templates in a root element with a default namespace. The samples of the library test
// have none, so the reader has to take both.
QByteArray Templates(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n<Glabels-templates xmlns=\"http://glabels.org/xmlns/3.0/\">\n" + body
        + "\n</Glabels-templates>\n";
}

// The lengths have no unit and so are points: a width of 181.4 is about 63.99 mm. The part is
// 7160, without the L of the constant's name, and that is the text the rows below replace.
const QByteArray kL7160 = R"(<Template brand="Avery" part="7160" size="A4" _description="Address Labels">
  <Meta category="label"/>
  <Label-rectangle id="0" width="181.4" height="108.0" round="5">
    <Markup-margin size="5"/>
    <Layout nx="3" ny="7" x0="21.2" y0="43.9" dx="187.2" dy="108.0"/>
  </Label-rectangle>
</Template>)";
constexpr double kL7160Width = 181.4 * 25.4 / 72;

} // namespace

void TestSheetReaders::lengths_data()
{
    QTest::addColumn<QString>("text");
    // As -1 stands for a refusal, a negative length that reads well cannot be a row in this table.
    QTest::addColumn<double>("mm"); // -1: refused

    QTest::newRow("bare number is points") << "72" << 25.4;
    QTest::newRow("pt") << "36pt" << 12.7;
    QTest::newRow("mm") << "63.5mm" << 63.5;
    QTest::newRow("cm with space") << "2.5 cm" << 25.0;
    QTest::newRow("in") << "1.5in" << 38.1;
    // The e belongs to the number and must not be taken for the start of a unit. The value is far
    // below the tolerance of 1e-9, so what the row shows is that such text is accepted and comes
    // out as good as 0.
    QTest::newRow("exponent") << "3.93386e-16pt" << 3.93386e-16 * 25.4 / 72;
    QTest::newRow("unit alone is 0, as gLabels reads it") << "in" << 0.0;
    QTest::newRow("empty is 0") << "" << 0.0;
    QTest::newRow("unknown unit") << "3furlong" << -1.0;
    QTest::newRow("not a number") << "abcmm" << -1.0;
    QTest::newRow("comma decimal") << "1,5mm" << -1.0;
    // 1e400 is beyond the largest double, about 1.8e308, and has to be refused so that no infinite
    // size gets into a sheet.
    QTest::newRow("infinite") << "1e400mm" << -1.0;
}

void TestSheetReaders::lengths()
{
    QFETCH(QString, text);
    QFETCH(double, mm);
    const std::optional<double> read = LengthText::ToMm(text);
    if (mm < 0) {
        QVERIFY(!read);
        return;
    }
    QVERIFY(read);
    QVERIFY2(qAbs(*read - mm) < 1e-9, qPrintable(QString::number(*read)));
}

void TestSheetReaders::templates_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("sheets");
    // Sheets that are kept but unusable are not counted here, so the rows for round, cd and
    // continuous labels have 0.
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("unusable"); // of the first sheet, "" when usable
    QTest::addColumn<double>("labelWidth");

    QTest::newRow("rectangle in points") << kL7160 << 1 << 0 << "" << kL7160Width;
    // This reader does not follow equiv: the sheet comes back with a width of 0 and no reason
    // against it, and filling in the geometry is left to the library.
    QTest::newRow("equiv has no geometry of its own")
        << QByteArray(R"(<Template brand="Avery" part="L7160" equiv="7160"/>)") << 1 << 0 << "" << 0.0;
    // For round and cd labels the width is the diameter: 2×10 gives 20 here, and 2×58.5 gives 117
    // in the next row.
    QTest::newRow("round") << QByteArray(R"(<Template brand="A" part="R" size="A4"><Label-round id="0" radius="10mm">
        <Layout nx="4" ny="6" x0="5mm" y0="5mm" dx="25mm" dy="25mm"/></Label-round></Template>)")
                           << 1 << 0 << "形状不是矩形（圆形）" << 20.0;
    QTest::newRow("cd") << QByteArray(R"(<Template brand="A" part="C" size="A4"><Label-cd id="0" radius="58.5mm"
        hole="20mm"><Layout nx="1" ny="2" x0="46.5mm" y0="15mm" dx="0" dy="150mm"/></Label-cd></Template>)")
                        << 1 << 0 << "形状不是矩形（光盘形）" << 117.0;
    QTest::newRow("ellipse") << QByteArray(R"(<Template brand="A" part="E" size="A4"><Label-ellipse id="0"
        width="60mm" height="40mm"><Layout nx="3" ny="7" x0="0" y0="0" dx="70mm" dy="42mm"/></Label-ellipse></Template>)")
                             << 1 << 0 << "形状不是矩形（椭圆形）" << 60.0;
    QTest::newRow("two layouts") << QByteArray(R"(<Template brand="A" part="T" size="US-Letter"><Label-rectangle
        id="0" width="2in" height="1in"><Layout nx="2" ny="3" x0="0.5in" y0="0.5in" dx="2.5in" dy="1in"/>
        <Layout nx="1" ny="3" x0="6in" y0="0.5in" dx="0" dy="1in"/></Label-rectangle></Template>)")
                                 << 1 << 0 << "一张纸上有多种排列" << 50.8;
    // A Layout of one column and one row may leave out dx and dy, as there is no next label to
    // step to.
    QTest::newRow("two labels") << QByteArray(R"(<Template brand="A" part="T" size="A4">
        <Label-rectangle id="0" width="50mm" height="20mm"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
        <Label-rectangle id="1" width="50mm" height="20mm"><Layout nx="1" ny="1" x0="0" y0="50mm"/></Label-rectangle>
        </Template>)") << 1 << 0 << "一张纸上有多种标签"
                                << 50.0;
    // There is no Layout here. A rectangle without one is left out, as the last row shows, but a
    // continuous label is kept with its reason.
    QTest::newRow("continuous") << QByteArray(R"(<Template brand="A" part="T" size="roll" width="62mm">
        <Label-continuous id="0" width="62mm" min_height="10mm" max_height="1000mm" default_height="100mm"/>
        </Template>)") << 1 << 0 << "连续卷纸暂不支持"
                                << 62.0;
    // The template gives its own paper size, and the label fills it to the edge: a label as large
    // as its paper is still usable.
    QTest::newRow("paper of its own") << QByteArray(R"(<Template brand="A" part="O" size="Other" width="100mm"
        height="150mm"><Label-rectangle id="0" width="100mm" height="150mm"><Layout nx="1" ny="1" x0="0" y0="0"/>
        </Label-rectangle></Template>)")
                                      << 1 << 0 << "" << 100.0;
    // Bad templates are left out, the good one beside them still read.
    QTest::newRow("missing attribute") << kL7160 + R"(<Template brand="A" size="A4"/>)" << 1 << 1 << "" << kL7160Width;
    QTest::newRow("unknown paper id") << kL7160 + R"(<Template brand="A" part="P" size="A17"/>)" << 1 << 1 << ""
                                      << kL7160Width;
    // replace() changes the array it is called on, so each bad template is made from a copy. The
    // good one stands first in the body, and the first sheet that templates() looks at is
    // therefore still the good one.
    QTest::newRow("bad unit") << kL7160
            + QByteArray(kL7160).replace("part=\"7160\"", "part=\"X\"").replace("181.4", "181.4qq")
                              << 1 << 1 << "" << kL7160Width;
    QTest::newRow("zero width") << kL7160
            + QByteArray(kL7160).replace("part=\"7160\"", "part=\"X\"").replace("181.4", "0")
                                << 1 << 1 << "" << kL7160Width;
    // The pattern takes in the start of round because 108.0 also stands in dy, which has to stay
    // good for this row to test the height alone.
    QTest::newRow("negative height") << kL7160
            + QByteArray(kL7160).replace("part=\"7160\"", "part=\"X\"").replace("108.0\" round", "-5\" round")
                                     << 1 << 1 << "" << kL7160Width;
    // 3 columns by 100000 rows would be 300000 labels on one sheet.
    QTest::newRow("absurd count") << kL7160
            + QByteArray(kL7160).replace("part=\"7160\"", "part=\"X\"").replace("ny=\"7\"", "ny=\"100000\"")
                                  << 1 << 1 << "" << kL7160Width;
    QTest::newRow("no layout") << kL7160 + R"(<Template brand="A" part="N" size="A4"><Label-rectangle id="0"
        width="10mm" height="10mm"/></Template>)"
                               << 1 << 1 << "" << kL7160Width;
}

void TestSheetReaders::templates()
{
    QFETCH(QByteArray, body);
    QFETCH(int, sheets);
    QFETCH(int, skipped);
    QFETCH(QString, unusable);
    QFETCH(double, labelWidth);
    const SheetFileResult result =
        GlabelsReader::ReadTemplates(Templates(body), GlabelsReader::BuiltInPaperSizes(), QStringLiteral("t.xml"));
    // This has to hold before first() is called below, which must not be done on an empty list.
    QCOMPARE(result.sheets.size(), sheets);
    QCOMPARE(result.skipped, skipped);
    // Clean() goes by what was left out, so a file with nothing but unusable sheets is still
    // clean.
    QCOMPARE(result.Clean(), skipped == 0);
    const StockSheet& first = result.sheets.first();
    QCOMPARE(first.unusableWhy, unusable);
    QVERIFY2(qAbs(first.labelWidth - labelWidth) < 0.01, qPrintable(QString::number(first.labelWidth)));
    QCOMPARE(first.source, QStringLiteral("t.xml"));
}

void TestSheetReaders::badXmlDropsTheFile()
{
    // Half a file is not offered: the templates before the fault go too.
    const QByteArray broken = Templates(kL7160 + "<Template brand=\"A\" part=\"B\" size=\"A4\"><oops></Template>");
    const SheetFileResult result =
        GlabelsReader::ReadTemplates(broken, GlabelsReader::BuiltInPaperSizes(), QStringLiteral("b.xml"));
    QVERIFY(result.sheets.isEmpty());
    QVERIFY(result.problem.contains(QStringLiteral("XML")));
}

void TestSheetReaders::paperSizes()
{
    PaperSizes papers;
    QString problem;
    // The sizes are put into papers, which then takes the place of the built-in table, so B5 below
    // is resolved from this text alone.
    QVERIFY(GlabelsReader::ReadPaperSizes(R"(<Glabels-paper-sizes>
        <Paper-size id="B5" _name="B5" width="176mm" height="250mm"/>
        <Paper-size id="HL" _name="Half Letter" width="5.5in" height="8.5in"/></Glabels-paper-sizes>)",
                                          papers, problem));
    // 5.5 × 25.4 = 139.7: paper sizes take the same units as templates and are held in
    // millimetres.
    QCOMPARE(papers.value(QStringLiteral("HL")).width, 139.7);
    const SheetFileResult result = GlabelsReader::ReadTemplates(
        Templates(QByteArray(kL7160).replace("size=\"A4\"", "size=\"B5\"")), papers, QString());
    QCOMPARE(result.sheets.size(), 1);
    QCOMPARE(result.sheets[0].paperHeight, 250.0);
    QCOMPARE(result.sheets[0].paperName, QStringLiteral("B5"));
    // A bad size refuses the file, adding nothing.
    QVERIFY(!GlabelsReader::ReadPaperSizes(R"(<Glabels-paper-sizes><Paper-size id="Z" width="-1mm" height="1mm"/>
        </Glabels-paper-sizes>)",
                                           papers, problem));
    QVERIFY(!papers.contains(QStringLiteral("Z")));
}

void TestSheetReaders::ownLines_data()
{
    QTest::addColumn<QString>("line");
    // Compared with the reader's message word for word, so a message reworded there has to be
    // changed here too.
    QTest::addColumn<QString>("why"); // "" when the line is a sheet

    QTest::newRow("A4, ×") << "通用 | A4-24 | 24 格 | A4 | 70×37 | 3×8 | 0,0.5 | 70,37 | 0"
                           << "";
    // Sizes and counts take ×, x, X or *, with or without spaces, and paper may be given by its
    // measures in place of a name. The tenth field holds aliases parted by commas and may be left
    // out.
    QTest::newRow("x and *, paper W*H, aliases") << "Me | P1 | d | 100*150 | 50x30 | 2 X 5 | 0,0 | 50,30 | 1 | P2,P3"
                                                 << "";
    // A roll is given by its width alone, 42 mm here; the length of its page comes from the label,
    // as ownLineRoundTrip() checks.
    QTest::newRow("roll") << "Me | R | d | 卷纸 42 | 40×30 | 1×1 | 1,0 | 42,32 | 1"
                          << "";
    QTest::newRow("continuous roll") << "Me | C | d | 连续卷纸 57 | 57×40 | 1×1 | 0,0 | 57,40 | 0"
                                     << "";
    QTest::newRow("roll of two rows") << "Me | R | d | 卷纸 42 | 40×30 | 1×2 | 1,0 | 42,32 | 1"
                                      << "卷纸只能有一行";
    QTest::newRow("roll without its width") << "Me | R | d | 卷纸 | 40×30 | 1×1 | 1,0 | 42,32 | 1"
                                            << "纸张“卷纸”无法识别";
    QTest::newRow("too few fields") << "Me | P1 | A4 | 70×37 | 3×8"
                                    << "应有 9 或 10 个字段，实有 5 个";
    QTest::newRow("no part") << "Me |  | d | A4 | 70×37 | 3×8 | 0,0 | 70,37 | 0"
                             << "没有厂家或型号";
    QTest::newRow("unknown paper") << "Me | P | d | B17 | 70×37 | 3×8 | 0,0 | 70,37 | 0"
                                   << "纸张“B17”无法识别";
    QTest::newRow("bad number") << "Me | P | d | A4 | 70×3q | 3×8 | 0,0 | 70,37 | 0"
                                << "数字无法识别";
    // 2.5 does read as a number, so the line gets past that check and fails for not being whole.
    QTest::newRow("half a column") << "Me | P | d | A4 | 70×37 | 2.5×8 | 0,0 | 70,37 | 0"
                                   << "列数和行数应是 1 至 10000 的整数";
    // -1e300 does not fit an int, and converting it is undefined in C++, so the range has to be
    // checked while the value is still a double.
    QTest::newRow("columns far below int") << "Me | P | d | A4 | 70×37 | -1e300×8 | 0,0 | 70,37 | 0"
                                           << "列数和行数应是 1 至 10000 的整数";
    QTest::newRow("zero label") << "Me | P | d | A4 | 0×37 | 3×8 | 0,0 | 70,37 | 0"
                                << "标签尺寸无效";
    // 200 is allowed for columns and for rows, but 200×200 makes 40000 labels, over the 10000 a
    // sheet may have.
    QTest::newRow("too many labels") << "Me | P | d | A4 | 1×1 | 200×200 | 0,0 | 1,1 | 0"
                                     << "标签数目无效（每张 1 至 10000 个）";
}

void TestSheetReaders::ownLines()
{
    QFETCH(QString, line);
    QFETCH(QString, why);
    QString problem;
    const std::optional<StockSheet> sheet = EtikorSheetFile::ReadLine(line, problem);
    // A good line has to leave problem empty, and a line with a problem must not give a sheet.
    QCOMPARE(problem, why);
    QCOMPARE(bool(sheet), why.isEmpty());
}

void TestSheetReaders::ownLineRoundTrip()
{
    const QByteArray file = "# comment\n\n通用 | A4-21 | 21 格 | A4 | 63.5×38.1 | 3×7 | 7.25,15.15 | 66,38.1 | 1.5\n"
                            "Me | P | d | Letter | 66.7×25.4 | 3×10 | 4.8,12.7 | 69.85,25.4 | 0 | Q1,Q2\n"
                            "Me | Q | d|e | 215.9x279.4 | 66.7×25.4 | 3×10 | 4.8,12.7 | 69.85,25.4 | 0 | Q1,Q2\n"
                            "Me | R | d | 卷纸 84 | 40×30 | 2×1 | 1,0 | 42,32 | 1\n"
                            "Me | C | d | 连续卷纸 57 | 57×40 | 1×1 | 0,0 | 57,40 | 0\n";
    const SheetFileResult result = EtikorSheetFile::Read(file, QStringLiteral("own.sheets"));
    QCOMPARE(result.sheets.size(), 4);
    QCOMPARE(result.skipped, 1);
    // "d|e" split the description: the line has 11 fields and is left out.
    QVERIFY(result.problem.startsWith(QStringLiteral("第 5 行")));
    for (const StockSheet& sheet : result.sheets) {
        QString why;
        const std::optional<StockSheet> again = EtikorSheetFile::ReadLine(EtikorSheetFile::FormatLine(sheet), why);
        QVERIFY2(again, qPrintable(why));
        // Compared with the first formatted line and not with the file, whose spelling may differ:
        // a size may be written with x or ×. A field that FormatLine dropped would be missing from
        // both texts, so the values below are compared one by one as well.
        QCOMPARE(EtikorSheetFile::FormatLine(*again), EtikorSheetFile::FormatLine(sheet));
        QCOMPARE(again->paperWidth, sheet.paperWidth);
        QCOMPARE(again->dx, sheet.dx);
        QCOMPARE(again->aliases, sheet.aliases);
        QCOMPARE(again->roll, sheet.roll);
        QCOMPARE(again->continuous, sheet.continuous);
        QCOMPARE(again->paperHeight, sheet.paperHeight);
    }
    // A roll's page is one row as long as its label; a continuous roll's pitch is the label.
    QVERIFY(result.sheets[2].roll && !result.sheets[2].continuous);
    // The page is 30 long although the line gives a pitch of 32, so the 2 mm between labels are
    // not part of it.
    QCOMPARE(result.sheets[2].paperHeight, 30.0);
    QCOMPARE(result.sheets[2].dy, 32.0);
    QVERIFY(result.sheets[3].roll && result.sheets[3].continuous);
    QCOMPARE(result.sheets[3].dy, 40.0);
    QCOMPARE(result.sheets[0].paperName, QStringLiteral("A4"));
    // The file says Letter; the sheet gets the id that gLabels templates use for that paper.
    QCOMPARE(result.sheets[1].paperName, QStringLiteral("US-Letter"));
    QCOMPARE(result.sheets[1].aliases, QStringList({QStringLiteral("Q1"), QStringLiteral("Q2")}));
    // Neither 0xff nor 0xfe can occur in UTF-8, so these bytes must not pass for an empty but
    // clean file.
    QVERIFY(!EtikorSheetFile::Read("\xff\xfe", QString()).Clean());
}

QTEST_GUILESS_MAIN(TestSheetReaders)
#include "tst_sheetreaders.moc"
