// Barcodes printed through the print system, and written by the command
// line, scan back to the labels' data; labels whose data no symbol carries
// are named on standard error, and the run still succeeds.

#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"

#include "BarcodeReader.h"
#include "EtikorProcess.h"
#include "PrintSystem.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(BarcodeType)
Q_DECLARE_METATYPE(LabelRect)

namespace {

constexpr int kDpi = 300;

// Every symbol on every page of a PDF as pdftoppm paints it at kDpi, in
// reading order: page by page, each row's cells left to right.
QStringList ScanPdf(const QString& pdf)
{
    const QList<QImage> pages = BarcodeReader::RasterisePdf(pdf, kDpi);
    if (pages.isEmpty())
        return {QStringLiteral("pdftoppm failed")};
    QStringList texts;
    const double px = kDpi / 25.4;
    for (const QImage& page : pages) {
        // One cell at a time, a few millimetres more for the printer's margins.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 2; ++column) {
                const QRectF mm(10 + column * 100 - 4, 15 + row * 65 - 4, 90 + 8, 60 + 8);
                const QImage cell = page.copy(QRectF(mm.topLeft() * px, mm.size() * px).toRect() & page.rect());
                if (const std::optional<BarcodeReader::Scan> scan = BarcodeReader::ScanOne(cell))
                    texts.append(scan->text);
            }
        }
    }
    return texts;
}

} // namespace

class TestBarcodePrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void printedAndExportedScanBack_data();
    void printedAndExportedScanBack();

private:
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBarcodePrint::init()
{
    CHECKED(PrintSystem::RequireScheduler());
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A4, the queues' own paper: two columns of 90 x 60 mm labels.
    LayoutSettings layout;
    layout.m_pageCx = 210;
    layout.m_pageCy = 297;
    layout.m_nOffx = 10;
    layout.m_nOffy = 15;
    layout.m_idCx = 90;
    layout.m_idCy = 60;
    layout.m_idOffCx = 10;
    layout.m_idOffCy = 5;
    QVERIFY(SaveLayoutSettings(layout));
}

void TestBarcodePrint::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

void TestBarcodePrint::printedAndExportedScanBack_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<LabelRect>("rect");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("notice"); // on standard error; empty: none

    QTest::newRow("qr chinese") << BarcodeType::Qr << LabelRect{5, 5, 45, 45}
                                << QStringList{QStringLiteral("物料号 MAT-0000001 价格 12.90元"),
                                               QStringLiteral("物料号 MAT-0000002"),
                                               QStringLiteral("https://example.com/p?id=3"), QStringLiteral("箱号 4")}
                                << QString();
    QTest::newRow("code128 with a label it cannot carry")
        << BarcodeType::Code128 << LabelRect{5, 10, 80, 35}
        << QStringList{QStringLiteral("MAT-0001"), QStringLiteral("MAT-0002"), QStringLiteral("物料"),
                       QStringLiteral("MAT-0004"), QStringLiteral("价格")}
        << QStringLiteral("2 个标签的内容做不成条码或条码放不进条码框，这些标签不带条码；第一个是第 3 个标签。");
}

void TestBarcodePrint::printedAndExportedScanBack()
{
    QFETCH(BarcodeType, type);
    QFETCH(LabelRect, rect);
    QFETCH(QStringList, labels);
    QFETCH(QString, notice);
    BarcodeSettings barcode;
    barcode.m_type = type;
    barcode.m_rect = rect;
    QVERIFY(SaveBarcodeSettings(barcode));
    const QString labelFile = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(labelFile, labels.join(u'\n').toUtf8() + '\n');

    // Each symbol on its own label's cell: the labels in order, less those
    // the kind cannot carry.
    QStringList expected;
    for (const QString& label : labels) {
        if (type == BarcodeType::Qr || label.front().unicode() < 0x80)
            expected.append(label);
    }

    const QString pdf = m_dir->filePath(QStringLiteral("sheets.pdf"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("-p"), labelFile}, QStringList{QStringLiteral("--pdf"), pdf, labelFile}}) {
        const EtikorRun run = RunEtikor(arguments, m_profile->ConfigHome());
        QCOMPARE(run.exitCode, 0);
        if (notice.isEmpty())
            QVERIFY2(!run.errors.contains(QStringLiteral("条码")), qPrintable(run.errors));
        else
            QVERIFY2(run.errors.contains(notice), qPrintable(run.errors));
    }
    QVERIFY(PrintSystem::WaitUntilIdle(PrintSystem::kPdfQueue));
    QCOMPARE(PrintSystem::LastJob(PrintSystem::kPdfQueue).state, IPP_JSTATE_COMPLETED);
    QCOMPARE(ScanPdf(PrintSystem::OutputFile(PrintSystem::kPdfQueue)), expected);
    QCOMPARE(ScanPdf(pdf), expected);
}

QTEST_MAIN(TestBarcodePrint)
#include "tst_barcodeprint.moc"
