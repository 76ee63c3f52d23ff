/*
 * Prints, previews and exports label documents, mostly to PDF files, then reads the pages back as
 * text or pixels and compares them with the labels expected. init() gives each test a fresh
 * profile, a layout of 16 labels a sheet and an open document of 40 labels, which makes three
 * sheets. Dialogs are answered through the hooks in UserDialogs: a test sets a hook, triggers the
 * menu action, and the hook runs in the dialog's place and chooses the output file. Since the
 * layout is read from the profile, it has to be saved before the document is opened or a job
 * starts. cleanup() takes the hooks away again, because they refer to variables of the test that
 * set them.
 */
#include "EtikorProcess.h"
#include "InkBounds.h"
#include "PdfText.h"
#include "PrintDialogAnswers.h"
#include "RecordingSink.h"
#include "RenderedPages.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/ChildFrame.h"
#include "app/CommandIds.h"
#include "app/EtikorView.h"
#include "app/MainFrame.h"
#include "dialogs/ControlIds.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/SheetPlanPanel.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "printing/PrintJob.h"
#include "printing/PrintPreviewDlg.h"
#include "render/SheetExport.h"
#include "render/SheetGeometry.h"
#include "session/DocManager.h"
#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <limits>

#include <sys/resource.h>

// Lets a calibration be a column of a test table, to be read back with QFETCH.
Q_DECLARE_METATYPE(PrinterCalibration)

namespace {

// The labels "L00", "L01", ... a page of a PDF shows, in reading order.
QStringList LabelsOnPage(const QString& pdf, int page)
{
    QProcess process;
    // The same number as first and last page limits the text to that page, and the closing "-"
    // sends it to standard output. -layout keeps labels that stand side by side on one line, which
    // gives the reading order.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The failure comes back as a text that no label equals, so a comparison fails and shows it;
    // an empty list would pass for a blank page.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList labels;
    // Takes exactly two digits, so "L123" would be found as "L12". Tests that read labels back
    // keep to L00 to L99.
    static const QRegularExpression label(QStringLiteral("L\\d\\d"));
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        for (const QRegularExpressionMatch& match : label.globalMatch(line))
            labels << match.captured();
    }
    return labels;
}

// Copies of a label stand next to each other, as a plan prints them: L38 and L39 with 2 copies
// give L38, L38, L39, L39.
QStringList Repeated(std::initializer_list<const char*> labels, int copies)
{
    QStringList out;
    for (const char* label : labels) {
        for (int i = 0; i < copies; ++i)
            out << QString::fromLatin1(label);
    }
    return out;
}

// Both ends are included and numbers are padded to two digits: 0 to 1 gives L00 and L01.
QStringList Labels(int from, int to)
{
    QStringList labels;
    for (int i = from; i <= to; ++i)
        labels << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    return labels;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void printPages_data();
    void printPages();
    void emptyDocumentPrintsOneBlankPage();
    void printCommandPrintsChosenRange_data();
    void printCommandPrintsChosenRange();
    void printCommandCancelledPrintsNothing();
    void printDialogCarriesWholePageCount();
    void previewShowsEveryPagePrintsChosenRange_data();
    void previewShowsEveryPagePrintsChosenRange();
    void failedJobNamesPrinter_data();
    void failedJobNamesPrinter();
    void pdfFileCutShortIsReported();
    void printSetupChoiceUsedByLaterPrints();
    void commandLinePrintFailuresEndWithMessage_data();
    void commandLinePrintFailuresEndWithMessage();
    void printDialogTabSetsPlan();
    void previewFollowsPlan();
    void rollPrintsRowsWithoutStart();
    void cancelledJobLeavesNothing();
    void progressWindowCancels();
    void lastPossiblePagePrints();
    void everyoneFollowsSavedLayout_data();
    void everyoneFollowsSavedLayout();
    void calibrationScalesThenMoves_data();
    void calibrationScalesThenMoves();
    void jobKeepsItsLayout_data();
    void jobKeepsItsLayout();

private:
    QString PdfPrinterTo(QPrinter& printer, const QString& name);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CDocManager> m_documents;
    // Holds a pointer to *m_documents, so it is declared after it and has to be destroyed before
    // it.
    std::unique_ptr<CMainFrame> m_frame;
    QString m_labelFile;
    // Texts the program would have shown in message boxes, gathered by the hook that init() sets.
    // Tests compare it with an empty list to show that the user was told nothing.
    QStringList m_messages;
};

// The order matters: the profile comes first so that the settings are saved into it, and the
// settings come before the document, whose page count depends on them.
void TestPrinting::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    LayoutSettings settings; // 2 columns and 8 rows: 16 labels a sheet
    // Without a title the label's own text is what pdftotext finds on a page.
    settings.m_strIDTitle.clear();
    settings.m_contextRect = LabelRect{2, 2, 70, 20};
    SaveLayoutSettings(settings);

    QByteArray content;
    for (int i = 0; i < 40; ++i)
        content += QStringLiteral("L%1\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    m_labelFile = m_dir->filePath(QStringLiteral("forty.etk"));
    ReplaceFile(m_labelFile, content);

    m_messages.clear();
    // Records the text instead of opening a box, which would wait for an answer nobody gives.
    UserDialogs::s_showMessage = [this](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
        m_messages << text;
    };
    m_documents = std::make_unique<CDocManager>();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    QVERIFY(m_frame->OpenFile(m_labelFile));
    // 40 labels at 16 a sheet fill two sheets and leave 8 for a third. The page numbers in the
    // tests below rest on this.
    QCOMPARE(m_frame->ActiveDocument()->m_nPages, 3u);
}

// The frame goes before the documents it points to.
void TestPrinting::cleanup()
{
    m_frame.reset();
    m_documents.reset();
    m_profile.reset();
    // The hooks capture this and locals of the finished test by reference; left in place, the next
    // dialog would run them on variables that are gone.
    UserDialogs::UseStandardDialogs();
}

// Sends the printer's next job to a PDF in the test's folder and returns its path. The printer is
// passed by reference because the setting must land on the very object that the job uses.
QString TestPrinting::PdfPrinterTo(QPrinter& printer, const QString& name)
{
    const QString path = m_dir->filePath(name);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return path;
}

void TestPrinting::printPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::newRow("all") << 1 << 3 << QList<QStringList>{Labels(0, 15), Labels(16, 31), Labels(32, 39)};
    QTest::newRow("2 to 3") << 2 << 3 << QList<QStringList>{Labels(16, 31), Labels(32, 39)};
    // Sheet 9 does not exist; the job ends with the document's third sheet and adds no blank
    // pages.
    QTest::newRow("past the end") << 3 << 9 << QList<QStringList>{Labels(32, 39)};
}

void TestPrinting::printPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<QStringList>, pages);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = PdfPrinterTo(printer, QStringLiteral("out.pdf"));
    QVERIFY(PrintSheets(printer, *m_frame->ActiveDocument(), SheetLayout::FromProfile(), from, to));

    QCOMPARE(PdfPageCount(pdf), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        // Reading order is row by row, two labels a row.
        QStringList found = LabelsOnPage(pdf, i + 1);
        QCOMPARE(found, pages[i]);
    }
    // The last page printed is the last sheet asked for, or the document's last.
    QCOMPARE(from - 1 + PdfPageCount(pdf), std::min(to, 3));
}

void TestPrinting::emptyDocumentPrintsOneBlankPage()
{
    m_frame->Action(CommandId::FileNew)->trigger();
    CEtikorDoc* empty = m_frame->ActiveDocument();
    QCOMPARE(empty->m_labels.size(), 0);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = PdfPrinterTo(printer, QStringLiteral("empty.pdf"));
    // The last page comes from PrintPageCount, as no label is there to count; an empty document
    // still has to give one page.
    QVERIFY(PrintSheets(printer, *empty, SheetLayout::FromProfile(), 1, PrintPageCount(*empty)));
    QCOMPARE(PdfPageCount(pdf), 1);
    QCOMPARE(LabelsOnPage(pdf, 1), QStringList());
}

void TestPrinting::printCommandPrintsChosenRange_data()
{
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::newRow("2-3") << QStringLiteral("2-3") << QList<QStringList>{Labels(16, 31), Labels(32, 39)};
    // A range with a gap: sheet 3 becomes the PDF's second page, and sheet 2 must not appear.
    QTest::newRow("1,3") << QStringLiteral("1,3") << QList<QStringList>{Labels(0, 15), Labels(32, 39)};
}

void TestPrinting::printCommandPrintsChosenRange()
{
    QFETCH(QString, ranges);
    QFETCH(QList<QStringList>, pages);
    QString pdf;
    int minPage = 0, maxPage = 0;
    // Runs where the dialog would open. It notes the limits offered, then sets the printer as a
    // user's choices would and accepts.
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        minPage = dialog.minPage();
        maxPage = dialog.maxPage();
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("range.pdf"));
        // Without this mode the page ranges set next would not be a selection, and the whole
        // document would be asked for.
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setPageRanges(QPageRanges::fromString(ranges));
        return int(QDialog::Accepted);
    };
    // The action runs to its end inside trigger(), hook and printing included, so the variables
    // captured by reference are filled in when it returns.
    m_frame->Action(CommandId::FilePrint)->trigger();
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 3);
    QCOMPARE(PdfPageCount(pdf), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(LabelsOnPage(pdf, i + 1), pages[i]);
}

void TestPrinting::printCommandCancelledPrintsNothing()
{
    QString pdf;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("cancelled.pdf"));
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrint)->trigger();
    // Shows that the dialog was reached; without it the next check would pass even if the command
    // did nothing.
    QVERIFY(!pdf.isEmpty());
    QVERIFY(!QFile::exists(pdf));
}

void TestPrinting::printDialogCarriesWholePageCount()
{
    // 70,000 sheets: more than 16 bits can count.
    m_frame->ActiveDocument()->m_nPages = 70000;
    int maxPage = 0;
    int toPage = 0;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        maxPage = dialog.maxPage();
        toPage = dialog.toPage();
        // Rejected, so nothing is printed: the document holds 40 labels, and just its page count
        // was raised.
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrint)->trigger();
    // Cut to 16 bits, the count would come out as 70000 - 65536 = 4464.
    QCOMPARE(maxPage, 70000);
    QCOMPARE(toPage, 70000);
}

void TestPrinting::previewShowsEveryPagePrintsChosenRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::newRow("2-3") << 2 << 3 << QList<QStringList>{Labels(16, 31), Labels(32, 39)};
    QTest::newRow("1-1") << 1 << 1 << QList<QStringList>{Labels(0, 15)};
}

void TestPrinting::previewShowsEveryPagePrintsChosenRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<QStringList>, pages);
    QString pdf;
    // A value no preview can give, so a hook that did not run shows up in the comparison.
    int shown = -1;
    bool printed = false;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        pdf = PdfPrinterTo(preview->Printer(), QStringLiteral("preview.pdf"));
        // A range an earlier print left on the printer must not narrow the preview.
        preview->Printer().setPrintRange(QPrinter::PageRange);
        // Leaves sheet 3 alone selected. The preview must still count three pages, and the print
        // must take the range passed to PrintFromPreview instead.
        preview->Printer().setFromTo(3, 3);
        shown = preview->PageCount();
        printed = PrintFromPreview(dialog, from, to);
        return dialog.result();
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    QCOMPARE(shown, 3);
    QVERIFY(printed);
    QCOMPARE(PdfPageCount(pdf), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(LabelsOnPage(pdf, i + 1), pages[i]);
}

void TestPrinting::failedJobNamesPrinter_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message"); // a pattern; %1 is the output file
    // Anchored at both ends, so the warning must be this sentence and nothing more.
    const QString cannotStart = QStringLiteral("^打印机“%1”无法开始打印作业。$");
    // The full disk shows once the first pages have been written out.
    const QString failedPage = QStringLiteral("^打印到打印机“%1”时第 (\\d+) 页出错。$");
    // @DIR@ is filled in by the test itself, because Qt Test calls the data function before init()
    // has made the folder.
    const QString noFolder = QStringLiteral("@DIR@/没有/out.pdf");
    // On Linux this device opens normally and fails each write with "no space left", so the job
    // starts and breaks later.
    const QString fullDisk = QStringLiteral("/dev/full");
    QTest::newRow("print, no such folder") << "print" << noFolder << cannotStart;
    QTest::newRow("print, disk full") << "print" << fullDisk << failedPage;
    QTest::newRow("preview, no such folder") << "preview" << noFolder << cannotStart;
    QTest::newRow("preview, disk full") << "preview" << fullDisk << failedPage;
    // What -p and -pt run; they end with status 1 when it fails.
    QTest::newRow("direct, no such folder") << "direct" << noFolder << cannotStart;
    QTest::newRow("direct, disk full") << "direct" << fullDisk << failedPage;
}

void TestPrinting::failedJobNamesPrinter()
{
    QFETCH(QString, route);
    QFETCH(QString, output);
    QFETCH(QString, message);
    output.replace(QStringLiteral("@DIR@"), m_dir->path());

    // Forty sheets, so the full disk shows before the job ends.
    QByteArray content;
    // 640 labels at 16 a sheet make the 40 sheets.
    for (int i = 0; i < 640; ++i)
        content += QStringLiteral("L%1\n").arg(i).toUtf8();
    const QString labels = m_dir->filePath(QStringLiteral("forty-sheets.etk"));
    ReplaceFile(labels, content);
    QVERIFY(m_frame->OpenFile(labels));
    CEtikorDoc* document = m_frame->ActiveDocument();
    QCOMPARE(document->m_nPages, 40u);
    const auto printTo = [&output](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
    };

    // Set up before the job, so that the warnings logged while it runs are gathered.
    CRecordingSink sink;
    if (route == QLatin1String("print")) {
        UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
            printTo(*dialog.printer());
            return int(QDialog::Accepted);
        };
        m_frame->Action(CommandId::FilePrint)->trigger();
    } else if (route == QLatin1String("preview")) {
        bool printed = false;
        UserDialogs::s_runPreview = [&](QDialog& dialog) {
            if (auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog))
                printTo(preview->Printer());
            printed = PrintFromPreview(dialog);
            return dialog.result();
        };
        m_frame->Action(CommandId::FilePrintPreview)->trigger();
        // True although the job fails: it tells that the preview's print was asked for, not that
        // it succeeded.
        QVERIFY(printed);
    } else {
        printTo(m_frame->PrintController().Printer());
        // This route opens no dialog; its result is what tells the caller of the failure.
        QVERIFY(!m_frame->PrintController().PrintDirect(*document, SheetLayout::FromProfile()));
    }

    // One failure, one warning: it must not be reported again by a caller further up.
    QCOMPARE(sink.warnings.size(), 1);
    // The path is escaped because characters such as the dot in "out.pdf" have a meaning in a
    // pattern.
    const QRegularExpressionMatch match =
        QRegularExpression(message.arg(QRegularExpression::escape(output))).match(sink.warnings.first());
    QVERIFY2(match.hasMatch(), qPrintable(sink.warnings.first()));
    // The page pattern alone has a group; for a job that could not start the last index is 0 and
    // there is no page to check.
    if (match.lastCapturedIndex() == 1) {
        const int page = match.captured(1).toInt();
        // The error shows when output is flushed, not on the first page, so the exact page is left
        // open within the job's 40.
        QVERIFY2(page >= 2 && page <= 40, qPrintable(sink.warnings.first()));
    }
}

void TestPrinting::pdfFileCutShortIsReported()
{
    // A one-page job whose file does not fit under the size limit: only the
    // job's end writes it, and Qt's engine reports nothing of it.
    QPrinter& printer = m_frame->PrintController().Printer();
    const QString pdf = PdfPrinterTo(printer, QStringLiteral("cut.pdf"));
    struct rlimit before
    {
    };
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    // Lowers the soft limit alone; with the hard limit untouched, an ordinary user may raise it
    // again afterwards.
    limited.rlim_cur = 2048;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    CRecordingSink sink;
    // No check stands between this job and the restoring of limit and handler: a failed check
    // returns at once and would leave the limit on the tests that follow.
    PrintSheets(printer, *m_frame->ActiveDocument(), SheetLayout::FromProfile(), 1, 1);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    // Shows that the limit really took hold, so the warning below belongs to a file cut short.
    QVERIFY(QFileInfo(pdf).size() <= 2048);
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY2(sink.warnings.first().contains(pdf), qPrintable(sink.warnings.first()));
}

void TestPrinting::printSetupChoiceUsedByLaterPrints()
{
    QString chosen;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        chosen = PdfPrinterTo(*dialog.printer(), QStringLiteral("chosen.pdf"));
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrintSetup)->trigger();
    QVERIFY(!QFile::exists(chosen)); // set-up prints nothing

    // Accepts without touching the printer, so the job can reach chosen.pdf just if the set-up
    // choice was kept.
    UserDialogs::s_runPrintDialog = [](QPrintDialog&) { return int(QDialog::Accepted); };
    m_frame->Action(CommandId::FilePrint)->trigger();
    QCOMPARE(PdfPageCount(chosen), 3);
}

void TestPrinting::commandLinePrintFailuresEndWithMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown printer") << QStringList{"-pt", "@FILE@", "没有这台打印机", "drv", "port"}
                                     << QStringLiteral("没有这台打印机");
    // The printer is unknown here too, yet the message expected is the file's, so a file that
    // cannot be opened is what gets reported.
    QTest::newRow("missing file") << QStringList{"-pt", "@DIR@/没有.etk", "没有这台打印机", "drv", "port"}
                                  << QStringLiteral("打开文件失败！“@DIR@/没有.etk”：文件不存在。");
}

void TestPrinting::commandLinePrintFailuresEndWithMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    arguments.replaceInStrings(QStringLiteral("@FILE@"), m_labelFile);
    arguments.replaceInStrings(QStringLiteral("@DIR@"), m_dir->path());
    named.replace(QStringLiteral("@DIR@"), m_dir->path());

    // Runs the program as a process of its own on this test's profile, since the exit status and
    // standard error are what a script sees.
    const EtikorRun run = RunEtikor(arguments, m_profile->ConfigHome());
    const QString& errors = run.errors;
    QVERIFY2(run.exitCode > 0, qPrintable(errors));
    QVERIFY2(errors.contains(named), qPrintable(errors));
}

void TestPrinting::printDialogTabSetsPlan()
{
    QString pdf;
    int maxPage = 0;
    int lastField = 0;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        // The print dialog's own field for the last page, found by its object name.
        auto* last = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
        // Returning here leaves the results at their start values, so the checks after trigger()
        // fail instead of a null pointer being used.
        if (!panel || !last)
            return int(QDialog::Rejected);
        // Open, as the user sees it: its page fields follow too.
        dialog.show();
        panel->StartBox()->setValue(5);
        panel->CopiesBox()->setValue(2);
        maxPage = dialog.maxPage();
        // Read after the plan was changed: the field's upper limit must have moved along with the
        // dialog's range.
        lastField = last->maximum();
        dialog.hide();
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("plan.pdf"));
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrint)->trigger();
    // 4 empty cells and 80 copies: 84 cells, 6 sheets; the range follows at once.
    QCOMPARE(maxPage, 6);
    QCOMPARE(lastField, 6);
    QVERIFY(!pdf.isEmpty());
    // Start 5 leaves cells 1 to 4 empty, so the first sheet has 12 cells for six labels, twice
    // each.
    QCOMPARE(LabelsOnPage(pdf, 1), Repeated({"L00", "L01", "L02", "L03", "L04", "L05"}, 2));
    // The first sheet takes 12 copies and the next four take 64, together 76, or 38 labels. L38
    // and L39 are left for the sixth.
    QCOMPARE(LabelsOnPage(pdf, 6), Repeated({"L38", "L39"}, 2));
    QCOMPARE(m_messages, QStringList());
    // Remembered for the run: the next print dialog starts from it.
    QCOMPARE(m_frame->PrintController().Plan().start, 5);
    QCOMPARE(m_frame->PrintController().Plan().copies, 2);
}

void TestPrinting::previewFollowsPlan()
{
    QList<int> shown;
    QString title;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        if (!preview || !panel)
            return int(QDialog::Rejected);
        // Counted again after each change while the preview is open, to show that it follows the
        // panel at once.
        shown << preview->PageCount();
        panel->StartBox()->setValue(16); // the last cell
        // 15 empty cells and 40 labels are 55 cells, which need four sheets of 16.
        shown << preview->PageCount();
        panel->CopiesBox()->setValue(20); // more than a sheet holds
        // The start at 16 still holds: 15 + 40 x 20 = 815 cells, and 50 sheets hold just 800, so
        // there are 51.
        shown << preview->PageCount();
        // 2,498 sheets, every one of them shown.
        panel->StartBox()->setValue(1);
        panel->CopiesBox()->setValue(999);
        shown << preview->PageCount();
        title = dialog.windowTitle();
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    // 40 labels; 15 + 40 cells; 15 + 800 cells; 39,960 cells.
    QCOMPARE(shown, (QList<int>{3, 4, 51, 2498}));
    QCOMPARE(title, QStringLiteral("打印预览 - forty.etk"));
}

// The default layout made a roll: a page is one row of two labels, as long
// as the label, and there is no start to choose in the dialog or the
// preview; the copies stay.
void TestPrinting::rollPrintsRowsWithoutStart()
{
    LayoutSettings roll = LoadLayoutSettings();
    roll.m_media = MediaKind::Roll;
    // The page ends where the first row of labels ends, so one row fits and a page holds two
    // labels.
    roll.m_pageCy = roll.m_nOffy + roll.m_idCy;
    QVERIFY(SaveLayoutSettings(roll));

    // Both flags begin at the opposite of what is expected, so a hook that gave up early fails the
    // checks.
    bool startShown = true;
    bool copiesShown = false;
    int previewed = 0;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        if (!preview || !panel)
            return int(QDialog::Rejected);
        // isHidden() tells whether the box itself was hidden. isVisible() would also be false just
        // because the dialog is not on screen.
        startShown = !panel->StartBox()->isHidden();
        copiesShown = !panel->CopiesBox()->isHidden();
        previewed = preview->PageCount();
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    QVERIFY(!startShown);
    QVERIFY(copiesShown);
    // 40 labels, two to a row and one row to a page.
    QCOMPARE(previewed, 20);

    QString pdf;
    startShown = true;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        if (!panel)
            return int(QDialog::Rejected);
        startShown = !panel->StartBox()->isHidden();
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("roll.pdf"));
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrint)->trigger();
    QVERIFY(!startShown);
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 20);
    // Millimetres to PDF points, 72 to the inch of 25.4 mm. The page is compared within one point,
    // as sizes are rounded on the way.
    const QSizeF points = QSizeF(roll.m_pageCx, roll.m_pageCy) * (72 / 25.4);
    QVERIFY2(qAbs(pages[0].size.width() - points.width()) < 1 && qAbs(pages[0].size.height() - points.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(pages[0].size.width()).arg(pages[0].size.height())));
    QCOMPARE(LabelsOnPage(pdf, 1), Labels(0, 1));
}

void TestPrinting::cancelledJobLeavesNothing()
{
    CRecordingSink sink;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = PdfPrinterTo(printer, QStringLiteral("cancelled.pdf"));
    QList<int> told;
    // The callback is told the pages done and the total after each page; the job goes on while it
    // returns true.
    const bool printed = PrintSheets(printer, *m_frame->ActiveDocument(), SheetLayout::FromProfile(), 1, 3, {}, {},
                                     [&told](int done, int total) {
                                         told << done << total;
                                         // True after page 1, false after page 2, so the third
                                         // page is not begun and told ends with 2, 3.
                                         return done < 2;
                                     });
    QVERIFY(!printed);
    QCOMPARE(told, (QList<int>{1, 3, 2, 3}));
    // The pages already written are removed, so a cut-off file cannot be taken for a whole one.
    QVERIFY(!QFile::exists(pdf));
    // Stopping was the caller's wish, so it is not logged as a failure.
    QCOMPARE(sink.warnings, QStringList());
}

void TestPrinting::progressWindowCancels()
{
    // 4,000 labels, each 999 times: about 250,000 sheets, far more than
    // the progress window's delay; cancelled on its second sheet.
    QByteArray content;
    // The remainder by 100 keeps labels at two digits. They repeat, which does no harm, as the
    // number of labels is what counts here.
    for (int i = 0; i < 4000; ++i)
        content += "L" + QByteArray::number(i % 100).rightJustified(2, '0') + "\n";
    const QString labels = m_dir->filePath(QStringLiteral("many.etk"));
    ReplaceFile(labels, content);
    QVERIFY(m_frame->OpenFile(labels));
    QString pdf;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        if (auto* panel = dialog.findChild<CSheetPlanPanel*>())
            panel->CopiesBox()->setValue(999);
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("long.pdf"));
        return int(QDialog::Accepted);
    };
    // Has to exist before the action is triggered, because the whole job, progress window
    // included, runs inside trigger().
    const CProgressCanceller canceller;
    m_frame->Action(CommandId::FilePrint)->trigger();
    // 4000 x 999 = 3,996,000 cells, at 16 a sheet exactly 249,750 sheets. The sheet reached is
    // left open, since it depends on when the window appeared.
    QVERIFY2(QRegularExpression(QStringLiteral("^正在打印“many.etk”：第 \\d+ / 249750 张$"))
                 .match(canceller.Label())
                 .hasMatch(),
             qPrintable(canceller.Label()));
    QVERIFY(canceller.HadCancelButton());
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(m_messages, QStringList());
}

// A document of more sheets than an int counts: its last page, the largest
// int, prints once and the job ends.
void TestPrinting::lastPossiblePagePrints()
{
    CEtikorDoc& document = *m_frame->ActiveDocument();
    document.m_nPages = std::numeric_limits<std::uint32_t>::max();
    // The document counts up to 4,294,967,295 pages, a printer's range is an int, so the count
    // stops at 2,147,483,647.
    QCOMPARE(PrintPageCount(document), std::numeric_limits<int>::max());
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = PdfPrinterTo(printer, QStringLiteral("last.pdf"));
    const int last = std::numeric_limits<int>::max();
    // First and last page are both the largest int. Counting one page further would overflow, so
    // the job has to stop by another test than passing the last page.
    QVERIFY(PrintSheets(printer, document, SheetLayout::FromProfile(), last, last));
    QCOMPARE(PdfPageCount(pdf), 1);
}

void TestPrinting::everyoneFollowsSavedLayout_data()
{
    QTest::addColumn<int>("button"); // of the settings dialog; 0: the profile is written elsewhere
    QTest::newRow("确定") << ControlId::kOk;
    QTest::newRow("应用") << SettingControl::kApply;
    // As another running Etikor would: printing and the preview still follow.
    QTest::newRow("saved elsewhere") << 0;
}

// Labels 100 mm wide: one column of eight a sheet, so the forty labels take
// five sheets instead of three. Both windows on the document, the preview,
// the print and the command line then count alike.
void TestPrinting::everyoneFollowsSavedLayout()
{
    QFETCH(int, button);
    CEtikorDoc* document = m_frame->ActiveDocument();
    // A second window on the same document, to show that a change of layout reaches both.
    m_frame->Action(CommandId::WindowNew)->trigger();
    const QList<CChildFrame*> windows = m_frame->ChildFrames();
    QCOMPARE(windows.size(), 2);
    // A failed check in a lambda returns from the lambda alone, so callers look at
    // QTest::currentTestFailed() before going on.
    const auto viewsShowFiveSheets = [&] {
        for (const CChildFrame* window : windows) {
            const CEtikorView* view = window->GetView();
            // Each view is measured at its own resolution, as its scroll height is in pixels.
            const int dpi = view->viewport()->logicalDpiY();
            QCOMPARE(view->PageText(), QStringLiteral("第 1 / 5 页"));
            QCOMPARE(view->ScrollExtentHeight(), ScrollExtentHeight(5, 215.0f, SheetScale::ForDpi(dpi, dpi)));
        }
    };

    if (button == 0) {
        LayoutSettings settings = LoadLayoutSettings();
        settings.m_idCx = 100;
        QVERIFY(SaveLayoutSettings(settings));
    } else {
        bool answered = false;
        // Queued before the action is triggered: the settings dialog is modal and holds up
        // trigger(), so the answer must come from its own event loop.
        QTimer::singleShot(0, this, [&] {
            // Closes the dialog on each way out, also when a check below fails or after 应用, which
            // need not close it. Left open, it would keep trigger() from returning.
            const auto close = qScopeGuard([] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            auto* dlg = qobject_cast<CSettingDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QLineEdit*>(ControlId::Name(SettingControl::kLabelWidth))->setText(QStringLiteral("100"));
            dlg->findChild<QPushButton*>(ControlId::Name(button))->click();
            answered = true;
        });
        m_frame->Action(CommandId::PaperLabelSettings)->trigger();
        // A check that failed inside the timer's lambda ended just that lambda; the flag tells
        // whether it got to its end.
        QVERIFY(answered);
        // Checked before anything is printed: saving from the dialog must update the views by
        // itself. With the profile written elsewhere they are looked at after the print.
        viewsShowFiveSheets();
        if (QTest::currentTestFailed())
            return;
    }

    int previewed = 0;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        if (auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog))
            previewed = preview->PageCount();
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    QCOMPARE(previewed, 5);

    QString pdf;
    int offered = 0;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        offered = dialog.maxPage();
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("followed.pdf"));
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrint)->trigger();
    QCOMPARE(offered, 5);
    QCOMPARE(PdfPageCount(pdf), 5);
    // With one column the page reads straight down, eight labels.
    QCOMPARE(LabelsOnPage(pdf, 1), Labels(0, 7));
    viewsShowFiveSheets();
    if (QTest::currentTestFailed())
        return;

    // A separate process on the same profile, so it can know the new layout just from what was
    // saved.
    const EtikorRun run = RunEtikor({QStringLiteral("--grid"), m_labelFile}, m_profile->ConfigHome());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QJsonObject grid = QJsonDocument::fromJson(run.output).object();
    QCOMPARE(grid.value(QStringLiteral("cols")).toInt(), 1);
    QCOMPARE(grid.value(QStringLiteral("perPage")).toInt(), 8);
    QCOMPARE(grid.value(QStringLiteral("pages")).toInt(), 5);
    QCOMPARE(document->m_nCols, 1u);
    QCOMPARE(document->m_nPerPage, 8u);
    QCOMPARE(document->m_nPages, 5u);
}

// A 20 mm square 40 mm in from the paper's corner, painted as a job paints
// a page: scaled from the paper's corner, then moved, then cut at the
// printable area. Offsets of 20 mm with scales far from 100 % put the
// square somewhere else if the two are swapped or taken from the
// printable area's corner.
void TestPrinting::calibrationScalesThenMoves_data()
{
    QTest::addColumn<PrinterCalibration>("calibration");
    QTest::addColumn<double>("marginMm"); // the printer's, on every side of a paper of 120 x 120 mm
    QTest::addColumn<QRectF>("squareMm"); // where the square lands on the paper, before the cut
    QTest::newRow("none") << PrinterCalibration{} << 0.0 << QRectF(40, 40, 20, 20);
    // Across 40 x 0.5 + 20 = 40 and down 40 x 1.5 + 20 = 80, with the square now 10 by 30. Moved
    // first and scaled after, it would land at 30, 90.
    QTest::newRow("half across, one and a half down")
        << PrinterCalibration{20, 20, 50, 150} << 0.0 << QRectF(40, 80, 10, 30);
    // Across 40 x 1.5 - 20 = 40 and down 40 x 0.5 - 10 = 10, with the square now 30 by 10.
    QTest::newRow("back, one and a half across, half down")
        << PrinterCalibration{-20, -10, 150, 50} << 0.0 << QRectF(40, 10, 30, 10);
    // The printable area ends 105 mm down the paper and the square would reach 110, so its last 5
    // mm are cut off.
    QTest::newRow("wide margins, cut below") << PrinterCalibration{20, 20, 50, 150} << 15.0 << QRectF(40, 80, 10, 30);
}

void TestPrinting::calibrationScalesThenMoves()
{
    QFETCH(PrinterCalibration, calibration);
    QFETCH(double, marginMm);
    QFETCH(QRectF, squareMm);
    constexpr int kPixelsPerMm = 5; // 127 dpi
    // ExactMatch keeps Qt from replacing 120 x 120 mm by a standard paper of nearly that size.
    const QPageLayout layout(QPageSize(QSizeF(120, 120), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                             QPageLayout::Millimeter);
    // As on a printer: the device is the printable area.
    const QRect printable = layout.paintRectPixels(127);
    // Just as large as the printable area: with margins of 15 mm, 90 mm or 450 pixels a side.
    QImage page(printable.size(), QImage::Format_RGB32);
    // 5000 dots a metre are the 5 pixels a millimetre used above, so the image's resolution agrees
    // with the layout's 127 dpi.
    page.setDotsPerMeterX(5000);
    page.setDotsPerMeterY(5000);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PaintPrintPage(
            painter, 1,
            [&](QPainter& p, int) {
                // Drawn in paper coordinates, from the paper's corner; bringing it into the
                // printable area is the work of PaintPrintPage.
                p.fillRect(QRectF(40 * kPixelsPerMm, 40 * kPixelsPerMm, 20 * kPixelsPerMm, 20 * kPixelsPerMm),
                           Qt::black);
            },
            calibration, layout);
    }
    const QRect onPaper(QPoint(qRound(squareMm.left() * kPixelsPerMm), qRound(squareMm.top() * kPixelsPerMm)),
                        QSize(qRound(squareMm.width() * kPixelsPerMm), qRound(squareMm.height() * kPixelsPerMm)));
    // From paper to image coordinates by taking off the margins, then cut at the image's edge.
    // With 15 mm margins the square starts at 25, 65 mm and is 25 mm high.
    const QRect expected = onPaper.translated(-printable.topLeft()) & page.rect();
    const QRect ink = InkBounds(page, page.rect());
    // The page is kept as a picture, one per row of the table, since the two rectangles alone
    // seldom explain a wrong place.
    if (ink != expected) {
        const QString saved = QDir::temp().filePath(
            QStringLiteral("tst_printing-calibrated-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        page.save(saved);
        qWarning("page saved as %s", qPrintable(saved));
    }
    QCOMPARE(ink, expected);
}

void TestPrinting::jobKeepsItsLayout_data()
{
    QTest::addColumn<QString>("job");
    QTest::newRow("PDF export") << QStringLiteral("pdf");
    QTest::newRow("PNG export") << QStringLiteral("png");
    QTest::newRow("print job") << QStringLiteral("print");
}

// Another Etikor saving the settings while a job runs changes nothing in
// that job: every page is painted from the layout it started with.
void TestPrinting::jobKeepsItsLayout()
{
    QFETCH(QString, job);
    CEtikorDoc& document = *m_frame->ActiveDocument();
    // Runs one job of the kind under test and returns its pages as images. A job that fails gives
    // an empty list, which the checks for three pages catch.
    const auto run = [&](const QString& name, bool changeMidway) {
        // Told after each page and acts once, after the first, so pages 2 and 3 are still to be
        // painted when the profile changes.
        const auto midway = [changeMidway](std::int64_t done) {
            if (!changeMidway || done != 1)
                return;
            LayoutSettings other = LoadLayoutSettings();
            // Offsets, title, rectangles, font and barcode all change, so a page that looked up
            // any of these again would come out different.
            other.m_nOffx += 20;
            other.m_nOffy += 15;
            other.m_strIDTitle = QStringLiteral("changed");
            other.m_titleRect = LabelRect{2, 12, 60, 10};
            other.m_contextRect = LabelRect{30, 5, 40, 15};
            other.m_logfont.lfHeight *= 2;
            QVERIFY(SaveLayoutSettings(other));
            BarcodeSettings barcode;
            barcode.m_type = BarcodeType::Code128;
            barcode.m_rect = LabelRect{1, 1, 60, 20};
            QVERIFY(SaveBarcodeSettings(barcode));
        };
        // Read once before the job begins; the job is handed this layout and must not go back to
        // the profile.
        const SheetLayout layout = SheetLayout::FromProfile();
        QList<QImage> pages;
        if (job == QLatin1String("png")) {
            const auto file = [&](std::int64_t n) {
                return m_dir->filePath(QStringLiteral("%1-%2.png").arg(name).arg(n));
            };
            if (!ExportPngs(document, layout, file, 72, {}, [&](std::int64_t done, std::int64_t) { midway(done); }))
                return pages;
            for (int n = 1; n <= 3; ++n)
                pages << QImage(file(n));
            return pages;
        }
        const QString pdf = m_dir->filePath(name + QStringLiteral(".pdf"));
        if (job == QLatin1String("pdf")) {
            if (!ExportPdf(document, layout, pdf, {}, [&](std::int64_t done, std::int64_t) { midway(done); }))
                return pages;
        } else {
            QPrinter printer(QPrinter::HighResolution);
            PdfPrinterTo(printer, name + QStringLiteral(".pdf"));
            // The callback has to return true, or the job would be taken as cancelled.
            if (!PrintSheets(printer, document, layout, 1, 3, {}, {}, [&](int done, int) {
                    midway(done);
                    return true;
                }))
                return pages;
        }
        return RenderPages(pdf);
    };
    const LayoutSettings before = LoadLayoutSettings();
    // Has to come first: the next run changes the profile for good, and this one supplies the
    // pages to compare with.
    const QList<QImage> steady = run(QStringLiteral("steady"), false);
    QCOMPARE(steady.size(), 3);
    const QList<QImage> changed = run(QStringLiteral("changed"), true);
    QCOMPARE(changed.size(), 3);
    // The profile did change, and a job started now shows it.
    QVERIFY(LoadLayoutSettings().m_nOffx == before.m_nOffx + 20);
    for (int page = 0; page < 3; ++page)
        QVERIFY2(changed[page] == steady[page], qPrintable(QStringLiteral("page %1 differs").arg(page + 1)));
    // A job begun after the change must look different. Otherwise the new settings might not show
    // on paper, and the equal pages above would prove nothing.
    QVERIFY(run(QStringLiteral("after"), false).value(1) != steady[1]);
}

QTEST_MAIN(TestPrinting)
#include "settings/SheetLayout.h"
#include "tst_printing.moc"
