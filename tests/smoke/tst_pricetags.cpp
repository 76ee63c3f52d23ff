#include "BarcodeReader.h"
#include "InkBounds.h"
#include "PrintDialogAnswers.h"
#include "PrintSystem.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "app/CommandIds.h"
#include "app/EtikorApp.h"
#include "app/EtikorView.h"
#include "app/MainFrame.h"
#include "dialogs/ControlIds.h"
#include "dialogs/RecordsOpenDlg.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "session/CommandLineInfo.h"

#include <QAction>
#include <QComboBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QtTest>

// Price tags from the sample product list in real windows: the sample
// price-tag layout in the profile, 文件 > 打开数据表... on
// samples/products.csv with 数量 as the quantity column, the labels in the
// view, then printed through the private print system, where every
// printed barcode scans back to its product's EAN-13, as often as its
// quantity says, in the list's order.
class TestPriceTags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openPrintAndScan();
};

namespace {

const QString kProducts = QStringLiteral(ETIKOR_SAMPLES "/products.csv");

// The sample layout's grid, millimetres from the paper's corner: 3 × 7
// cells of 60 × 38 with gaps of 2.5 and 2.
constexpr int kColumns = 3;
constexpr int kRows = 7;
constexpr int kDpi = 300;

QStringList ScanPages(const QString& pdf)
{
    const QList<QImage> pages = BarcodeReader::RasterisePdf(pdf, kDpi);
    if (pages.isEmpty())
        return {QStringLiteral("pdftoppm failed")};
    QStringList texts;
    const double px = kDpi / 25.4;
    for (const QImage& page : pages) {
        // One cell at a time: this reader asserts on several linear symbols in one picture.
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const QRectF mm(12.5 + column * 62.5, 9.5 + row * 40, 60, 38);
                const QImage cell = page.copy(QRectF(mm.topLeft() * px, mm.size() * px).toRect() & page.rect());
                if (const std::optional<BarcodeReader::Scan> scan = BarcodeReader::ScanOne(cell))
                    texts.append(scan->text);
            }
        }
    }
    return texts;
}

} // namespace

void TestPriceTags::init() { CHECKED(PrintSystem::RequireScheduler()); }

void TestPriceTags::cleanup() { UserDialogs::UseStandardDialogs(); }

void TestPriceTags::openPrintAndScan()
{
    CTempProfile profile;
    CHECKED(ReplaceFile(profile.FilePath(), ReadFile(QStringLiteral(ETIKOR_SAMPLES "/price-tag-profile.conf"))));

    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({})));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    QStringList filters;
    UserDialogs::s_chooseOpenFile = [&](QWidget*, const QString&, const QString&, const QStringList& offered) {
        filters = offered;
        return kProducts;
    };
    QString shownTable;
    UserDialogs::s_runDialog = [&](QDialog& dialog) {
        if (!qobject_cast<CRecordsOpenDlg*>(&dialog))
            return int(QDialog::Rejected);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        auto* quantity = dialog.findChild<QComboBox*>(ControlId::Name(RecordsOpenControl::kQuantity));
        auto* ok = dialog.findChild<QPushButton*>(ControlId::Name(ControlId::kOk));
        if (!quantity || !ok)
            return int(QDialog::Rejected);
        quantity->setCurrentIndex(quantity->findText(QStringLiteral("数量")));
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    };
    frame->Action(CommandId::OpenRecords)->trigger();
    QVERIFY(filters.join(u';').contains(QStringLiteral("*.csv")));

    CEtikorDoc* document = frame->ActiveDocument();
    QVERIFY(document);
    QCOMPARE(document->GetTitle(), QStringLiteral("products.csv"));
    QVERIFY(document->Records());
    QCOMPARE(document->LabelCount(), 3 + 1 + 6 + 12 + 2 + 0 + 4 + 1);
    QCOMPARE(frame->windowTitle(), QStringLiteral("products.csv - Etikor"));
    // A table is not offered again as a label file.
    QVERIFY(!frame->RecentFiles().Entries().contains(document->GetPathName()));

    CEtikorView* view = frame->ActiveView();
    QVERIFY(view);
    QCOMPARE(view->SheetTotal(), 2);
    QTRY_VERIFY(!InkBounds(view->viewport()->grab().toImage(), QRect(0, 0, 100000, 100000)).isEmpty());
    // Dark enough to be barcodes and text, not only outlines.
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    qint64 dark = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const uchar* line = shot.constScanLine(y);
        for (int x = 0; x < shot.width(); ++x)
            dark += line[x] < 64;
    }
    QVERIFY2(dark > 2000, qPrintable(QString::number(dark)));

    UserDialogs::s_runPrintDialog = [](QPrintDialog& dialog) {
        dialog.show();
        AnswerPrintDialog(dialog);
        return dialog.result();
    };
    frame->Action(CommandId::FilePrint)->trigger();
    QVERIFY(PrintSystem::WaitUntilIdle(PrintSystem::kPdfQueue));
    QCOMPARE(PrintSystem::LastJob(PrintSystem::kPdfQueue).state, IPP_JSTATE_COMPLETED);

    const QList<std::pair<QString, int>> products{{"6901234567809", 3},  {"6901234567816", 1}, {"6901234567823", 6},
                                                  {"6901234567830", 12}, {"6901234567847", 2}, {"6901234567854", 0},
                                                  {"6901234567861", 4},  {"6901234567878", 1}};
    QStringList expected;
    for (const auto& [code, count] : products) {
        for (int i = 0; i < count; ++i)
            expected.append(code);
    }
    QCOMPARE(ScanPages(PrintSystem::OutputFile(PrintSystem::kPdfQueue)), expected);
}

QTEST_MAIN(TestPriceTags)
#include "tst_pricetags.moc"
