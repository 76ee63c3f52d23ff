/*
 * Runs the program with a layout file given on the command line and compares the outcome with what
 * the profile, the exports or the shipped samples lead one to expect. Each test writes its layout,
 * labels or table into a temporary folder, starts the program against a temporary profile and
 * looks at exit status, messages and images. Commands that would print are tried solely with input
 * that must be refused, so no printer is needed. The painting happens in the started program; here
 * images are merely loaded and compared.
 */
#include "EtikorProcess.h"
#include "InkBounds.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "layoutfile/LayoutFileWriter.h"
#include "layoutfile/LayoutLogo.h"
#include "settings/SheetLayout.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// --layout FILE: the run paints the file's layout, exactly as the same
// layout stored in the profile paints, and leaves the profile as it was; a
// bad file ends the run naming it. The samples print the product list.
class TestLayoutOption : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sameAsStoredAndProfileUntouched();
    void badFileNamed_data();
    void badFileNamed();
    void printRefusesTableAsExportsDo_data();
    void printRefusesTableAsExportsDo();
    void samplesPrintProducts_data();
    void samplesPrintProducts();

private:
    // Ties each run to the test's own profile, the same one that SaveLayoutSettings and
    // SaveBarcodeSettings write in this process.
    [[nodiscard]] EtikorRun Etikor(const QStringList& arguments) const
    {
        return RunEtikor(arguments, m_profile->ConfigHome());
    }

    // Holds the stored layout; one test also compares its file byte for byte before and after a
    // run.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Called before each data row as well, so files written for one row, or left out on purpose, don't
// reach the next.
void TestLayoutOption::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestLayoutOption::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

// First exports from the profile, then writes that layout to a file, overwrites the profile,
// deletes the logo and exports again from the file. Equal pixels show that the file carries the
// whole layout, and equal profile bytes that the run stored nothing. The order matters: the file
// must be written while profile and logo still exist.
void TestLayoutOption::sameAsStoredAndProfileUntouched()
{
    // A layout with every kind of part: grid, title, text, logo, barcode.
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const QString logoPath = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(logoPath));
    SheetLayout layout;
    layout.sheet.m_pageCx = 100;
    layout.sheet.m_pageCy = 60;
    layout.sheet.m_idCx = 48;
    layout.sheet.m_idCy = 28;
    layout.sheet.m_strIDTitle = QStringLiteral("标题");
    layout.sheet.m_strIDImg = logoPath;
    layout.sheet.m_imageRect = {1, 1, 6, 6};
    layout.sheet.m_titleRect = {8, 1, 30, 6};
    layout.sheet.m_contextRect = {1, 8, 30, 18};
    layout.barcode = {{28, 8, 19, 19}, BarcodeType::Qr, BarcodeSource::Label, BarcodeLevel::M, true};
    QVERIFY(SaveLayoutSettings(layout.sheet));
    QVERIFY(SaveBarcodeSettings(layout.barcode));
    const QString labels = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(labels, "甲\n乙\n丙\n");
    const QString stored = m_dir->filePath(QStringLiteral("stored-%d.png"));
    QCOMPARE(Etikor({QStringLiteral("--png"), stored, QStringLiteral("--dpi"), QStringLiteral("150"), labels}).exitCode,
             0);

    const QString file = m_dir->filePath(QStringLiteral("layout.etl"));
    // FromProfile() reads back what was stored above, and WithLogo() takes the logo in, so the
    // file no longer depends on logo.png. Save() gives a result that tests false on success.
    QVERIFY(!LayoutFileWriter::Save(file, LayoutLogo::WithLogo(SheetLayout::FromProfile(), nullptr)));
    // Another layout in the profile, and the logo gone: the run needs neither.
    QVERIFY(SaveLayoutSettings(LayoutSettings{}));
    QVERIFY(SaveBarcodeSettings(BarcodeSettings{}));
    QVERIFY(QFile::remove(logoPath));
    // Read after the overwriting, so it is the state the run with --layout finds and has to leave.
    const QByteArray profile = ReadFile(m_profile->FilePath());

    const QString fromFile = m_dir->filePath(QStringLiteral("file-%d.png"));
    const EtikorRun run = Etikor({QStringLiteral("--png"), fromFile, QStringLiteral("--dpi"), QStringLiteral("150"),
                                  QStringLiteral("--layout"), file, labels});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QImage expected(m_dir->filePath(QStringLiteral("stored-1.png")));
    const QImage actual(m_dir->filePath(QStringLiteral("file-1.png")));
    QVERIFY(!expected.isNull());
    // At 150 dpi 40 pixels are 6.8 mm. The logo spans 1 to 7 mm, while title and text begin 8 mm
    // in, near pixel 47, so ink found here is the logo's. Without this check two images both
    // lacking the logo would pass as equal.
    QVERIFY(!InkBounds(expected, QRect(0, 0, 40, 40)).isEmpty()); // the logo is there to compare
    QVERIFY(actual == expected);
    QCOMPARE(ReadFile(m_profile->FilePath()), profile);
}

void TestLayoutOption::badFileNamed_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("why");
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("无法读取");
    QTest::newRow("a label file") << QByteArray("甲\n乙\n") << QStringLiteral("第 1 行");
    // The heading is well formed but its version is higher than the 1 used elsewhere here; the
    // user is told to get a newer program, not that the file is damaged.
    QTest::newRow("later version") << QByteArray("Etikor layout 9\n[end]\n") << QStringLiteral("需要更新版本的 Etikor");
}

// Tries each bad layout with --grid, --pdf and -p, which must refuse it alike: status 2, the
// file's name and the reason. The name has Chinese characters, so it must also come through to the
// message intact.
void TestLayoutOption::badFileNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    const QString file = m_dir->filePath(QStringLiteral("版式.etl"));
    if (!content.isEmpty())
        ReplaceFile(file, content);
    const QString labels = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(labels, "甲\n");
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    for (const QStringList& command : {QStringList{QStringLiteral("--grid")}, QStringList{QStringLiteral("--pdf"), pdf},
                                       QStringList{QStringLiteral("-p")}}) {
        const EtikorRun run = Etikor(command + QStringList{QStringLiteral("--layout"), file, labels});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(file) && run.errors.contains(why), qPrintable(run.errors));
        QVERIFY(!QFile::exists(pdf));
    }
    // One standard input cannot be both.
    const EtikorRun both =
        Etikor({QStringLiteral("--grid"), QStringLiteral("--layout"), QStringLiteral("-"), QStringLiteral("-")});
    // Layout and labels both given as "-" would each need the whole of standard input, so the run
    // is refused as a usage error.
    QCOMPARE(both.exitCode, 2);
    QVERIFY2(both.errors.contains(QStringLiteral("--layout -")), qPrintable(both.errors));
}

void TestLayoutOption::printRefusesTableAsExportsDo_data()
{
    // An option "@" stands for the path of the layout file, which isn't known until the test has
    // its folder.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("table"); // empty: no file at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("why");
    const QByteArray table = "品名,数量\n苹果,2\n";
    // The table has the columns 品名 and 数量, so 份 names none of them. That is a mistake in the
    // arguments, hence 2.
    QTest::newRow("no such quantity column")
        << QStringList{QStringLiteral("--quantity-column"), QStringLiteral("份")} << table << 2 << QStringLiteral("份");
    // Here the arguments are right and the file is at fault, hence 1.
    QTest::newRow("unreadable table") << QStringList{} << QByteArray() << 1 << QStringLiteral("table.csv");
    QTest::newRow("layout's template names a missing column")
        << QStringList{QStringLiteral("--layout"), QStringLiteral("@")} << table << 2 << QStringLiteral("单价");
}

// Nothing reaches a printer: each is refused before one is asked, with the
// exit status the exports give for the same table.
void TestLayoutOption::printRefusesTableAsExportsDo()
{
    // Each row runs once as --pdf and once as -p with the same options, and both must give the
    // same status and reason.
    QFETCH(QStringList, options);
    QFETCH(QByteArray, table);
    QFETCH(int, exitCode);
    QFETCH(QString, why);
    const QString file = m_dir->filePath(QStringLiteral("table.csv"));
    if (!table.isEmpty())
        ReplaceFile(file, table);
    const QString layout = m_dir->filePath(QStringLiteral("price.etl"));
    // The smallest layout that matters here: its text asks for the column 单价, which the table
    // lacks. It is written for each row but used only where "@" stands in the options.
    ReplaceFile(layout, "Etikor layout 1\n[records]\ntext = ${单价}\n[end]\n");
    options.replaceInStrings(QStringLiteral("@"), layout);
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    for (const QStringList& command : {QStringList{QStringLiteral("--pdf"), pdf}, QStringList{QStringLiteral("-p")}}) {
        const EtikorRun run = Etikor(command + options + QStringList{QStringLiteral("--records"), file});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(why), qPrintable(run.errors));
        QVERIFY(!QFile::exists(pdf));
    }
}

void TestLayoutOption::samplesPrintProducts_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("grid");
    QTest::addColumn<QSize>("pixels"); // the first page at 100 dpi, cut to whole pixels
    // A4 at 100 dpi: 210 mm are 826.8 pixels and 297 mm are 1169.3, both cut.
    const QSize a4(826, 1169);
    QTest::newRow("3 x 8") << QStringLiteral("price-tags-a4-3x8.etl") << QByteArray("\"cols\": 3, \"rows\": 8") << a4;
    QTest::newRow("5 x 13") << QStringLiteral("price-tags-5x13.etl") << QByteArray("\"cols\": 5, \"rows\": 13") << a4;
    // On a roll each label is a page of its own: 40 mm are 157.5 pixels, cut to 157, and 30 mm are
    // 118.1, cut to 118.
    QTest::newRow("40 x 30 roll, a label a page")
        << QStringLiteral("price-tag-roll-40x30.etl") << QByteArray("\"cols\": 1, \"rows\": 1") << QSize(157, 118);
}

// Asks for the grid first, which checks the layout's columns and rows without painting, and then
// exports the sample product list and looks at the first page.
void TestLayoutOption::samplesPrintProducts()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, grid);
    QFETCH(QSize, pixels);
    // ETIKOR_SAMPLES is a string literal set by the build and is joined with the rest at compile
    // time, so the real sample files are tested and not copies.
    const QString layout = QStringLiteral(ETIKOR_SAMPLES "/") + sample;
    const QString products = QStringLiteral(ETIKOR_SAMPLES "/products.csv");
    const EtikorRun shown =
        Etikor({QStringLiteral("--grid"), QStringLiteral("--layout"), layout, QStringLiteral("--records"), products});
    QVERIFY2(shown.output.contains(grid), shown.output.constData());

    const QString pattern = m_dir->filePath(QStringLiteral("tags-%d.png"));
    const EtikorRun run = Etikor({QStringLiteral("--png"), pattern, QStringLiteral("--dpi"), QStringLiteral("100"),
                                  QStringLiteral("--layout"), layout, QStringLiteral("--records"), products});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    // Every product has a barcode that fits: nothing is said about one.
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    const QImage sheet(m_dir->filePath(QStringLiteral("tags-1.png")));
    QCOMPARE(sheet.size(), pixels);
    // Ink in the first label's cell and none at the bottom of a sheet, where no product reaches.
    QVERIFY(!InkBounds(sheet, QRect(0, 0, 150, 110)).isEmpty());
    // Covers pixel rows 1000 to 1159 of the 1169 on A4. The roll's page is 118 high, so there the
    // rectangle lies outside the image and the check rests on InkBounds finding nothing.
    QVERIFY(InkBounds(sheet, QRect(0, 1000, 826, 160)).isEmpty());
}

// No GUI application is needed, as QImage loads and compares pictures without one and text is
// painted by the started program.
QTEST_GUILESS_MAIN(TestLayoutOption)
#include "tst_layoutoption.moc"
