/*
 * Runs the program on a small table of records and checks the labels, error messages, column names
 * and PDF it makes from it. init() writes the table anew before each case, and the tests pass
 * their options to RunEtikor() together with the configuration folder of the test's profile. The
 * label list shows templates and quantities as plain text, while the last test follows the same
 * data through saved layout settings into a PDF and reads its words back.
 */
#include "settings/LayoutSettings.h"

#include "EtikorProcess.h"
#include "PdfText.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// The commands for scripts on tables of records, through the real program.
class TestRecordCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsLabels_data();
    void listsLabels();
    void refusesBeforeWriting_data();
    void refusesBeforeWriting();
    void listsColumns();
    void pdfShowsPriceTags();

private:
    [[nodiscard]] QString Table() const { return m_dir.filePath(QStringLiteral("t.csv")); }

    // Profile and folder last as long as the test object and are shared by all cases. Only the
    // table is renewed, so output from one test is still there for the next, and each PDF test
    // uses a file name of its own.
    CTempProfile m_profile;
    QTemporaryDir m_dir;
};

void TestRecordCommands::init()
{
    // The records differ on purpose: a plain one with quantity 2, one with a price that is no
    // number and quantity 0, and one with no quantity and no specification.
    ReplaceFile(Table(), "品名,单价,数量,规格\n苹果,3.5,2,500g\n梨,abc,0,\n桃,2.675,,\n");
}

void TestRecordCommands::listsLabels_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");

    // Without a template each cell gets its own line, and empty cells at the end of a record leave
    // no line behind.
    QTest::newRow("cells one a line") << QStringList()
                                      << QByteArray("\"苹果\\n3.5\\n2\\n500g\"\n\"梨\\nabc\\n0\"\n\"桃\\n2.675\"\n");
    // Quantity 2 prints twice, 0 not at all, so "abc" raises no complaint, and an empty quantity
    // counts as 1. The line left empty by the missing 规格 is dropped. 2.675 must become 2.68,
    // although the nearest double lies just below it and printf would give 2.67.
    QTest::newRow("template, quantity") << QStringList{QStringLiteral("--template"),
                                                       QStringLiteral("${品名} ¥${单价:%.2f}\n${规格}"),
                                                       QStringLiteral("--quantity-column"), QStringLiteral("数量")}
                                        << QByteArray("\"苹果 ¥3.50\\n500g\"\n\"苹果 ¥3.50\\n500g\"\n\"桃 ¥2.68\"\n");
    QTest::newRow("serial start") << QStringList{QStringLiteral("--template"), QStringLiteral("${序号:%03d}"),
                                                 QStringLiteral("--serial-start"), QStringLiteral("41")}
                                  << QByteArray("\"041\"\n\"042\"\n\"043\"\n");
    // The quantity column is given by its number here. The third column holds 2, 0 and nothing,
    // which makes 2 + 0 + 1 = 3 labels.
    QTest::newRow("date format")
        << QStringList{QStringLiteral("--template"),        QStringLiteral("${日期+1}"),
                       QStringLiteral("--date-format"),     QStringLiteral("yyyy年M月d日"),
                       QStringLiteral("--quantity-column"), QStringLiteral("3")}
        << QString(
               QStringLiteral("\"%1\"\n").arg(QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy年M月d日"))))
               .repeated(3)
               .toUtf8();
    // The heading line now counts as a record, which gives four labels, and ${1} picks the first
    // column by number.
    QTest::newRow("no header") << QStringList{QStringLiteral("--no-header"), QStringLiteral("--template"),
                                              QStringLiteral("${1}")}
                               << QByteArray("\"品名\"\n\"苹果\"\n\"梨\"\n\"桃\"\n");
}

void TestRecordCommands::listsLabels()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    const EtikorRun run =
        RunEtikor(QStringList{QStringLiteral("--labels"), QStringLiteral("--records"), Table()} + options,
                  m_profile.ConfigHome());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, expected);
}

void TestRecordCommands::refusesBeforeWriting_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown column") << QStringList{QStringLiteral("--template"), QStringLiteral("${售价}")}
                                    << QStringLiteral("标签内容模板有误：模板第 1 个字符处：表中没有名为“售价”的列。");
    // Positions count from 1: in "a${${品名}}" the second $ is the fourth character.
    QTest::newRow("nested") << QStringList{QStringLiteral("--title-template"), QStringLiteral("a${${品名}}")}
                            << QStringLiteral("标题模板有误：模板第 4 个字符处：${…} 里不能再有 $");
    QTest::newRow("quantity column") << QStringList{QStringLiteral("--quantity-column"), QStringLiteral("份数")}
                                     << QStringLiteral("没有份数列“份数”");
    QTest::newRow("separator") << QStringList{QStringLiteral("--separator"), QStringLiteral("|")}
                               << QStringLiteral("--separator 后面须是");
}

void TestRecordCommands::refusesBeforeWriting()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
    const EtikorRun run =
        RunEtikor(QStringList{QStringLiteral("--pdf"), pdf, QStringLiteral("--records"), Table()} + options,
                  m_profile.ConfigHome());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // The mistakes must be found before the output is opened. This relies on no other test writing
    // out.pdf in the shared folder.
    QVERIFY(!QFile::exists(pdf));
}

void TestRecordCommands::listsColumns()
{
    const EtikorRun run =
        RunEtikor({QStringLiteral("--columns"), QStringLiteral(ETIKOR_SAMPLES) + QStringLiteral("/products.csv")},
                  m_profile.ConfigHome());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray("品名\n规格\n单价\n单位\n条码\n数量\n备注\n"));
}

void TestRecordCommands::pdfShowsPriceTags()
{
    LayoutSettings settings;
    settings.m_titleRect = LabelRect{2, 1, 60, 8};
    settings.m_contextRect = LabelRect{2, 10, 60, 14};
    settings.m_logfont.lfHeight = -14;
    settings.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    // Saved before the run, since the program is to read this layout from the profile.
    SaveLayoutSettings(settings);
    const QString pdf = m_dir.filePath(QStringLiteral("tags.pdf"));
    const EtikorRun run = RunEtikor({QStringLiteral("--pdf"), pdf, QStringLiteral("--records"), Table(),
                                     QStringLiteral("--quantity-column"), QStringLiteral("数量"),
                                     QStringLiteral("--title-template"), QStringLiteral("价签${序号}"),
                                     QStringLiteral("--template"), QStringLiteral("${品名}\n¥${单价:%.2f}")},
                                    m_profile.ConfigHome());
    QCOMPARE(run.exitCode, 0);
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    QStringList words;
    for (const PdfWord& word : pages.first().words)
        words.append(word.text);
    // Two apples (record 1), no pear (quantity 0), one peach (record 3), in whatever order the page reads.
    words.sort();
    // 序号 numbers the records, not the labels: both apples carry 1, and the peach keeps 3 although
    // the pear before it prints nothing.
    QStringList expected({QStringLiteral("价签1"), QStringLiteral("苹果"), QStringLiteral("¥3.50"),
                          QStringLiteral("价签1"), QStringLiteral("苹果"), QStringLiteral("¥3.50"),
                          QStringLiteral("价签3"), QStringLiteral("桃"), QStringLiteral("¥2.68")});
    expected.sort();
    QCOMPARE(words, expected);
}

QTEST_GUILESS_MAIN(TestRecordCommands)
#include "tst_recordcommands.moc"
