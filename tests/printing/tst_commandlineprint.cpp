#include "EtikorProcess.h"
#include "PdfText.h"
#include "PrintSystem.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/MainFrame.h"
#include "cli/ScriptCommands.h"
#include "printing/PrintController.h"
#include "session/DocManager.h"
#include "settings/LayoutSettings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace PrintSystem;

namespace {

// The sample layout without its title line, so each label shows one word:
// 2 x 7 labels a sheet.
constexpr int kLabelsPerSheet = 14;

QString Label(int number) { return QStringLiteral("A%1").arg(number, 2, 10, QLatin1Char('0')); }

// count copies of each of the labels first to last, in order.
QStringList Labels(int first, int last, int count = 1)
{
    QStringList labels;
    for (int i = first; i <= last; ++i)
        labels += QStringList(count, Label(i));
    return labels;
}

QStringList Texts(const PdfPage& page)
{
    QStringList texts;
    for (const PdfWord& word : page.words)
        texts << word.text;
    return texts;
}

} // namespace

// -p and -pt as a script runs them, through the print system ctest starts
// (tests/printsystem): what they take, what they refuse, and which label
// the job prints on which page.
class TestCommandLinePrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void plannedPrint_data();
    void plannedPrint();
    void jobAsksForTheSheetsPaper_data();
    void jobAsksForTheSheetsPaper();
    void refused_data();
    void refused();
    void printDirectTellsProgress();

private:
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCommandLinePrint::initTestCase() { RequireScheduler(); }

void TestCommandLinePrint::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    UseSampleLayoutWithoutTitle(*m_profile);
}

void TestCommandLinePrint::cleanup()
{
    m_profile.reset();
    m_dir.reset();
}

// The job's pages, each with its labels in reading order.
void TestCommandLinePrint::plannedPrint_data()
{
    QTest::addColumn<QStringList>("arguments"); // @FILE@: a file of the labels A01 on
    QTest::addColumn<int>("labels");
    QTest::addColumn<QList<QStringList>>("pages");

    QTest::newRow("-p, start at the last cell")
        << QStringList{"-p", "@FILE@", "--start", QString::number(kLabelsPerSheet)} << 3
        << QList<QStringList>{{"A01"}, {"A02", "A03"}};
    QTest::newRow("-p, copies") << QStringList{"-p", "@FILE@", "--copies", "3"} << 2
                                << QList<QStringList>{Labels(1, 2, 3)};
    QTest::newRow("-p, copies past a sheet") << QStringList{"--copies", "8", "@FILE@", "-p"} << 2
                                             << QList<QStringList>{Labels(1, 1, 8) + Labels(2, 2, 6), Labels(2, 2, 2)};
    QTest::newRow("-pt, start and copies, driver and port ignored")
        << QStringList{"-pt", "@FILE@", kPdfQueue, "drv", "usb://x", "--start", "12", "--copies", "2"} << 3
        << QList<QStringList>{Labels(1, 1, 2) + Labels(2, 2, 1), Labels(2, 2, 1) + Labels(3, 3, 2)};
}

void TestCommandLinePrint::plannedPrint()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, labels);
    QFETCH(QList<QStringList>, pages);
    const QString file = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(file, Labels(1, labels).join(u'\n').toUtf8() + '\n');
    arguments.replaceInStrings(QStringLiteral("@FILE@"), file);
    const int before = LastJob(kPdfQueue).id;
    QFile::remove(OutputFile(kPdfQueue));

    const EtikorRun run = RunEtikor(arguments, m_profile->ConfigHome());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(kPdfQueue));
    const Job job = LastJob(kPdfQueue);
    QVERIFY2(job.id > before, "no job arrived");
    QCOMPARE(job.state, IPP_JSTATE_COMPLETED);
    // The copies are the labels': the queue prints the job once.
    QCOMPARE(job.copies, 1);
    QList<QStringList> printed;
    for (const PdfPage& page : ReadOutput(kPdfQueue))
        printed << Texts(page);
    QCOMPARE(printed, pages);
}

// The job names the sheet's paper, so a queue whose own paper is another
// prints it on the sheet's: the scheduler keeps that paper with the job
// and every page comes out that size.
void TestCommandLinePrint::jobAsksForTheSheetsPaper_data()
{
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<QString>("media"); // as the scheduler keeps it
    QTest::newRow("A4") << QSizeF(210, 297) << QStringLiteral("A4");
    QTest::newRow("100 x 150 mm") << QSizeF(100, 150) << QStringLiteral("Custom.100x150mm");
}

void TestCommandLinePrint::jobAsksForTheSheetsPaper()
{
    QFETCH(QSizeF, paperMm);
    QFETCH(QString, media);
    LayoutSettings settings = LoadLayoutSettings();
    settings.m_pageCx = float(paperMm.width());
    settings.m_pageCy = float(paperMm.height());
    QVERIFY(SaveLayoutSettings(settings));
    const QString file = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(file, Labels(1, 3).join(u'\n').toUtf8() + '\n');
    const int before = LastJob(kLetterQueue).id;
    QFile::remove(OutputFile(kLetterQueue));

    const EtikorRun run = RunEtikor({QStringLiteral("-pt"), file, kLetterQueue}, m_profile->ConfigHome());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(kLetterQueue));
    const Job job = LastJob(kLetterQueue);
    QVERIFY2(job.id > before, "no job arrived");
    QCOMPARE(job.state, IPP_JSTATE_COMPLETED);
    QCOMPARE(job.media, media);
    const QList<PdfPage> pages = ReadOutput(kLetterQueue);
    QCOMPARE(pages.size(), 1);
    // Where the words stand, row by row: this queue's filters leave
    // pdftotext reading the page column by column.
    QList<PdfWord> words = pages[0].words;
    std::sort(words.begin(), words.end(),
              [](const PdfWord& a, const PdfWord& b) { return qRound(a.y) != qRound(b.y) ? a.y < b.y : a.x < b.x; });
    QStringList texts;
    for (const PdfWord& word : words)
        texts << word.text;
    QCOMPARE(texts, Labels(1, 3));
    const QSizeF points = paperMm * (72 / 25.4);
    for (const PdfPage& page : pages) {
        QVERIFY2(qAbs(page.size.width() - points.width()) < 1 && qAbs(page.size.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("a page of %1 x %2 pt, not %3 x %4")
                                .arg(page.size.width())
                                .arg(page.size.height())
                                .arg(points.width())
                                .arg(points.height())));
    }
}

// Refused before anything is printed: a usage error (status 2) names what
// was wrong above the usage; a start past the sheet (status 1) says how
// many cells it has, as --pdf does.
void TestCommandLinePrint::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("-p, --dpi") << QStringList{"-p", "@FILE@", "--dpi", "96"} << 2 << "-p 不接受选项：--dpi";
    QTest::newRow("-p, --png") << QStringList{"-p", "@FILE@", "--png", "s%d.png"} << 2 << "-p 不接受选项：--png";
    QTest::newRow("-p, unknown option") << QStringList{"-p", "@FILE@", "--x"} << 2 << "-p 不接受选项：--x";
    QTest::newRow("-p, a second file") << QStringList{"-p", "@FILE@", "@FILE@"} << 2
                                       << "-p 只能打印一个文件，多余的参数：@FILE@";
    QTest::newRow("-pt, no printer") << QStringList{"-pt", "@FILE@"} << 2 << "-pt 后面缺少打印机名称。";
    QTest::newRow("-p, --start 0") << QStringList{"-p", "@FILE@", "--start", "0"} << 2
                                   << QStringLiteral("--start 必须是 1 到 %1 之间的整数：0").arg(kLabelsPerSheet);
    QTest::newRow("-p, --copies 1000") << QStringList{"-p", "@FILE@", "--copies", "1000"} << 2
                                       << "--copies 必须是 1 到 999 之间的整数：1000";
    QTest::newRow("-p, start past the sheet")
        << QStringList{"-p", "@FILE@", "--start", QString::number(kLabelsPerSheet + 1)} << 1
        << QStringLiteral("--start %1 超出了一张纸的标签数：每张纸只有 %2 个标签位置。")
               .arg(kLabelsPerSheet + 1)
               .arg(kLabelsPerSheet);
    QTest::newRow("-pt, start past the sheet")
        << QStringList{"-pt", "@FILE@", kPdfQueue, "--start", "100"} << 1
        << QStringLiteral("--start 100 超出了一张纸的标签数：每张纸只有 %1 个标签位置。").arg(kLabelsPerSheet);
}

void TestCommandLinePrint::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString file = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(file, Labels(1, 3).join(u'\n').toUtf8() + '\n');
    arguments.replaceInStrings(QStringLiteral("@FILE@"), file);
    message.replace(QStringLiteral("@FILE@"), file);
    const int before = LastJob(kPdfQueue).id;

    const EtikorRun run = RunEtikor(arguments, m_profile->ConfigHome());
    QVERIFY2(run.exitCode == status, qPrintable(QStringLiteral("status %1: %2").arg(run.exitCode).arg(run.errors)));
    if (status == 2)
        QCOMPARE(run.errors, message + u'\n' + CommandLineUsage());
    else
        QVERIFY2(run.errors.split(u'\n').contains(message), qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(kPdfQueue));
    QCOMPARE(LastJob(kPdfQueue).id, before);
}

// What -p and -pt hand their progress to: told after each page of the
// plan's job, which is the one printed.
void TestCommandLinePrint::printDirectTellsProgress()
{
    const QString file = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(file, Labels(1, 3).join(u'\n').toUtf8() + '\n');
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(file));
    CPrintController& controller = frame.PrintController();
    QCOMPARE(controller.Printer().printerName(), kPdfQueue);
    controller.SetPlan(SheetPlan{kLabelsPerSheet - 1, 2});
    const int before = LastJob(kPdfQueue).id;
    QFile::remove(OutputFile(kPdfQueue));

    QList<QPair<int, int>> told;
    QVERIFY(controller.PrintDirect(*frame.ActiveDocument(), SheetLayout::FromProfile(), [&told](int done, int total) {
        told.append({done, total});
        return true;
    }));
    QCOMPARE(told, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    QVERIFY(WaitUntilIdle(kPdfQueue));
    QVERIFY2(LastJob(kPdfQueue).id > before, "no job arrived");
    QList<QStringList> printed;
    for (const PdfPage& page : ReadOutput(kPdfQueue))
        printed << Texts(page);
    QCOMPARE(printed, (QList<QStringList>{Labels(1, 1, 2), Labels(2, 3, 2)}));
}

QTEST_MAIN(TestCommandLinePrint)
#include "settings/SheetLayout.h"
#include "tst_commandlineprint.moc"
