/*
 * Feeds CProgressLines steps with made-up times and compares the text it writes to a temporary
 * file. The time is an argument, so no case has to wait.
 */
#include "cli/ProgressLines.h"

#include <QtTest>

#include <cstdio>
#include <memory>

using Step = QList<qint64>; // done, total, milliseconds since the job began

// When a job's progress shows, and as what.
class TestProgressLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
};

void TestProgressLines::lines_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("shown");

    QTest::newRow("short job: silent") << QList<Step>{{1, 3, 100}, {2, 3, 600}, {3, 3, 999}} << QString();
    // 1200 comes too soon after the line at 1000, but the last page shows at 1300 all the same.
    QTest::newRow("from the first second on, and the last page")
        << QList<Step>{{1, 4, 999}, {2, 4, 1000}, {3, 4, 1200}, {4, 4, 1300}}
        << QStringLiteral("已完成 2/4 页\n已完成 4/4 页\n");
    // 1499 and 1999 are each 499 ms after the last line shown, so both are dropped, while 1500 is
    // exactly 500 ms on.
    QTest::newRow("at most twice a second")
        << QList<Step>{{1, 9, 1000}, {2, 9, 1499}, {3, 9, 1500}, {4, 9, 1999}, {5, 9, 2100}}
        << QStringLiteral("已完成 1/9 页\n已完成 3/9 页\n已完成 5/9 页\n");
    QTest::newRow("large counts") << QList<Step>{{3000000000, 5000000000, 2000}}
                                  << QStringLiteral("已完成 3000000000/5000000000 页\n");
}

void TestProgressLines::lines()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QString, shown);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    QVERIFY(out);
    CProgressLines progress(out.get());
    for (const Step& step : steps)
        progress.Show(step[0], step[1], step[2]);

    QByteArray written(4096, '\0');
    // A stream must be repositioned between writing and reading; this also flushes what is
    // buffered.
    std::rewind(out.get());
    written.resize(qsizetype(std::fread(written.data(), 1, size_t(written.size()), out.get())));
    QCOMPARE(QString::fromUtf8(written), shown);
}

QTEST_GUILESS_MAIN(TestProgressLines)
#include "tst_progresslines.moc"
