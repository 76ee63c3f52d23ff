/*
 * Checks a print preview window against real printing and against very large documents. One test
 * prints a small label file to PDF, rasterises it and compares its ink page by page with what the
 * preview renders. The others share one main frame with a huge label file open. Each of them puts
 * a lambda in UserDialogs::s_runPreview, triggers the print preview command and drives the dialog
 * from inside that lambda. The lambdas only record what they see in locals of the test, and the
 * checks follow once the command has returned. The frame, its document and its print plan outlive
 * each test, so whatever a test changes there has to be put back or reset.
 */
#include "RenderedPages.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "dialogs/SheetPlanPanel.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "printing/PrintJob.h"
#include "printing/PrintPreviewDlg.h"
#include "render/SheetPainter.h"
#include "session/DocManager.h"
#include "settings/LayoutSettings.h"
#include "settings/PrinterCalibration.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <memory>

// Lets a PrinterCalibration be a column of test data. It stands outside the unnamed namespace
// because the macro specialises a template of Qt's.
Q_DECLARE_METATYPE(PrinterCalibration)

namespace {

// 2 columns and 8 rows of labels a sheet, each label one word.
constexpr int kLabelsPerSheet = 16;

// Printed pages are rasterised, and previewed, at this resolution, and
// agree to within kNear pixels (a third of a millimetre).
constexpr int kComparedDpi = 150;
constexpr int kNear = 2;

// Fixes the parts of the layout the tests depend on: no title, and one context rectangle.
// initTestCase calls it before making the document manager and the frame, so that what they read
// of the settings is already this.
void SaveLayout()
{
    LayoutSettings settings;
    settings.m_strIDTitle.clear();
    settings.m_contextRect = LabelRect{2, 2, 70, 20};
    SaveLayoutSettings(settings);
}

// A label file of so many labels, "L0", "L1", ..., written by the test.
QString LabelFile(const QTemporaryDir& dir, int labels)
{
    QByteArray content;
    for (int i = 0; i < labels; ++i)
        content += "L" + QByteArray::number(i) + "\n";
    // The count is part of the name, so the small and the huge file can lie in the same directory.
    const QString path = dir.filePath(QStringLiteral("labels-%1.etk").arg(labels));
    ReplaceFile(path, content);
    return path;
}

// A pixel outside the image counts as light. StrayInk relies on that: it looks up to kNear pixels
// past the edges, and the two images may differ in size.
bool Dark(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// The dark pixels of one image with no dark pixel of the other within
// kNear pixels. Two rasterisers draw a glyph's edges a pixel or two apart
// (hinting); a label moved, scaled or replaced strays further.
int StrayInk(const QImage& from, const QImage& other)
{
    int stray = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            if (!Dark(from, x, y))
                continue;
            // Searches a square of 5 by 5 pixels around the dark one; both loops test near, so the
            // search ends at the first hit. The count goes one way only: ink that other has and
            // from lacks is not seen, so callers compare in both directions.
            bool near = false;
            for (int dy = -kNear; dy <= kNear && !near; ++dy)
                for (int dx = -kNear; dx <= kNear && !near; ++dx)
                    near = Dark(other, x + dx, y + dy);
            stray += near ? 0 : 1;
        }
    }
    return stray;
}

// Matches the whole text exactly, at any depth below the widget, and gives nullptr when no action
// has it.
QAction* ActionNamed(const QWidget& widget, const QString& text)
{
    for (QAction* action : widget.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The first page in a grab of the view: the white rectangle whose top-left
// corner comes first, as far right and down as it stays white.
QRect PaperIn(const QImage& shot)
{
    // The mask drops the alpha byte, so only pure white of any opacity counts. Only the upper
    // bounds are tested, since the coordinates start inside the image and only grow.
    const auto white = [&shot](int x, int y) {
        return x < shot.width() && y < shot.height() && (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    };
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!white(x, y))
                continue;
            // Only the top row and the left column are followed, so ink further inside the page
            // does not cut the rectangle short. Both ends are the last white pixels, and QRect
            // takes its two corners as included: from x = 10 to right = 109 the width is 100.
            int right = x;
            while (white(right + 1, y))
                ++right;
            int bottom = y;
            while (white(x, bottom + 1))
                ++bottom;
            return QRect(QPoint(x, y), QPoint(right, bottom));
        }
    }
    // With no white pixel the rectangle is null, which the caller detects with isEmpty().
    return {};
}

} // namespace

// The preview window: its pages are the printed pages, it opens at once
// for any number of them and paints only those in view.
class TestPrintPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void previewPageIsPrintedPage_data();
    void previewPageIsPrintedPage();
    void hugeDocumentPaintsOnlyPagesInView_data();
    void hugeDocumentPaintsOnlyPagesInView();
    void opensFittingWholePage_data();
    void opensFittingWholePage();
    void closes_data();
    void closes();
    void cancelledPrintLeavesPrinterAsItWas();
    void resizeKeepsPageInView();
    void wheelZoomsByNotchSteps();

private:
    // Declared in order of dependence, as members are destroyed in reverse: the frame holds a
    // plain pointer to the document manager and has to go before it.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CDocManager> m_documents;
    std::unique_ptr<CMainFrame> m_frame;
    // 40 labels, two and a half sheets of 16, for the test that compares every page.
    QString m_smallFile;
    // 200000 labels, opened once in the shared frame because importing them for each test would be
    // repeated work.
    QString m_hugeFile;
};

void TestPrintPreview::initTestCase()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    SaveLayout();
    m_smallFile = LabelFile(*m_dir, 40);
    m_hugeFile = LabelFile(*m_dir, 200000);
    m_documents = std::make_unique<CDocManager>();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
    QVERIFY(m_frame->OpenFile(m_hugeFile));
    // 200000 / 16 is exactly 12500, the page count the test data below is written for.
    QCOMPARE(m_frame->ActiveDocument()->m_nPages, 200000u / kLabelsPerSheet);
}

// The frame goes first, since it was given a pointer to the document manager. The temporary
// directory stays until the test object itself is destroyed.
void TestPrintPreview::cleanupTestCase()
{
    m_frame.reset();
    m_documents.reset();
    m_profile.reset();
}

// Runs after every data row, including a failed one. The dialog lambdas capture the test's locals
// by reference, so none may be called after its test has returned.
void TestPrintPreview::cleanup() { UserDialogs::UseStandardDialogs(); }

// Each page of the preview, at the resolution its PDF is rasterised at,
// puts its ink where the printed page does, to within two pixels: the
// calibration, the printable area's corner, the start cell and the copies
// all as printed.
void TestPrintPreview::previewPageIsPrintedPage_data()
{
    QTest::addColumn<PrinterCalibration>("calibration");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("copies");
    QTest::newRow("as it is") << PrinterCalibration{} << 1 << 1;
    QTest::newRow("calibrated") << PrinterCalibration{2.5, -1.5, 98.5, 101.5} << 1 << 1;
    QTest::newRow("start cell") << PrinterCalibration{} << 7 << 1;
    QTest::newRow("copies") << PrinterCalibration{} << 1 << 3;
    QTest::newRow("all at once") << PrinterCalibration{-2, 3, 101, 99} << 12 << 2;
}

void TestPrintPreview::previewPageIsPrintedPage()
{
    QFETCH(PrinterCalibration, calibration);
    QFETCH(int, start);
    QFETCH(int, copies);
    CEtikorDoc document;
    QVERIFY(document.ImportLabelFile(m_smallFile).ok());
    const SheetPlan plan{start, copies};
    const int pages = PrintPageCount(document, plan);
    const CSheetPainter sheets(document, SheetLayout::FromProfile(), plan);
    // The one callback serves both the print job and the preview, so a difference between them
    // cannot come from the painting. Pages count from 1 and sheets from 0, hence the - 1. It holds
    // sheets by reference, so sheets and document have to outlive the job and the preview.
    const PaintPage paint = [&sheets](QPainter& painter, int page) { sheets.PaintSheet(painter, page - 1); };

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = m_dir->filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    UseSheetPaper(printer, LoadLayoutSettings());
    // A printable area away from the paper's corner, as a printer has.
    printer.setPageMargins(QMarginsF(6, 9, 4, 5), QPageLayout::Millimeter);
    QVERIFY(RunPrintJob(printer, PageChoice{1, pages, {}}, paint, calibration));
    // One image a page is required before going on, because the loop below indexes printed by page
    // number.
    const QList<QImage> printed = RenderPages(pdf, kComparedDpi);
    QCOMPARE(printed.size(), pages);

    // Built on the printer that has just printed, so that it has the same paper and margins to
    // work from.
    CPrintPreviewDlg preview(printer);
    preview.SetPages(pages, paint, calibration);
    QCOMPARE(preview.PageCount(), pages);
    // Finds the zoom at which the preview has the resolution of the rasterised PDF. If zoom 1 gave
    // 96 dpi, it would be 150 / 96 = 1.5625. The check after it makes sure that rounding has not
    // moved the result off 150, which would make the images differ in size.
    const double zoom = double(kComparedDpi) / preview.DpiAt(1);
    QCOMPARE(preview.DpiAt(zoom), kComparedDpi);
    for (int page = 1; page <= pages; ++page) {
        const QImage shown = preview.RenderPage(page, zoom).convertToFormat(QImage::Format_RGB32);
        const QImage& expected = printed[page - 1];
        // Both directions are needed: the first counts ink the preview has and the printed page
        // lacks, the second ink the preview has lost.
        const int stray = StrayInk(shown, expected) + StrayInk(expected, shown);
        // The images are saved before the checks, because a failing check returns from the
        // function at once. They go to the system's temporary directory, since m_dir is deleted at
        // the end of the run.
        if (shown.size() != expected.size() || stray != 0) {
            const QString saved = QDir(QDir::tempPath()).filePath(QStringLiteral("tst_printpreview-page%1-").arg(page));
            shown.save(saved + QStringLiteral("shown.png"));
            expected.save(saved + QStringLiteral("printed.png"));
        }
        QCOMPARE(shown.size(), expected.size());
        QVERIFY2(
            stray == 0,
            qPrintable(QStringLiteral("page %1: %2 pixels of ink away from the printed page's").arg(page).arg(stray)));
    }
}

// 200,000 labels, 12,500 sheets: the preview counts them all, shows the
// pages the user goes to and paints no page out of view; so it does for
// as many sheets as an int counts.
void TestPrintPreview::hugeDocumentPaintsOnlyPagesInView_data()
{
    // A step is the text of an action to trigger, except "field" (types into the page box),
    // "copies" (sets two copies) and the empty one, which does nothing. Besides leastShown there
    // is an upper bound: fewer than a hundredth of the pages may be shown, so under 125 of 12500.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("leastShown");
    QTest::addColumn<std::uint32_t>("sheets"); // 0: as many as the labels fill
    QTest::newRow("opened") << "" << 1 << 12500 << 1 << 0u;
    QTest::newRow("下一页") << "下一页" << 2 << 12500 << 1 << 0u;
    QTest::newRow("末页") << "末页" << 12500 << 12500 << 1 << 0u;
    QTest::newRow("page field") << "field" << 7000 << 12500 << 1 << 0u;
    QTest::newRow("双页") << "双页" << 1 << 12500 << 2 << 0u;
    QTest::newRow("全部页面") << "全部页面" << 1 << 12500 << 20 << 0u;
    QTest::newRow("two copies") << "copies" << 1 << 25000 << 1 << 0u;
    // The document is given 4294967295 sheets, more than an int holds; the preview is expected to
    // stop at 2147483647 pages and still reach the last one.
    const int most = std::numeric_limits<int>::max();
    QTest::newRow("末页 of the most sheets")
        << "末页" << most << most << 1 << std::numeric_limits<std::uint32_t>::max();
}

void TestPrintPreview::hugeDocumentPaintsOnlyPagesInView()
{
    QFETCH(QString, step);
    QFETCH(int, current);
    QFETCH(int, pageCount);
    QFETCH(int, leastShown);
    QFETCH(std::uint32_t, sheets);
    // The controller is shared by all rows, so a plan left by an earlier one, such as two copies,
    // would change the page count here.
    m_frame->PrintController().SetPlan({});
    CEtikorDoc& document = *m_frame->ActiveDocument();
    // Remembered because the row may overwrite the shared document's page count. It is put back
    // right after the command returns, before any check can leave the function.
    const std::uint32_t filled = document.m_nPages;
    if (sheets != 0)
        document.m_nPages = sheets;
    // No row expects -1, so the checks fail if the lambda is never called or gives up early.
    int count = -1;
    int page = -1;
    QList<int> shown;
    int painted = -1;
    QString failure;
    // Called in place of running the dialog, while the command is being triggered. Failures are
    // kept in a string, because QVERIFY returns without a value and cannot be used in a lambda
    // that returns int.
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        auto* panel = dialog.findChild<CSheetPlanPanel*>();
        if (!preview || !panel)
            return int(QDialog::Rejected);
        preview->resize(1000, 800);
        preview->show();
        QWidget* view = preview->View()->viewport();
        // Grabbing draws the viewport at once, so the painted pages can be counted without waiting
        // for the event loop.
        view->grab();
        // The first page, and at most a glimpse of the next.
        const QList<int> opened = preview->PagesShown();
        if (!opened.contains(1) || opened.size() > 2 || preview->PaintedPages() > opened.size())
            failure = QStringLiteral("opened showing %1 pages (from %3) after painting %2")
                          .arg(opened.size())
                          .arg(preview->PaintedPages())
                          .arg(opened.value(0));
        // PaintedPages() keeps counting from the opening on; subtracting this leaves only the
        // pages painted because of the step.
        const int before = preview->PaintedPages();
        if (step == QLatin1String("field")) {
            auto* field = dialog.findChild<QSpinBox*>(QStringLiteral("page"));
            field->setValue(current);
        } else if (step == QLatin1String("copies")) {
            panel->CopiesBox()->setValue(2);
        } else if (!step.isEmpty()) {
            QAction* action = ActionNamed(dialog, step);
            if (!action)
                failure = QStringLiteral("no %1 button").arg(step);
            else
                action->trigger();
        }
        view->grab();
        count = preview->PageCount();
        page = preview->CurrentPage();
        shown = preview->PagesShown();
        painted = preview->PaintedPages() - before;
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    document.m_nPages = filled;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(count, pageCount);
    QCOMPARE(page, current);
    QVERIFY2(shown.contains(current), qPrintable(QStringLiteral("page %1 not among those shown").arg(current)));
    // A run of pages around the one gone to, as many as fit.
    QVERIFY2(shown.size() >= leastShown && shown.size() < pageCount / 100,
             qPrintable(QStringLiteral("%1 pages shown").arg(shown.size())));
    // Page numbers must follow one another without gaps or repeats. A single page passes without a
    // comparison.
    for (qsizetype i = 1; i < shown.size(); ++i)
        QCOMPARE(shown[i], shown[i - 1] + 1);
    // Painted again only where something changed, and never more than is shown.
    QVERIFY2(painted <= shown.size(),
             qPrintable(QStringLiteral("%1 pages painted, %2 shown").arg(painted).arg(shown.size())));
    // The bound above would also hold if nothing were painted, so a step has to have painted at
    // least one page.
    if (!step.isEmpty())
        QVERIFY(painted > 0);
}

// It opens fitting a whole page into the window, most of its height;
// 适合宽度 fills the width, 适合整页 goes back.
void TestPrintPreview::opensFittingWholePage_data()
{
    QTest::addColumn<QString>("fit");
    QTest::newRow("opened") << "";
    QTest::newRow("适合宽度") << "适合宽度";
    QTest::newRow("适合整页") << "适合整页";
}

void TestPrintPreview::opensFittingWholePage()
{
    QFETCH(QString, fit);
    QRect paper;
    QSize view;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        preview->show();
        if (!fit.isEmpty()) {
            // Width is fitted first even in the 适合整页 row; the window opens fitting the whole page,
            // so without this that action would pass without doing anything.
            ActionNamed(dialog, QStringLiteral("适合宽度"))->trigger();
            if (QAction* action = ActionNamed(dialog, fit))
                action->trigger();
        }
        // Only the viewport is grabbed, so white in the toolbar or other widgets is not taken for
        // the page. The view's size is read from the same image, which keeps both in the same
        // pixels on a scaled display.
        const QImage shot = preview->View()->viewport()->grab().toImage();
        view = shot.size();
        paper = PaperIn(shot);
        return int(QDialog::Accepted);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    QVERIFY(!paper.isEmpty());
    if (fit == QStringLiteral("适合宽度")) {
        QVERIFY2(paper.width() > view.width() * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(paper.width()).arg(view.width())));
    } else {
        // The page is grown by a pixel on each side first, so it must have a visible margin all
        // round: a page that just touches the edge of the view might be cut there.
        QVERIFY2(QRect(QPoint(0, 0), view).contains(paper.adjusted(-1, -1, 1, 1)),
                 qPrintable(QStringLiteral("the page %1,%2 %3x%4 is cut by the view %5x%6")
                                .arg(paper.x())
                                .arg(paper.y())
                                .arg(paper.width())
                                .arg(paper.height())
                                .arg(view.width())
                                .arg(view.height())));
        // In a view 800 pixels high the page has to be taller than 640, so a page that fits only
        // because it is tiny fails.
        QVERIFY2(paper.height() > view.height() * 8 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(paper.height()).arg(view.height())));
    }
}

void TestPrintPreview::closes_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("关闭") << false;
    QTest::newRow("Escape") << true;
}

void TestPrintPreview::closes()
{
    QFETCH(bool, escape);
    bool closed = false;
    int result = -1;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        dialog.show();
        if (escape) {
            // The key goes to the page view and not to the dialog, so the view must not swallow
            // Escape.
            QTest::keyClick(qobject_cast<CPrintPreviewDlg*>(&dialog)->View(), Qt::Key_Escape);
        } else if (QAction* close = ActionNamed(dialog, QStringLiteral("关闭"))) {
            close->trigger();
        }
        closed = !dialog.isVisible();
        result = dialog.result();
        return result;
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    // Checked apart from the result, because a QDialog that was never closed also reports
    // Rejected.
    QVERIFY(closed);
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestPrintPreview::cancelledPrintLeavesPrinterAsItWas()
{
    QString before;
    QString after;
    QPrinter::OutputFormat formatBefore = QPrinter::PdfFormat;
    QPrinter::OutputFormat formatAfter = QPrinter::PdfFormat;
    // Stands in for a user who picks PDF output and then cancels: the printer is already changed
    // when the dialog is rejected.
    UserDialogs::s_runPrintDialog = [](QPrintDialog& dialog) {
        // Picking another destination in Qt's dialog sets the printer at once.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(QStringLiteral("/tmp/elsewhere.pdf"));
        return int(QDialog::Rejected);
    };
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        before = preview->Printer().outputFileName();
        formatBefore = preview->Printer().outputFormat();
        // Runs the print dialog lambda above from within the preview's lambda. The printer's state
        // is read on both sides of the call, and both file name and format are compared, as the
        // dialog changes both.
        preview->Print();
        after = preview->Printer().outputFileName();
        formatAfter = preview->Printer().outputFormat();
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    QCOMPARE(after, before);
    QCOMPARE(formatAfter, formatBefore);
}

void TestPrintPreview::resizeKeepsPageInView()
{
    QList<int> shownBefore;
    QList<int> shownAfter;
    int current = 0;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        preview->resize(900, 700);
        preview->show();
        preview->SetViewMode(CPrintPreviewDlg::PreviewMode::AllPages);
        preview->SetZoom(0.25);
        // A page far down, so that it moves a long way when more pages fit across. With 5 to a row
        // page 301 is in row 61, with 9 in row 34; a view that merely kept its scroll position
        // would lose it.
        preview->SetCurrentPage(301);
        preview->View()->grab();
        shownBefore = preview->PagesShown();
        preview->resize(1500, 700); // more pages across
        // Lets events still pending from the resize be handled before the view is drawn again.
        QCoreApplication::processEvents();
        preview->View()->grab();
        shownAfter = preview->PagesShown();
        current = preview->CurrentPage();
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    QVERIFY(shownBefore.contains(301));
    QVERIFY2(shownAfter.contains(301), qPrintable(QStringLiteral("shown from %1").arg(shownAfter.value(0))));
    // The current page may have changed with the new arrangement, but it has to be one the user
    // can see.
    QVERIFY(shownAfter.contains(current));
}

void TestPrintPreview::wheelZoomsByNotchSteps()
{
    QList<double> zooms;
    UserDialogs::s_runPreview = [&](QDialog& dialog) {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        preview->show();
        preview->SetZoom(1.0);
        QWidget* view = preview->View()->viewport();
        const QPoint at(50, 50);
        // Qt reports 120 for one notch of a usual wheel. From 1.0 the first notch gives 1.25, the
        // first half changes nothing, the second completes a step to 1.5, and -240 goes back two
        // steps to 1.0.
        for (const int delta : {120, 60, 60, -240}) {
            // Control is held, as it is the zoom gesture being tested, and the pixel delta is left
            // empty so that only the angle counts. sendEvent delivers at once, so the zoom can be
            // read straight after.
            QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &event);
            zooms << preview->Zoom();
        }
        return int(QDialog::Rejected);
    };
    m_frame->Action(CommandId::FilePrintPreview)->trigger();
    // A notch is a step; half a notch waits for the other half.
    QCOMPARE(zooms, (QList<double>{1.25, 1.25, 1.5, 1.0}));
}

// Makes the QApplication that widgets need and runs the slots in order. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestPrintPreview)
#include "settings/SheetLayout.h"
#include "tst_printpreview.moc"
