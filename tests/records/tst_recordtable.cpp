/*
 * Checks how delimited text turns into a CRecordTable, from bytes in memory and from files on
 * disk. Render flattens a table into one string, so a single comparison covers names, cells and
 * padding. Qt Test calls each _data slot first and then runs the slot of the same name once per
 * row. A CRecordingSink is not handed to the reader: it only has to exist while the reading runs,
 * and the notices then appear in it, so each test declares it before the call it watches.
 */
#include "records/RecordTable.h"

#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A table as text: column names joined by "|", then each record's cells
// (as many as there are columns) joined by "|", records by "/".
QString Render(const CRecordTable& table)
{
    // A table without columns and records renders as " = " alone, the value the preview test
    // expects when no whole line fits.
    QStringList records;
    for (std::int64_t r = 0; r < table.RecordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.ColumnCount(); ++c)
            cells.append(table.Cell(r, c));
        records.append(cells.join(u'|'));
    }
    return table.ColumnNames().join(u'|') + QStringLiteral(" = ") + records.join(u'/');
}

// Separator 0 leaves the choice to the reader. toStdString copies by length, so NUL bytes inside
// the input get through to FromText.
std::shared_ptr<const CRecordTable> FromBytes(const QByteArray& bytes, bool header = true, char separator = 0)
{
    RecordReadOptions options;
    options.header = header;
    options.separator = separator;
    return CRecordTable::FromText(bytes.toStdString(), options, QStringLiteral("t.csv"));
}

} // namespace

class TestRecordTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
    void tellsOnce_data();
    void tellsOnce();
    void decodesFiles_data();
    void decodesFiles();
    void spreadsheetExportsReadAlike_data();
    void spreadsheetExportsReadAlike();
    void headerWithoutRecords();
    void readsPrefix_data();
    void readsPrefix();
    void millionRecordsStaySmall();

private:
    // One profile for the whole run: it is built with the test object, before the first test
    // function, and goes with it after the last.
    CTempProfile m_profile;
};

void TestRecordTable::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("header");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("comma, header") << QByteArray("品名,单价\n苹果,3.5\n梨,2\n") << true << '\0'
                                   << QStringLiteral("品名|单价 = 苹果|3.5/梨|2");
    // Both records hold one comma and one semicolon, so only the header line, with its lone
    // semicolon, tells the separator from the decimal commas.
    QTest::newRow("semicolon guessed") << QByteArray("a;b\n1,5;2\n3;4,0\n") << true << '\0'
                                       << QStringLiteral("a|b = 1,5|2/3|4,0");
    QTest::newRow("tab guessed") << QByteArray("a\tb\tc\n1\t2,5\t3\n") << true << '\0'
                                 << QStringLiteral("a|b|c = 1|2,5|3");
    // A given separator wins over guessing: cut at the comma, the semicolons stay in the cells.
    QTest::newRow("separator given") << QByteArray("a;b,c\n1;2,3\n") << true << ',' << QStringLiteral("a;b|c = 1;2|3");
    QTest::newRow("quotes doubled") << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\"\n") << true << '\0'
                                    << QStringLiteral("a|b = x,y|say \"hi\"");
    QTest::newRow("line break in cell") << QByteArray("a,b\n\"l1\nl2\",z\n") << true << '\0'
                                        << QStringLiteral("a|b = l1\nl2|z");
    // Outside quotes CR LF ends a record; inside quotes it comes back as a bare LF.
    QTest::newRow("CR LF") << QByteArray("a,b\r\n\"l1\r\nl2\",z\r\n1,2\r\n") << true << '\0'
                           << QStringLiteral("a|b = l1\nl2|z/1|2");
    // Without a header the columns are named by position, from 1, and the last record counts even
    // though no line end follows it.
    QTest::newRow("no header") << QByteArray("1,2\n3,4") << false << '\0' << QStringLiteral("1|2 = 1|2/3|4");
    // The widest record sets the column count: the fourth cell adds a column named "4", and the
    // record with one cell is padded to four.
    QTest::newRow("ragged") << QByteArray("a,b,c\n1\n1,2,3,4\n") << true << '\0'
                            << QStringLiteral("a|b|c|4 = 1|||/1|2|3|4");
    // An empty or repeated name gives way to the column's position, here 2 and 3, and blanks
    // around a name are trimmed, so " b " becomes b.
    QTest::newRow("duplicate and empty names")
        << QByteArray("a,,a, b \n1,2,3,4\n") << true << '\0' << QStringLiteral("a|2|3|b = 1|2|3|4");
    // A row whose cells are all empty is skipped, whether it is a bare line end, separators alone
    // or an empty quoted cell.
    QTest::newRow("empty rows") << QByteArray("a,b\n\n1,2\n,\n\"\",\n3,4\n\n") << true << '\0'
                                << QStringLiteral("a|b = 1|2/3|4");
    // The length of 13 is needed because QByteArray would otherwise stop at the first NUL.
    QTest::newRow("NUL dropped") << QByteArray("a,b\n1\0x,\"2\0\"\n", 13) << true << '\0'
                                 << QStringLiteral("a|b = 1x|2");
    QTest::newRow("text after closing quote") << QByteArray("a\n\"x\"y\n") << true << '\0' << QStringLiteral("a = xy");
    // The open quote swallows separators and line ends alike, so the cell is all that follows it,
    // final line end included.
    QTest::newRow("unclosed quote runs to the end")
        << QByteArray("a,b\n1,\"2\n3,4\n") << true << '\0' << QStringLiteral("a|b = 1|2\n3,4\n");
}

void TestRecordTable::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, header);
    QFETCH(char, separator);
    QFETCH(QString, expected);
    CRecordingSink sink;
    const auto table = FromBytes(bytes, header, separator);
    QVERIFY(table);
    QCOMPARE(Render(*table), expected);
}

void TestRecordTable::tellsOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");

    QTest::newRow("empty rows") << QByteArray("a,b\n1,2\n\n,\n3,4\n")
                                << QStringLiteral("跳过了空行：2 行，第一处在第 3 行");
    QTest::newRow("short rows") << QByteArray("a,b\n1,2\n3\n4\n")
                                << QStringLiteral("单元格比第一行少，缺的按空白读：2 行，第一处在第 3 行");
    QTest::newRow("long rows") << QByteArray("a,b\n1,2,3\n") << QStringLiteral("按位置成列：1 行，第一处在第 2 行");
    QTest::newRow("NUL") << QByteArray("a\n1\n2\0\n\0x\n", 10)
                         << QStringLiteral("空字符（NUL），已去掉：2 行，第一处在第 3 行");
    // 0x100000 is exactly 1 MiB, so this pins the limit as inclusive: a cell that reaches it is
    // already left blank.
    QTest::newRow("long cell") << QByteArray("a,b\n1,2\n") + QByteArray(0x100000, 'x') + QByteArray(",5\n6,7\n")
                               << QStringLiteral("达到 1 MiB，已留空：1 行，第一处在第 3 行");
    QTest::newRow("unclosed quote") << QByteArray("a\n1\n\"2\n")
                                    << QStringLiteral("引号未闭合，单元格读到了文件末尾：1 行，第一处在第 3 行");
}

void TestRecordTable::tellsOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    CRecordingSink sink;
    const auto table = FromBytes(bytes);
    QVERIFY(table);
    // However many rows are affected, a reading gives one notice that sums them up.
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY2(sink.notices.first().contains(notice), qPrintable(sink.notices.first()));
    QVERIFY(sink.warnings.isEmpty());
    // Nothing else is lost: every other record and cell is there.
    QVERIFY(table->RecordCount() >= 1);
    // In every row of the data the first record begins with 1, so this cell must survive whatever
    // happens further down.
    QCOMPARE(table->Cell(0, 0), QStringLiteral("1"));
}

// One text in several encodings. An empty codePage makes the reader find the encoding itself; only
// "GBK given" names it.
void TestRecordTable::decodesFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codePage");

    const QString text = QStringLiteral("品名,单价\n苹果,3.50\n");
    // GBK is not among QStringConverter's built-in encodings, so it is asked for by name. The
    // UTF-16 encoder writes no byte order mark by default, which is why that row puts FF FE in
    // front itself.
    QStringEncoder gbk("GBK");
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-8") << text.toUtf8() << QByteArray();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << QByteArray();
    QTest::newRow("GBK found") << QByteArray(gbk.encode(text)) << QByteArray();
    QTest::newRow("GBK given") << QByteArray(gbk.encode(text)) << QByteArray("GBK");
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(text)) << QByteArray();
}

void TestRecordTable::decodesFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codePage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    CHECKED(ReplaceFile(path, bytes));
    RecordReadOptions options;
    options.codePage = codePage;
    CRecordingSink sink;
    const auto table = CRecordTable::Read(path, options);
    QVERIFY(table);
    // A byte order mark left in the text would become part of the first column's name and fail
    // here.
    QCOMPARE(Render(*table), QStringLiteral("品名|单价 = 苹果|3.50"));
    QVERIFY(sink.notices.isEmpty());
}

// LibreOffice Calc's exports of tests/records/data/products.fods
// (scripts/make-record-fixtures.sh): every one reads as the same table.
void TestRecordTable::spreadsheetExportsReadAlike_data()
{
    QTest::addColumn<QString>("file");
    // ETIKOR_TEST_DATA has to expand to a plain string literal, because it is joined to the rest
    // of the path at compile time.
    for (const char* name : {"utf8", "utf8-bom", "gbk", "semicolon", "quote-all"})
        QTest::newRow(name) << QStringLiteral(ETIKOR_TEST_DATA "/data/products-%1.csv").arg(QLatin1String(name));
}

void TestRecordTable::spreadsheetExportsReadAlike()
{
    QFETCH(QString, file);
    CRecordingSink sink;
    const auto table = CRecordTable::Read(file);
    QVERIFY(table);
    // The cells cover the hard cases of an export: a comma and quotes inside a cell, empty cells
    // in the middle and at the end, and a line break in the last one.
    QCOMPARE(Render(*table),
             QStringLiteral("品名|规格|单价|单位|条码|数量|备注 = "
                            "红富士苹果|500g|6.8|袋|6901234567809|3|/"
                            "鸡蛋（散装, 约30枚）||12.8|箱|6901234567878|1|说\"新鲜\"/"
                            "农夫山泉矿泉水|550ml|2|瓶|6901234567830|12|/"
                            "海天酱油||12.5|瓶|6901234567854|0|两行\n备注"));
    QVERIFY(sink.notices.isEmpty());
}

// A preview reads the file's first whole lines within the limit, says
// whether it cut, and tells the user nothing (the dialog shows the report).
void TestRecordTable::readsPrefix_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<quint64>("shortRows");

    const QByteArray ragged("品名,单价\n苹果,6.80\n梨\n桃,3.00\n");
    QTest::newRow("whole file within") << ragged << quint64(1000) << QStringLiteral("品名|单价 = 苹果|6.80/梨|/桃|3.00")
                                       << false << quint64(1);
    // A limit equal to the file's 39 bytes leaves nothing out, so it does not count as a cut.
    QTest::newRow("exactly the file") << ragged << quint64(ragged.size())
                                      << QStringLiteral("品名|单价 = 苹果|6.80/梨|/桃|3.00") << false << quint64(1);
    // 品名,单价\n is 14 bytes, 苹果,6.80\n 12 more: a limit inside 梨 keeps two lines.
    QTest::newRow("cut inside a character")
        << ragged << quint64(28) << QStringLiteral("品名|单价 = 苹果|6.80") << true << quint64(0);
    // 梨 and its line end take 4 bytes, so the third line ends at 14 + 12 + 4 = 30 and just fits;
    // the last line is what is cut.
    QTest::newRow("cut after a line end")
        << ragged << quint64(30) << QStringLiteral("品名|单价 = 苹果|6.80/梨|") << true << quint64(1);
    // The first line needs 14 bytes, so 10 give no whole line: the result is an empty table, not a
    // null one.
    QTest::newRow("no line end within") << ragged << quint64(10) << QStringLiteral(" = ") << true << quint64(0);
    QStringEncoder utf16(QStringConverter::Utf16LE);
    // The limit counts bytes of the text as UTF-8. Two lines take 26 of them, within 29, but 30 in
    // the UTF-16 file with its mark (2 + 12 + 16), so counting raw bytes would lose the second
    // line.
    QTest::newRow("UTF-16 cut as UTF-8") << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(QString::fromUtf8(ragged)))
                                         << quint64(29) << QStringLiteral("品名|单价 = 苹果|6.80") << true
                                         << quint64(0);
}

void TestRecordTable::readsPrefix()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, limit);
    QFETCH(QString, expected);
    QFETCH(bool, cut);
    QFETCH(quint64, shortRows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    CHECKED(ReplaceFile(path, bytes));
    CRecordingSink sink;
    CRecordTable::Report report;
    const auto table = CRecordTable::ReadPrefix(path, {}, limit, &report);
    QVERIFY(table);
    QCOMPARE(Render(*table), expected);
    QCOMPARE(report.cut, cut);
    QCOMPARE(report.shortRows, shortRows);
    QVERIFY(sink.notices.isEmpty());
    QVERIFY(sink.warnings.isEmpty());
    // The silence ends with the preview: a whole reading tells again.
    if (shortRows > 0) {
        // The short line is in the file, so reading it whole must give one notice. The sink was
        // still empty just before, so that notice comes from this call.
        QVERIFY(CRecordTable::Read(path, {}));
        QCOMPARE(sink.notices.size(), 1);
    }
}

// A header alone is a valid table with named columns and no records, and the user is told so under
// the name FromBytes passed.
void TestRecordTable::headerWithoutRecords()
{
    CRecordingSink sink;
    const auto table = FromBytes("品名,单价\n");
    QVERIFY(table);
    QCOMPARE(table->RecordCount(), 0);
    QCOMPARE(table->ColumnNames(), QStringList({QStringLiteral("品名"), QStringLiteral("单价")}));
    QCOMPARE(sink.notices, QStringList(QStringLiteral("“t.csv”只有表头，没有数据行。")));
}

void TestRecordTable::millionRecordsStaySmall()
{
    QByteArray bytes("品名,规格,单价,单位,条码,数量\n");
    // A line takes at most 39 bytes, so one allocation holds them all and the header.
    bytes.reserve(40 * 1000000);
    for (int i = 0; i < 1000000; ++i)
        bytes += "苹果" + QByteArray::number(i % 97) + ",500g,3.50,个,6901234567892,3\n";
    const auto table = FromBytes(bytes);
    QVERIFY(table);
    QCOMPARE(table->RecordCount(), 1000000);
    QCOMPARE(table->Cell(999999, 0), QStringLiteral("苹果") + QString::number(999999 % 97));
    // That allows 100 bytes a record, for six cells each. The u suffix makes the product unsigned,
    // the type it is compared with being a size.
    QVERIFY2(table->MemoryBytes() < 100u * 1000 * 1000, qPrintable(QString::number(table->MemoryBytes())));
}

// Nothing here paints, so an application object without a GUI is enough. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRecordTable)
#include "tst_recordtable.moc"
