#include "EtikorProcess.h"
#include "InkBounds.h"
#include "PdfText.h"
#include "PrintDialogAnswers.h"
#include "PrintSystem.h"
#include "RecordingSink.h"
#include "RenderedPages.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "dialogs/SheetPlanPanel.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "printing/PrintPreviewDlg.h"
#include "render/CalibrationPage.h"
#include "session/DocManager.h"
#include "settings/LayoutSettings.h"
#include "settings/PrinterCalibration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace PrintSystem;

Q_DECLARE_METATYPE(PrinterCalibration)

namespace {

// The sample layout without its title line, so each label shows one word:
// 2 x 7 labels a sheet.
constexpr int kLabelsPerSheet = 14;

// 30 labels, A01 to A30: three sheets, the last with two labels.
constexpr int kLabels = 30;

QStringList Sheet(int sheet)
{
    QStringList labels;
    for (int i = (sheet - 1) * kLabelsPerSheet + 1; i <= std::min(sheet * kLabelsPerSheet, kLabels); ++i)
        labels << QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
    return labels;
}

QStringList Texts(const PdfPage& page)
{
    QStringList texts;
    for (const PdfWord& word : page.words)
        texts << word.text;
    return texts;
}

QString Corners(const QRectF& r)
{
    return QStringLiteral("(%1, %2) to (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// Where a calibration puts what the sheet's own geometry puts at box (in
// points from the paper's corner): scaled from the paper's corner, then
// moved.
QRectF Calibrated(const QRectF& box, const PrinterCalibration& c)
{
    const double pt = 72 / 25.4;
    const auto x = [&](double v) { return c.offsetXMm * pt + c.scaleXPercent / 100 * v; };
    const auto y = [&](double v) { return c.offsetYMm * pt + c.scaleYPercent / 100 * v; };
    return QRectF(QPointF(x(box.left()), y(box.top())), QPointF(x(box.right()), y(box.bottom())));
}

// Whether two boxes agree on every edge to within a millimetre.
bool Near(const QRectF& a, const QRectF& b)
{
    const double mm = 72 / 25.4;
    return qAbs(a.left() - b.left()) < mm && qAbs(a.top() - b.top()) < mm && qAbs(a.right() - b.right()) < mm
        && qAbs(a.bottom() - b.bottom()) < mm;
}

// The ink of the queue's last job, which must be one page, in points;
// empty otherwise.
QRectF OnePageInk(const QString& queue)
{
    const QList<QImage> ink = RenderPages(OutputFile(queue));
    return ink.size() == 1 ? QRectF(InkBounds(ink[0], ink[0].rect())) : QRectF();
}

// The ink of the first page the preview shows, in points from the paper's
// corner: the page is the white rectangle on the preview's desk.
QRectF PreviewInk(CPrintPreviewDlg& dialog, const QSizeF& paperPoints)
{
    dialog.resize(1000, 1400);
    dialog.show();
    dialog.SetViewMode(CPrintPreviewDlg::PreviewMode::OnePage);
    dialog.SetZoom(1.0);
    dialog.SetCurrentPage(1);
    QImage shot = dialog.View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The red marks on cells the printable area cuts are the preview's own,
    // not ink.
    for (int y = 0; y < shot.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (qRed(line[x]) - std::max(qGreen(line[x]), qBlue(line[x])) > 60)
                line[x] = qRgb(255, 255, 255);
        }
    }
    // The page: the white rectangle whose top-left corner comes first, as
    // far right and down as it stays white (the next page may show below).
    const auto white = [&shot](int x, int y) {
        return x < shot.width() && y < shot.height() && (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    };
    QPoint corner(-1, -1);
    for (int y = 0; y < shot.height() && corner.x() < 0; ++y)
        for (int x = 0; x < shot.width() && corner.x() < 0; ++x)
            if (white(x, y) && white(x + 1, y) && white(x, y + 1))
                corner = QPoint(x, y);
    if (corner.x() < 0)
        return {};
    int right = corner.x();
    while (white(right + 1, corner.y()))
        ++right;
    int bottom = corner.y();
    while (white(corner.x(), bottom + 1))
        ++bottom;
    const QRect page(corner, QPoint(right, bottom));
    const QRect ink = InkBounds(shot, page);
    if (page.isEmpty() || ink.isEmpty())
        return {};
    const double sx = paperPoints.width() / page.width();
    const double sy = paperPoints.height() / page.height();
    return QRectF(QPointF((ink.left() - page.left()) * sx, (ink.top() - page.top()) * sy),
                  QPointF((ink.right() - page.left()) * sx, (ink.bottom() - page.top()) * sy));
}

} // namespace

// Prints through the print system ctest starts (tests/printsystem): from
// the command line and from the window, and reads back what the scheduler
// kept of each job and what its queue wrote.
class TestPrintSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void commandLinePrintLandsAsExported_data();
    void commandLinePrintLandsAsExported();
    void commandLinePrintFailureSaysSo_data();
    void commandLinePrintFailureSaysSo();
    void commandLinePrintSaysWhereTheJobWent_data();
    void commandLinePrintSaysWhereTheJobWent();
    void printableAreaCutsAndPreviewMarks_data();
    void printableAreaCutsAndPreviewMarks();
    void windowPrintKeepsRangeAndCopies_data();
    void windowPrintKeepsRangeAndCopies();
    void calibratedPlanInPreviewAndPrintout_data();
    void calibratedPlanInPreviewAndPrintout();
    void commandLineUsesItsPrintersCalibration();
    void calibrationPageMarksWhereItSays_data();
    void calibrationPageMarksWhereItSays();
    void cancelledJobNeverQueued();

private:
    EtikorRun Etikor(const QStringList& arguments);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_labelFile;
};

void TestPrintSystem::initTestCase() { RequireScheduler(); }

void TestPrintSystem::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    UseSampleLayoutWithoutTitle(*m_profile);

    QByteArray labels;
    for (int sheet = 1; sheet <= 3; ++sheet)
        labels += Sheet(sheet).join(u'\n').toUtf8() + '\n';
    // The job is named after the document, so its name goes the whole way.
    m_labelFile = m_dir->filePath(QStringLiteral("价签 A.etk"));
    ReplaceFile(m_labelFile, labels);
}

void TestPrintSystem::cleanup()
{
    UserDialogs::UseStandardDialogs();
    m_profile.reset();
    m_dir.reset();
}

EtikorRun TestPrintSystem::Etikor(const QStringList& arguments)
{
    return RunEtikor(arguments, m_profile->ConfigHome());
}

void TestPrintSystem::commandLinePrintLandsAsExported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("queue");
    // On the way to PostScript the queue's filter turns the fonts into
    // Type 3 fonts whose glyph names say nothing of the characters, so that
    // queue's text does not read back; its pages and ink do.
    QTest::addColumn<bool>("textReadsBack");
    QTest::newRow("-p: the default printer") << QStringList{"-p", "@FILE@"} << kPdfQueue << true;
    // Its margins are narrower than the default printer's.
    QTest::newRow("-pt: a PostScript printer") << QStringList{"-pt", "@FILE@", kPsQueue} << kPsQueue << false;
}

void TestPrintSystem::commandLinePrintLandsAsExported()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, queue);
    QFETCH(bool, textReadsBack);
    arguments.replaceInStrings(QStringLiteral("@FILE@"), m_labelFile);
    // The same sheets exported: painted from the paper's corner.
    const QString exported = m_dir->filePath(QStringLiteral("exported.pdf"));
    QCOMPARE(Etikor({QStringLiteral("--pdf"), exported, m_labelFile}).exitCode, 0);
    const QList<QImage> reference = RenderPages(exported);
    QCOMPARE(reference.size(), 3);
    const int before = LastJob(queue).id;
    QFile::remove(OutputFile(queue));

    const EtikorRun run = Etikor(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(queue));
    const Job job = LastJob(queue);
    QVERIFY2(job.id > before, "no job arrived");
    QCOMPARE(job.state, IPP_JSTATE_COMPLETED);

    // One sheet on each page of the printer's paper.
    const QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const QList<PdfPage> pages = ReadOutput(queue);
    QCOMPARE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(qAbs(pages[p].size.width() - paper.width()) < 1 && qAbs(pages[p].size.height() - paper.height()) < 1,
                 qPrintable(QStringLiteral("page %1 is %2 x %3 pt")
                                .arg(p + 1)
                                .arg(pages[p].size.width())
                                .arg(pages[p].size.height())));
        if (textReadsBack)
            QCOMPARE(Texts(pages[p]), Sheet(p + 1));
    }

    // Painted from the paper's corner, whatever the printer's margins: the
    // ink is the exported sheet's to within a printer dot. Every page at 72
    // dpi, the first at the printer's own resolution.
    const QList<QImage> printed = RenderPages(OutputFile(queue));
    QCOMPARE(printed.size(), 3);
    for (int p = 0; p < printed.size(); ++p) {
        const QRect ink = InkBounds(printed[p], printed[p].rect());
        const QRect expected = InkBounds(reference[p], reference[p].rect());
        QVERIFY2(Near(ink, expected),
                 qPrintable(QStringLiteral("page %1: ink at %2 pt, expected at %3")
                                .arg(p + 1)
                                .arg(Corners(ink), Corners(expected))));
    }
    const int dpi = printer.resolution();
    const QList<QImage> fine = RenderPageRange(OutputFile(queue), dpi, 1, 1);
    const QList<QImage> fineReference = RenderPageRange(exported, dpi, 1, 1);
    QVERIFY(fine.size() == 1 && fineReference.size() == 1);
    const QRect ink = InkBounds(fine[0], fine[0].rect());
    const QRect expected = InkBounds(fineReference[0], fineReference[0].rect());
    QVERIFY2(qAbs(ink.left() - expected.left()) <= 1 && qAbs(ink.top() - expected.top()) <= 1
                 && qAbs(ink.right() - expected.right()) <= 1 && qAbs(ink.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("ink at %1, expected at %2 (dots at %3 dpi)")
                            .arg(Corners(ink), Corners(expected))
                            .arg(dpi)));
    QCOMPARE(job.title, QStringLiteral("价签 A.etk"));
}

void TestPrintSystem::commandLinePrintFailureSaysSo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // a pattern one line of standard error matches
    QTest::newRow("no such printer") << QStringList{"-pt", "@FILE@", "no-such-printer"}
                                     << QStringLiteral("^找不到打印机“no-such-printer”。$");
    // In its administrator's words, as written, not the scheduler's English.
    QTest::newRow("printer refuses the job")
        << QStringList{"-pt", "@FILE@", kRefusingQueue}
        << QStringLiteral("^打印机“%1”没有接受打印作业：%2$").arg(kRefusingQueue, kRefusingReason);
}

void TestPrintSystem::commandLinePrintFailureSaysSo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("@FILE@"), m_labelFile);

    const EtikorRun run = Etikor(arguments);
    QVERIFY2(run.exitCode == 1, qPrintable(QStringLiteral("status %1: %2").arg(run.exitCode).arg(run.errors)));
    const QStringList lines = run.errors.split(u'\n');
    QVERIFY2(!lines.filter(QRegularExpression(message)).isEmpty(), qPrintable(run.errors));
}

// A job handed over is named with its pages, printer and number; a paused
// queue takes it with a warning that it will wait, and why.
void TestPrintSystem::commandLinePrintSaysWhereTheJobWent_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::newRow("-p") << QStringList{"-p", "@FILE@"} << kPdfQueue << QString();
    QTest::newRow("-pt, a paused printer")
        << QStringList{"-pt", "@FILE@", kPausedQueue} << kPausedQueue
        << QStringLiteral("打印机“%1”已暂停，作业将在打印机恢复工作后打印。原因：%2").arg(kPausedQueue, kPausedReason);
}

void TestPrintSystem::commandLinePrintSaysWhereTheJobWent()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, queue);
    QFETCH(QString, warning);
    arguments.replaceInStrings(QStringLiteral("@FILE@"), m_labelFile);
    const int before = LastJob(queue).id;

    const EtikorRun run = Etikor(arguments);
    const Job job = LastJob(queue);
    QVERIFY(CancelJobs(kPausedQueue));
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY2(job.id > before, "no job arrived");
    QStringList expected;
    if (!warning.isEmpty())
        expected << warning;
    expected << QStringLiteral("已把 3 页发送到打印机“%1”（作业 %2）").arg(queue).arg(job.id);
    QVERIFY2(run.errors.split(u'\n', Qt::SkipEmptyParts) == expected, qPrintable(run.errors));
}

// The printable area only cuts: a layout whose last row reaches into a
// printer's bottom margin prints that row cut at the margin, and the
// preview marks the cells it cuts in red and says so once; on a printer
// with narrower margins nothing is cut or marked.
void TestPrintSystem::printableAreaCutsAndPreviewMarks_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("cut");
    // The rows, 34 mm high every 37 mm from 35 mm down, end at 291 mm; the
    // text of the last begins at 283 mm, so it ends inside 292.8 mm and
    // beyond 284.3.
    QTest::newRow("margins of 12.7 mm") << kPdfQueue << true;
    QTest::newRow("margins of 4.2 mm") << kPsQueue << false;
}

void TestPrintSystem::printableAreaCutsAndPreviewMarks()
{
    QFETCH(QString, queue);
    QFETCH(bool, cut);
    LayoutSettings settings = LoadLayoutSettings();
    settings.m_nOffy = 35;
    settings.m_contextRect.y = 26;
    settings.m_contextRect.height = 8;
    QVERIFY(SaveLayoutSettings(settings));
    const QString exported = m_dir->filePath(QStringLiteral("low.pdf"));
    QCOMPARE(Etikor({QStringLiteral("--pdf"), exported, m_labelFile}).exitCode, 0);
    const QList<QImage> reference = RenderPageRange(exported, 72, 1, 1);
    QCOMPARE(reference.size(), 1);
    const QRect whole = InkBounds(reference[0], reference[0].rect());

    const QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    const double printableBottom = printer.pageLayout().paintRect(QPageLayout::Point).bottom();
    QCOMPARE(whole.bottom() > printableBottom, cut);

    // The preview, through the window, on that printer.
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(m_labelFile));
    frame.PrintController().Printer().setPrinterName(queue);
    QString status;
    int redRows = 0;
    int redRowsAbove = 0;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        status = preview->StatusText();
        // 72 dpi on a 96 dpi screen: pixels are points.
        const QImage page = preview->RenderPage(1, 0.75).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < page.height(); ++y) {
            bool red = false;
            for (int x = 0; x < page.width() && !red; ++x) {
                const QRgb pixel = page.pixel(x, y);
                red = qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 60;
            }
            redRows += red;
            redRowsAbove += red && y < 257 * 72 / 25.4 - 2;
        }
        return int(QDialog::Accepted);
    };
    frame.Action(CommandId::FilePrintPreview)->trigger();
    if (cut) {
        QCOMPARE(status,
                 QStringLiteral("有标签超出打印机“%1”的可打印区域，超出的部分打印不出来（预览中以红框标出）。"
                                "请在“设置 > 纸张与标签设置”中调整偏移或标签尺寸。")
                     .arg(queue));
        // The last row's cells, and nothing above them.
        QVERIFY2(redRows > 30, qPrintable(QString::number(redRows)));
        QCOMPARE(redRowsAbove, 0);
    } else {
        QCOMPARE(status, QString());
        QCOMPARE(redRows, 0);
    }

    // Printed: the ink stops at the printable area's edge, and is the
    // export's everywhere else.
    QFile::remove(OutputFile(queue));
    const EtikorRun run = Etikor({QStringLiteral("-pt"), m_labelFile, queue});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(queue));
    const QList<QImage> printed = RenderPageRange(OutputFile(queue), 72, 1, 1);
    QCOMPARE(printed.size(), 1);
    const QRect ink = InkBounds(printed[0], printed[0].rect());
    QRect expected = whole;
    if (cut)
        expected.setBottom(int(printableBottom));
    QVERIFY2(qAbs(ink.left() - expected.left()) <= 1 && qAbs(ink.top() - expected.top()) <= 1
                 && qAbs(ink.right() - expected.right()) <= 1 && qAbs(ink.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("ink at %1 pt, expected at %2").arg(Corners(ink), Corners(expected))));
}

void TestPrintSystem::windowPrintKeepsRangeAndCopies_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");   // as the print dialog's box is left; it starts ticked
    QTest::addColumn<QString>("duplex"); // the print dialog's choice of sides, by name; empty: as it starts
    QTest::addColumn<QString>("sides");  // what the job asks for
    // The dialog's page set, a print-system option that travels with the
    // driver options (odd: the odd pages of the range, as the queue counts them).
    QTest::addColumn<bool>("odd");
    QTest::newRow("print, pages 2-3, 2 copies") << "print" << 2 << 3 << 2 << true << ""
                                                << "one-sided" << false;
    QTest::newRow("preview, pages 2-3, 2 copies") << "preview" << 2 << 3 << 2 << true << ""
                                                  << "one-sided" << false;
    QTest::newRow("preview, page 1, 1 copy") << "preview" << 1 << 1 << 1 << true << ""
                                             << "one-sided" << false;
    QTest::newRow("print, pages 1-3, 2 copies, not collated") << "print" << 1 << 3 << 2 << false << ""
                                                              << "one-sided" << false;
    QTest::newRow("print, pages 2-3, long edge") << "print" << 2 << 3 << 1 << true << "duplexLong"
                                                 << "two-sided-long-edge" << false;
    QTest::newRow("print, pages 2-3, short edge") << "print" << 2 << 3 << 1 << true << "duplexShort"
                                                  << "two-sided-short-edge" << false;
    QTest::newRow("print, pages 1-3, odd pages only") << "print" << 1 << 3 << 1 << true << ""
                                                      << "one-sided" << true;
}

void TestPrintSystem::windowPrintKeepsRangeAndCopies()
{
    QFETCH(QString, route);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, duplex);
    QFETCH(QString, sides);
    QFETCH(bool, odd);
    CRecordingSink sink;
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(m_labelFile));
    QCOMPARE(frame.ActiveDocument()->m_nPages, 3u);
    // Untouched, the window prints to the default printer.
    QCOMPARE(frame.PrintController().Printer().printerName(), kPdfQueue);
    const int before = LastJob(kPdfQueue).id;
    QFile::remove(OutputFile(kPdfQueue));

    bool answered = false;
    if (route == QLatin1String("print")) {
        UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
            auto* collated = dialog.findChild<QCheckBox*>(QStringLiteral("collate"));
            if (!collated || !collated->isChecked()) {
                dialog.reject();
                return dialog.result();
            }
            collated->setChecked(collate);
            if (!duplex.isEmpty()) {
                auto* side = dialog.findChild<QRadioButton*>(duplex);
                if (!side) {
                    dialog.reject();
                    return dialog.result();
                }
                side->setChecked(true);
            }
            if (odd) {
                auto* pageSet = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
                if (!pageSet || pageSet->count() < 2) {
                    dialog.reject();
                    return dialog.result();
                }
                pageSet->setCurrentIndex(1); // 奇数页 / Odd Pages
            }
            answered = AnswerPrintDialog(dialog, from, to, copies);
            return dialog.result();
        };
        frame.Action(CommandId::FilePrint)->trigger();
    } else {
        UserDialogs::s_runPreview = [&](QDialog& dialog) {
            answered = PrintFromPreview(dialog, from, to, copies);
            return dialog.result();
        };
        frame.Action(CommandId::FilePrintPreview)->trigger();
    }
    QVERIFY(answered);

    QVERIFY(WaitUntilIdle(kPdfQueue));
    const Job job = LastJob(kPdfQueue);
    QVERIFY2(job.id > before, "no job arrived");
    QCOMPARE(job.state, IPP_JSTATE_COMPLETED);

    // The queue makes the copies: each chosen sheet once per copy, whatever
    // the order.
    QList<int> chosen;
    for (int sheet = from; sheet <= to; ++sheet) {
        if (!odd || (sheet - from) % 2 == 0)
            chosen << sheet;
    }
    QList<int> expected;
    for (const int sheet : chosen)
        expected.append(QList<int>(copies, sheet));
    QList<int> printed;
    for (const PdfPage& page : ReadOutput(kPdfQueue)) {
        int sheet = 1;
        while (sheet <= 3 && Texts(page) != Sheet(sheet))
            ++sheet;
        printed << sheet; // 4: none of the document's sheets
    }
    // In the order the paper gets them: collated, the chosen run once per
    // copy; otherwise each sheet its copies in a row.
    QList<int> inOrder;
    for (int outer = 0; outer < (collate ? copies : 1); ++outer) {
        for (const int sheet : chosen)
            inOrder.append(QList<int>(collate ? 1 : copies, sheet));
    }
    QCOMPARE(printed, inOrder);
    std::sort(printed.begin(), printed.end());
    QCOMPARE(printed, expected);
    QCOMPARE(job.copies, copies);
    QCOMPARE(job.sides, sides);
    QCOMPARE(job.title, frame.ActiveDocument()->GetTitle());
    // The window says where the job went: the pages sent (each once, the
    // queue makes the copies) and the job's number.
    QCOMPARE(sink.warnings, QStringList());
    QVERIFY2(sink.notices.contains(
                 QStringLiteral("已把 %1 页发送到打印机“%2”（作业 %3）").arg(to - from + 1).arg(kPdfQueue).arg(job.id)),
             qPrintable(sink.notices.join(u'\n')));
}

// The printer's calibration and the run's plan (start cell, copies of each
// label) together: the preview's first page and the printed job put the
// ink where the plan's export (the sheet's geometric truth) puts it, moved
// to the printable area and calibrated; the words are the export's.
void TestPrintSystem::calibratedPlanInPreviewAndPrintout_data()
{
    QTest::addColumn<PrinterCalibration>("calibration");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("copies");
    QTest::newRow("negative offsets") << PrinterCalibration{-3, -2.5, 100, 100} << 1 << 1;
    QTest::newRow("scale and offset") << PrinterCalibration{2, 1.5, 98.5, 101.5} << 1 << 1;
    QTest::newRow("start at the last cell") << PrinterCalibration{} << kLabelsPerSheet << 1;
    QTest::newRow("copies beyond a sheet") << PrinterCalibration{1, -1, 101, 99} << 1 << 20;
    QTest::newRow("start, copies and calibration") << PrinterCalibration{-2, 3, 99, 101} << 5 << 3;
    // Moved after scaling, not before: swapped, the ink would be 10 and 4 mm off.
    QTest::newRow("large offsets and scales") << PrinterCalibration{20, 10, 50, 60} << 1 << 1;
}

void TestPrintSystem::calibratedPlanInPreviewAndPrintout()
{
    QFETCH(PrinterCalibration, calibration);
    QFETCH(int, start);
    QFETCH(int, copies);
    QVERIFY(SavePrinterCalibration(kPdfQueue, calibration));
    // Another printer's values must not be taken.
    QVERIFY(SavePrinterCalibration(kPsQueue, PrinterCalibration{9, 9, 90, 110}));

    const QString exported = m_dir->filePath(QStringLiteral("plan.pdf"));
    QCOMPARE(Etikor({QStringLiteral("--pdf"), exported, QStringLiteral("--start"), QString::number(start),
                     QStringLiteral("--copies"), QString::number(copies), m_labelFile})
                 .exitCode,
             0);
    const QList<PdfPage> reference = ReadPdfWords(exported);
    const QList<QImage> referenceInk = RenderPages(exported);
    QVERIFY(!reference.isEmpty() && !referenceInk.isEmpty());

    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(m_labelFile));
    const int before = LastJob(kPdfQueue).id;
    QFile::remove(OutputFile(kPdfQueue));

    const QPrinter printer(QPrinterInfo::printerInfo(kPdfQueue), QPrinter::HighResolution);
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const QRectF expected = Calibrated(InkBounds(referenceInk[0], referenceInk[0].rect()), calibration);

    int shown = -1;
    QRectF previewInk;
    bool printed = false;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        if (!preview || !panel)
            return int(QDialog::Rejected);
        panel->StartBox()->setValue(start);
        panel->CopiesBox()->setValue(copies);
        shown = preview->PageCount();
        previewInk = PreviewInk(*preview, paper);
        printed = PrintFromPreview(dialog, 1, 1, 1);
        return dialog.result();
    };
    frame.Action(CommandId::FilePrintPreview)->trigger();
    QCOMPARE(shown, reference.size());
    QVERIFY2(
        Near(previewInk, expected),
        qPrintable(QStringLiteral("preview ink at %1 pt, expected at %2").arg(Corners(previewInk), Corners(expected))));

    QVERIFY(printed);
    QVERIFY(WaitUntilIdle(kPdfQueue));
    QVERIFY2(LastJob(kPdfQueue).id > before, "no job arrived");
    const QList<PdfPage> pages = ReadOutput(kPdfQueue);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(Texts(pages[0]), Texts(reference[0]));
    const QRectF printedInk = OnePageInk(kPdfQueue);
    QVERIFY2(
        Near(printedInk, expected),
        qPrintable(QStringLiteral("printed ink at %1 pt, expected at %2").arg(Corners(printedInk), Corners(expected))));
}

// -pt takes the calibration of the printer it names.
void TestPrintSystem::commandLineUsesItsPrintersCalibration()
{
    const PrinterCalibration calibration{4, -3, 98, 102};
    QVERIFY(SavePrinterCalibration(kPsQueue, calibration));
    QVERIFY(SavePrinterCalibration(kPdfQueue, PrinterCalibration{-9, 9, 110, 90}));
    const QString exported = m_dir->filePath(QStringLiteral("exported.pdf"));
    QCOMPARE(Etikor({QStringLiteral("--pdf"), exported, m_labelFile}).exitCode, 0);
    const QList<QImage> reference = RenderPages(exported);
    QVERIFY(!reference.isEmpty());
    QFile::remove(OutputFile(kPsQueue));

    const EtikorRun run = Etikor({QStringLiteral("-pt"), m_labelFile, kPsQueue});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QVERIFY(WaitUntilIdle(kPsQueue));
    const QList<QImage> printed = RenderPages(OutputFile(kPsQueue));
    QCOMPARE(printed.size(), reference.size());
    for (int p = 0; p < printed.size(); ++p) {
        const QRectF ink = InkBounds(printed[p], printed[p].rect());
        const QRectF expected = Calibrated(InkBounds(reference[p], reference[p].rect()), calibration);
        QVERIFY2(Near(ink, expected),
                 qPrintable(QStringLiteral("page %1: ink at %2 pt, expected at %3")
                                .arg(p + 1)
                                .arg(Corners(ink), Corners(expected))));
    }
}

// The calibration page, printed and previewed with the values being tried:
// its rulers begin 8 mm outside the corner crosses and the crosses' arms
// reach 6 mm beyond them, scaled and moved by those values from the paper's
// corner, as the labels are, whatever the printer's margins.
void TestPrintSystem::calibrationPageMarksWhereItSays_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<PrinterCalibration>("calibration");
    QTest::addColumn<double>("inset"); // the corner crosses' distance from the paper's edges
    // This queue's printable area starts 12.7 mm down: the crosses move in from 15 mm.
    QTest::newRow("wide margins, none") << kPdfQueue << PrinterCalibration{} << 25.0;
    QTest::newRow("wide margins, offset and scale") << kPdfQueue << PrinterCalibration{2, -1.5, 99, 101} << 25.0;
    QTest::newRow("narrow margins, offset and scale") << kPsQueue << PrinterCalibration{-1, 2.5, 101, 99} << 15.0;
}

void TestPrintSystem::calibrationPageMarksWhereItSays()
{
    QFETCH(QString, queue);
    QFETCH(PrinterCalibration, calibration);
    QFETCH(double, inset);
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    const int before = LastJob(queue).id;
    QFile::remove(OutputFile(queue));

    const QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    const double pt = 72 / 25.4;
    QCOMPARE(CalibrationInsetMm(layout), inset);
    const QRectF marks(QPointF((inset - 8) * pt, (inset - 8) * pt),
                       QPointF(paper.width() - (inset - 6) * pt, paper.height() - (inset - 6) * pt));
    const QRectF expected = Calibrated(marks, calibration);

    QRectF previewInk;
    int shown = -1;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        if (auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog)) {
            shown = preview->PageCount();
            previewInk = PreviewInk(*preview, paper);
        }
        return int(QDialog::Accepted);
    };
    frame.PrintController().PreviewCalibrationPage(queue, calibration);
    QCOMPARE(shown, 1);
    QVERIFY2(
        Near(previewInk, expected),
        qPrintable(QStringLiteral("preview ink at %1 pt, expected at %2").arg(Corners(previewInk), Corners(expected))));

    QVERIFY(frame.PrintController().PrintCalibrationPage(queue, calibration));
    QVERIFY(WaitUntilIdle(queue));
    const Job job = LastJob(queue);
    QVERIFY2(job.id > before, "no job arrived");
    QCOMPARE(job.title, QStringLiteral("打印机校准 - %1").arg(queue));
    if (queue == kPdfQueue) {
        const QList<PdfPage> pages = ReadOutput(queue);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(Texts(pages[0]).join(u' ').contains(QStringLiteral("打印机校准：%1").arg(queue)),
                 qPrintable(Texts(pages[0]).join(u' ')));
    }
    const QRectF printedInk = OnePageInk(queue);
    QVERIFY2(
        Near(printedInk, expected),
        qPrintable(QStringLiteral("printed ink at %1 pt, expected at %2").arg(Corners(printedInk), Corners(expected))));
}

// A long job cancelled in its progress window leaves nothing in the queue.
void TestPrintSystem::cancelledJobNeverQueued()
{
    QByteArray content;
    for (int i = 0; i < 4000; ++i)
        content += "A" + QByteArray::number(i) + "\n";
    const QString labels = m_dir->filePath(QStringLiteral("many.etk"));
    ReplaceFile(labels, content);
    CDocManager documents;
    CMainFrame frame(&documents);
    frame.OnCreate();
    QVERIFY(frame.OpenFile(labels));
    const int before = LastJob(kPdfQueue).id;
    UserDialogs::s_runPrintDialog = [](QPrintDialog& dialog) {
        if (auto* panel = dialog.findChild<CSheetPlanPanel*>())
            panel->CopiesBox()->setValue(999);
        return int(QDialog::Accepted);
    };
    const CProgressCanceller canceller;
    frame.Action(CommandId::FilePrint)->trigger();
    QVERIFY(!canceller.Label().isEmpty());
    QVERIFY(WaitUntilIdle(kPdfQueue));
    QCOMPARE(LastJob(kPdfQueue).id, before);
}

QTEST_MAIN(TestPrintSystem)
#include "tst_printsystem.moc"
