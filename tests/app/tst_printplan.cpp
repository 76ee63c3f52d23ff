// Printing with a plan (start cell, copies per label) chosen in the print
// dialog and the preview, and the progress window with its cancel button.

#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/PrintController.h"
#include "dialogs/SheetPlanPanel.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "session/DocManager.h"
#include "settings/LayoutSettings.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The labels "L00", "L01", ... a page of a PDF shows, in reading order.
QStringList LabelsOnPage(const QString& pdf, int page)
{
    // Runs pdftotext on that one page, since first and last page are the same number, and reads
    // the text from its standard output. With -layout the text keeps its place on the sheet, so
    // the matches come row by row, left to right.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished is also false when the tool could not be started. The marker then stands in
    // for the labels, so the comparison fails with a readable reason instead of an empty list.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList labels;
    static const QRegularExpression label(QStringLiteral("L\\d\\d"));
    for (const QRegularExpressionMatch& match : label.globalMatch(QString::fromUtf8(process.readAllStandardOutput())))
        labels << match.captured();
    return labels;
}

// Copies of one label stand next to each other: {"L38", "L39"} with 2 copies gives L38, L38, L39,
// L39, the order in which the cells are filled.
QStringList Repeated(std::initializer_list<const char*> labels, int copies)
{
    QStringList out;
    for (const char* label : labels) {
        for (int i = 0; i < copies; ++i)
            out << QString::fromLatin1(label);
    }
    return out;
}

} // namespace

// Each test that drives a command puts a function in place of the real dialog through the
// UserDialogs hooks and then triggers the menu action. The hook runs inside trigger(), where it
// can work the panel of the dialog it is given; the checks follow once trigger() has returned.
// cancelledJobLeavesNothing calls the controller directly instead.
class TestPrintPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void printDialogTabSetsPlan();
    void previewFollowsPlan();
    void cancelledJobLeavesNothing();
    void progressWindowCancels();

private:
    // Turns the given printer into one that writes a PDF, so no print device is needed. The path
    // lies in m_dir and is gone once init() replaces that directory.
    QString PdfPrinterTo(QPrinter& printer, const QString& name)
    {
        const QString path = m_dir->filePath(name);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return path;
    }

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CDocManager> m_documents;
    // Built with a plain pointer to m_documents, so it must be destroyed before it; the order of
    // declaration ensures that too.
    std::unique_ptr<CMainFrame> m_frame;
    QStringList m_messages;
};

void TestPrintPlan::init()
{
    // The profile comes before the settings are saved and the frame is built, so both find it in
    // place.
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    LayoutSettings settings; // 2 columns and 8 rows: 16 labels a sheet
    settings.m_strIDTitle.clear();
    settings.m_contextRect = LabelRect{2, 2, 70, 20};
    SaveLayoutSettings(settings);

    QByteArray content;
    // Two digits with a leading zero, L00 to L39, because LabelsOnPage looks for exactly two.
    for (int i = 0; i < 40; ++i)
        content += QStringLiteral("L%1\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    const QString labels = m_dir->filePath(QStringLiteral("forty.etk"));
    ReplaceFile(labels, content);

    // One test object serves all the tests, so messages of the test before must go. Collecting
    // them instead of showing a box keeps the run from waiting for a click, and lets a test check
    // that none came.
    m_messages.clear();
    UserDialogs::s_showMessage = [this](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
        m_messages << text;
    };
    m_documents = std::make_unique<CDocManager>();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    // A failure here makes Qt Test skip the test function itself.
    QVERIFY(m_frame->OpenFile(labels));
}

void TestPrintPlan::cleanup()
{
    m_frame.reset();
    m_documents.reset();
    m_profile.reset();
    // The hooks capture locals of the finished test by reference, so they must not stay installed.
    // Done here because cleanup() also runs after a check has failed.
    UserDialogs::UseStandardDialogs();
}

void TestPrintPlan::printDialogTabSetsPlan()
{
    QString pdf;
    int maxPage = 0;
    UserDialogs::s_runPrintDialog = [&](QPrintDialog& dialog) {
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        // Without the panel the print is refused and maxPage stays 0, so the checks below fail.
        if (!panel)
            return int(QDialog::Rejected);
        // Cells count from 1: starting at 5 leaves cells 1 to 4 empty.
        panel->StartBox()->setValue(5);
        panel->CopiesBox()->setValue(2);
        // Read after both boxes are set, so it shows whether the dialog's page range follows the
        // panel while the dialog is still open.
        maxPage = dialog.maxPage();
        pdf = PdfPrinterTo(*dialog.printer(), QStringLiteral("plan.pdf"));
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrint)->trigger();
    // 4 empty cells and 80 copies: 84 cells, 6 sheets; the range follows at once.
    QCOMPARE(maxPage, 6);
    QVERIFY(!pdf.isEmpty());
    // Sheet 1 has 16 - 4 = 12 cells left, which is 6 labels twice. Five sheets take 80 of the 84
    // cells, so the last 4 on sheet 6 are L38 and L39 twice.
    QCOMPARE(LabelsOnPage(pdf, 1), Repeated({"L00", "L01", "L02", "L03", "L04", "L05"}, 2));
    QCOMPARE(LabelsOnPage(pdf, 6), Repeated({"L38", "L39"}, 2));
    QCOMPARE(m_messages, QStringList());
    // Remembered for the run: the next print dialog starts from it.
    QCOMPARE(m_frame->PrintController().Plan().start, 5);
    QCOMPARE(m_frame->PrintController().Plan().copies, 2);
}

void TestPrintPlan::previewFollowsPlan()
{
    // Page counts at 16 cells a sheet, rounded up: 40 / 16 gives 3, 55 / 16 gives 4 and 815 / 16
    // gives 51.
    QList<int> shown;
    UserDialogs::s_runPreview = [&](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        if (!preview || !panel)
            return int(QDialog::Rejected);
        // Asks for the first rendering explicitly. The later counts are read with no such call, so
        // the panel itself has to bring the preview up to date.
        preview->updatePreview();
        shown << preview->pageCount();
        panel->StartBox()->setValue(16); // the last cell
        shown << preview->pageCount();
        panel->CopiesBox()->setValue(20); // more than a sheet holds
        shown << preview->pageCount();
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    // 40 labels; 15 + 40 cells; 15 + 800 cells.
    QCOMPARE(shown, (QList<int>{3, 4, 51}));
}

void TestPrintPlan::cancelledJobLeavesNothing()
{
    CRecordingSink sink;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = PdfPrinterTo(printer, QStringLiteral("cancelled.pdf"));
    QList<int> told;
    const bool printed =
        CPrintController::PrintPages(printer, *m_frame->ActiveDocument(), 1, 3, {}, {}, [&told](int done, int total) {
            // Notes each report and returns false at the second sheet, which stops the job: sheet
            // 3 of 3 is never reported.
            told << done << total;
            return done < 2;
        });
    QVERIFY(!printed);
    QCOMPARE(told, (QList<int>{1, 3, 2, 3}));
    // Not even a partly written PDF may stay behind.
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(sink.warnings, QStringList());
}

void TestPrintPlan::progressWindowCancels()
{
    // 4,000 labels, each 999 times: about 250,000 sheets, far more than
    // the progress window's delay; cancelled on its second sheet.
    QByteArray content;
    // The numbers wrap at 100 to keep two digits; repeats do no harm, as this PDF is never read.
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
    QString label;
    bool hadCancel = false;
    QTimer watch;
    watch.setInterval(20);
    // The timer can fire only while events are processed during the job, so a job that never lets
    // them through would not be cancelled here.
    connect(&watch, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            // A progress dialog can exist before its delay is over; it counts only once it is
            // visible.
            if (!progress || !progress->isVisible())
                continue;
            // The text and button are read before cancel(), which resets the dialog.
            label = progress->labelText();
            hadCancel = progress->findChild<QPushButton*>() != nullptr;
            progress->cancel();
            watch.stop();
        }
    });
    watch.start();
    m_frame->Action(CommandId::FilePrint)->trigger();
    // Needed when the job ended without a window being seen; label is then empty and the next
    // check fails.
    watch.stop();
    // 4,000 × 999 = 3,996,000 labels at 16 a sheet make exactly 249,750 sheets. The current sheet
    // is left open, as it depends on the machine's speed.
    QVERIFY2(QRegularExpression(QStringLiteral("^正在打印“many.etk”：第 \\d+ / 249750 张$")).match(label).hasMatch(),
             qPrintable(label));
    QVERIFY(hadCancel);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(m_messages, QStringList());
}

QTEST_MAIN(TestPrintPlan)
#include "tst_printplan.moc"
