/*
 * Checks that a sheet named with --sheet decides the grid, the start position and the places in a
 * PDF for that run alone, and that --list-sheets finds sheets by words and size. initTestCase
 * writes the test sheets and puts their folder into this process's environment, which RunEtikor
 * hands on to the program, so it has to come before any run. init makes a new profile and output
 * folder for each test and data row. Status 2 means that the sheet was refused, 1 that the start
 * position is not on it.
 */
#include "EtikorProcess.h"
#include "PdfText.h"
#include "TempProfile.h"
#include "TestFiles.h"
#include "TestSheets.h"

#include "settings/LayoutSettings.h"
#include "sheets/SheetFit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// --sheet for one run of --grid, --pdf and -p, never touching the profile,
// and --list-sheets: both against a few sheets of a maker no system
// database has (ETIKOR_SHEETS_PATH).
class TestSheetOption : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void gridOfSheet_data();
    void gridOfSheet();
    void profileUntouched();
    void startFollowsSheet_data();
    void startFollowsSheet();
    void pdfFirstLabelInFirstCell();
    void printRefusesUnknownSheet();
    void listSheets();

private:
    [[nodiscard]] QString WriteLabels(int count) const;
    [[nodiscard]] EtikorRun Etikor(const QStringList& arguments) const
    {
        return RunEtikor(arguments, m_profile->ConfigHome());
    }

    // Kept for the whole test run because the environment variable refers to it; the two below are
    // renewed for each row.
    QTemporaryDir m_sheets;
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSheetOption::initTestCase()
{
    QVERIFY(m_sheets.isValid());
    TestSheets::Write(m_sheets.path());
    qputenv("ETIKOR_SHEETS_PATH", m_sheets.path().toLocal8Bit());
}

void TestSheetOption::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestSheetOption::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

// Writes L0, L1 and so on, one a line, so that a label's text tells its position. The file name is
// fixed: a second call in the same test replaces the first file.
QString TestSheetOption::WriteLabels(int count) const
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "L" + QByteArray::number(i) + "\n";
    const QString path = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(path, bytes);
    return path;
}

void TestSheetOption::gridOfSheet_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error"); // a part of standard error

    // With 30 labels in every row, pages is 30 divided by perPage, rounded up: 21 a page gives 2,
    // 16 gives 2, 2 gives 15 and 1 gives 30.
    const QString grid21 =
        QStringLiteral("{\"labels\": 30, \"cols\": 3, \"rows\": 7, \"perPage\": 21, \"pages\": 2}\n");
    QTest::newRow("exact name") << "Testwerk TW-21" << 0 << grid21 << "";
    QTest::newRow("any case, extra spaces") << "  testwerk   tw-21 " << 0 << grid21 << "";
    QTest::newRow("alias") << "Testwerk TW21A" << 0 << grid21 << "";
    QTest::newRow("stored wider than sold")
        << "Testwerk TW-WIDE" << 0 << "{\"labels\": 30, \"cols\": 2, \"rows\": 8, \"perPage\": 16, \"pages\": 2}\n"
        << "";
    QTest::newRow("shipped roll: a label a page") << "通用 卷标-40x30" << 0
                                                  << "{\"labels\": 30, \"cols\": 1, \"rows\": 1, \"perPage\": 1, "
                                                     "\"pages\": 30}\n"
                                                  << "";
    QTest::newRow("shipped 2-across roll: a row a page")
        << "通用 卷标-双排-40x30" << 0 << "{\"labels\": 30, \"cols\": 2, \"rows\": 1, \"perPage\": 2, \"pages\": 15}\n"
        << "";
    // TW-2 is the beginning of TW-21 but must not be taken for it: a partial name is refused, and
    // the near one offered on an indented line.
    QTest::newRow("unknown: the nearest named") << "Testwerk TW-2" << 2 << ""
                                                << "  Testwerk TW-21";
    // This sheet is found but its layout cannot be used, which has the same status as an unknown
    // name; only the text tells them apart.
    QTest::newRow("unusable: why, and others") << "Testwerk TW-OFF" << 2 << ""
                                               << "不能使用：排列规则有误";
}

void TestSheetOption::gridOfSheet()
{
    QFETCH(QString, sheet);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const EtikorRun run = Etikor({QStringLiteral("--grid"), QStringLiteral("--sheet"), sheet, WriteLabels(30)});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.output), output);
    // A successful run must leave standard error empty. A refusal is compared in part, as the rest
    // of the message may name other sheets.
    if (exitCode == 0)
        QCOMPARE(run.errors, QString());
    else
        QVERIFY2(run.errors.contains(error), qPrintable(run.errors));
}

void TestSheetOption::profileUntouched()
{
    LayoutSettings layout;
    layout.m_strIDTitle = QStringLiteral("不变");
    QVERIFY(SaveLayoutSettings(layout));
    const QByteArray before = ReadFile(m_profile->FilePath());
    // Two empty reads would compare equal and prove nothing.
    QVERIFY(!before.isEmpty());
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    QCOMPARE(Etikor({QStringLiteral("--pdf"), pdf, QStringLiteral("--sheet"), QStringLiteral("Testwerk TW-24"),
                     WriteLabels(3)})
                 .exitCode,
             0);
    QCOMPARE(ReadFile(m_profile->FilePath()), before);
    // And the next run without --sheet has the stored grid again.
    const EtikorRun grid = Etikor({QStringLiteral("--grid"), WriteLabels(3)});
    // TW-24 has 3 columns and the stored layout 2, so a sheet that had been kept would show here.
    QVERIFY2(grid.output.contains("\"cols\": 2, \"rows\": 8"), grid.output.constData());
}

void TestSheetOption::startFollowsSheet_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("exitCode");

    // The stored layout has 16 cells a sheet, TW-21 has 21.
    QTest::newRow("past the stored sheet, on this one") << "20" << 0;
    // With two labels, a start in cell 21 leaves the second for another sheet, which is allowed.
    QTest::newRow("the last cell") << "21" << 0;
    QTest::newRow("past this sheet") << "22" << 1;
}

void TestSheetOption::startFollowsSheet()
{
    QFETCH(QString, start);
    QFETCH(int, exitCode);
    const QString pdf = m_dir->filePath(QStringLiteral("start.pdf"));
    const EtikorRun run = Etikor({QStringLiteral("--pdf"), pdf, QStringLiteral("--start"), start,
                                  QStringLiteral("--sheet"), QStringLiteral("Testwerk TW-21"), WriteLabels(2)});
    QCOMPARE(run.exitCode, exitCode);
    // The number in the message must be the named sheet's 21, not the stored 16.
    if (exitCode != 0)
        QVERIFY2(run.errors.contains(QStringLiteral("只有 21 个标签位置")), qPrintable(run.errors));
}

// The expected places are worked out here from the same sheet files with FitSheet, then compared
// with the words read back from the finished PDF.
void TestSheetOption::pdfFirstLabelInFirstCell()
{
    LayoutSettings layout; // the text drawn 2 mm right of and 1 mm below a cell's corner
    layout.m_contextRect = LabelRect{2, 1, 40, 10};
    layout.m_logfont.lfHeight = -14;
    layout.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    QVERIFY(SaveLayoutSettings(layout));
    CSheetLibrary library;
    TestSheets::Load(library, m_sheets.path());
    const SheetLookup found = library.Find(QStringLiteral("Testwerk TW-21"));
    // Both the lookup and the fit can come back empty. QVERIFY leaves the test then, before either
    // is dereferenced.
    QVERIFY(found.sheet);
    const std::optional<SheetFit> fit = FitSheet(*found.sheet);
    QVERIFY(fit);

    const QString pdf = m_dir->filePath(QStringLiteral("sheet.pdf"));
    const EtikorRun run = Etikor(
        {QStringLiteral("--pdf"), pdf, QStringLiteral("--sheet"), QStringLiteral("Testwerk TW-21"), WriteLabels(4)});
    QCOMPARE(run.exitCode, 0);
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    // Leaves the test on any other count, which the uses of pages[0] below depend on.
    QCOMPARE(pages.size(), 1);
    QVERIFY(qAbs(pages[0].size.width() - 595.28) < 1 && qAbs(pages[0].size.height() - 841.89) < 1); // A4
    // Exactly the four labels, with no title or other text on the page.
    QCOMPARE(pages[0].words.size(), 4);
    const auto word = [&pages](const QString& text) {
        for (const PdfWord& word : pages[0].words) {
            if (word.text == text)
                return word;
        }
        return PdfWord{};
    };
    // PDF units: 72 points to 25.4 mm, so the text's shift of 2 mm is about 5.67 points.
    const auto points = [](double mm) { return mm * 72.0 / 25.4; };
    // The first label in the first cell, the fourth starting the second row.
    const PdfWord first = word(QStringLiteral("L0"));
    // Half a point is about 0.18 mm, far less than the 2 mm shift, so a lost shift is noticed.
    QVERIFY2(qAbs(first.x - points(fit->m_nOffx + 2)) < 0.5, qPrintable(QString::number(first.x)));
    QVERIFY2(qAbs(first.y - points(fit->m_nOffy + 1)) < 1.0, qPrintable(QString::number(first.y)));
    // With three columns L0 to L2 fill the first row, so L3 has the same x as L0 and lies one row
    // pitch lower.
    const PdfWord fourth = word(QStringLiteral("L3"));
    QVERIFY2(qAbs(fourth.x - points(fit->m_nOffx + 2)) < 0.5, qPrintable(QString::number(fourth.x)));
    // Label height plus the gap between rows: the distance from the top of one row to the top of
    // the next.
    const double rowPitch = double(fit->m_idCy) + double(fit->m_idOffCy);
    QVERIFY2(qAbs(fourth.y - points(fit->m_nOffy + rowPitch + 1)) < 1.0, qPrintable(QString::number(fourth.y)));
}

// -p looks the sheet up before any printer is asked.
void TestSheetOption::printRefusesUnknownSheet()
{
    const EtikorRun run =
        Etikor({QStringLiteral("-p"), WriteLabels(2), QStringLiteral("--sheet"), QStringLiteral("Testwerk TW-2")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains(QStringLiteral("  Testwerk TW-21")), qPrintable(run.errors));
    // 打印机 means printer; a message with it would show that the program had got as far as the
    // printers.
    QVERIFY2(!run.errors.contains(QStringLiteral("打印机")), qPrintable(run.errors));
}

void TestSheetOption::listSheets()
{
    // Maker and size narrow the search together. The size is typed with a plain x, though the list
    // prints ×.
    const EtikorRun run =
        Etikor({QStringLiteral("--list-sheets"), QStringLiteral("Testwerk"), QStringLiteral("70x37")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts);
    // An exact count is possible because no other sheet has this maker.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("Testwerk TW-24\t70×37 mm\t3×8\tA4")));
    QVERIFY(lines[1].startsWith(QStringLiteral("Testwerk TW-OFF\t")));
    // An unusable sheet is listed all the same, marked and with its reason, instead of being left
    // out.
    QVERIFY(lines[1].contains(QStringLiteral("\t不可用：")));
    QVERIFY(lines[2].startsWith(QStringLiteral("Testwerk TW-T1\t70×37 mm\t1×4\t")));

    // Every line of a size search has the size (to half a millimetre,
    // either way round), whatever else is installed.
    const EtikorRun sized = Etikor({QStringLiteral("--list-sheets"), QStringLiteral("70x37")});
    QCOMPARE(sized.exitCode, 0);
    const QStringList all = QString::fromUtf8(sized.output).split(u'\n', Qt::SkipEmptyParts);
    // Without the maker, sheets installed on the system can match too, so the three test sheets
    // are only the minimum.
    QVERIFY(all.size() >= 3);
    for (const QString& line : all) {
        // The second tab-separated field: 70×37 mm loses its last three characters and is split at
        // × into 70 and 37.
        const QString size = line.section(u'\t', 1, 1).chopped(3); // "W×H mm"
        const double w = size.section(u'×', 0, 0).toDouble(), h = size.section(u'×', 1, 1).toDouble();
        // 69.5 × 37 and 37 × 70 pass, 69.4 × 37 does not.
        const bool near = (qAbs(w - 70) <= 0.5 && qAbs(h - 37) <= 0.5) || (qAbs(w - 37) <= 0.5 && qAbs(h - 70) <= 0.5);
        QVERIFY2(near, qPrintable(line));
    }

    // The shipped rolls, usable, their liner for paper.
    const EtikorRun rolls = Etikor({QStringLiteral("--list-sheets"), QStringLiteral("通用 卷")});
    QCOMPARE(rolls.exitCode, 0);
    const QStringList rollLines = QString::fromUtf8(rolls.output).split(u'\n', Qt::SkipEmptyParts);
    // Two labels of 40 mm take up 80 mm of the 84 mm liner, while the continuous roll below is
    // exactly as wide as its label. Whole lines are looked for, and other rolls may be listed
    // beside them.
    QVERIFY(rollLines.contains(QStringLiteral("通用 卷标-双排-40x30\t40×30 mm\t2×1\t卷纸 84 mm")));
    QVERIFY(rollLines.contains(QStringLiteral("通用 连续卷-57x40\t57×40 mm\t1×1\t连续卷纸 57 mm")));
}

QTEST_MAIN(TestSheetOption)
#include "tst_sheetoption.moc"
