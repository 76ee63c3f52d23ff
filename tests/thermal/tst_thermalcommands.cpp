// --zpl and --tspl as scripts run them: the same labels the library
// writes, to a file or standard output, and the refusals with their exit
// statuses.

#include "labels/EtikorDoc.h"
#include "settings/BarcodeSettings.h"
#include "settings/LayoutSettings.h"
#include "settings/SheetLayout.h"
#include "thermal/ThermalExport.h"

#include "EtikorProcess.h"
#include "LabelPrinterDecode.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets the type travel in a QVariant, which addColumn and QFETCH need; it has to stand at global
// scope, ahead of their use.
Q_DECLARE_METATYPE(ThermalFormat)
Q_DECLARE_METATYPE(SheetPlan)

class TestThermalCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, and cleanup after it, so no
    // profile or file is carried over from one row to the next.
    void init();
    void cleanup();
    void writesTheLibrarysLabels_data();
    void writesTheLibrarysLabels();
    void refusesResolution_data();
    void refusesResolution();
    void quantityColumnGivesLabels();
    void fullDeviceFails();
    void labelOfADotIsRefused();

private:
    void SaveRoll(float width, float length);
    QString WriteLabels(int count);
    // The child process gets this profile's configuration directory, so it reads the settings that
    // SaveRoll stored from the test process.
    EtikorRun Run(const QStringList& arguments) { return RunEtikor(arguments, m_profile->ConfigHome()); }

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestThermalCommands::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The roll that tests start from; labelOfADotIsRefused saves another over it.
    SaveRoll(40, 30);
}

void TestThermalCommands::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

void TestThermalCommands::SaveRoll(float width, float length)
{
    LayoutSettings layout;
    layout.m_media = MediaKind::Roll;
    layout.m_nOffx = layout.m_nOffy = 0;
    // On a roll the page is the label itself, so both get the same size, and the only gap is the 3
    // mm along the feed.
    layout.m_idCx = layout.m_pageCx = width;
    layout.m_idCy = layout.m_pageCy = length;
    layout.m_idOffCx = 0;
    layout.m_idOffCy = 3;
    // This rectangle and the barcode's are fixed numbers that suit the 40 × 30 roll; they don't
    // follow width and length.
    layout.m_contextRect = LabelRect{1, 1, 38, 8};
    // A failed QVERIFY leaves only this function. When init is the caller, Qt Test then skips the
    // test itself; a test that calls SaveRoll directly would carry on.
    QVERIFY(SaveLayoutSettings(layout));
    BarcodeSettings barcode;
    barcode.m_type = BarcodeType::Code128;
    barcode.m_rect = LabelRect{2, 10, 36, 18};
    QVERIFY(SaveBarcodeSettings(barcode));
}

QString TestThermalCommands::WriteLabels(int count)
{
    QByteArray bytes;
    // A count of 3 gives MAT-1000, MAT-1001 and MAT-1002, one to a line.
    for (int i = 0; i < count; ++i)
        bytes += "MAT-" + QByteArray::number(1000 + i) + "\n";
    // The name is the same on each call, so a second call within a test replaces the first file.
    const QString path = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(path, bytes);
    return path;
}

void TestThermalCommands::writesTheLibrarysLabels_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the command and its output
    QTest::addColumn<bool>("toStandardOutput");
    QTest::addColumn<ThermalFormat>("format");
    QTest::addColumn<SheetPlan>("plan");

    // Rows that write to a file leave the output path out, as the directory is new for each row;
    // the test inserts it. Rows without --dpi expect 203, the default.
    QTest::newRow("zpl to a file") << QStringList{"--zpl"} << false << ThermalFormat{ThermalLanguage::Zpl, 203}
                                   << SheetPlan{};
    QTest::newRow("zpl to standard output at 300 dpi")
        << QStringList{"--zpl", "-", "--dpi", "300"} << true << ThermalFormat{ThermalLanguage::Zpl, 300} << SheetPlan{};
    QTest::newRow("tspl to standard output")
        << QStringList{"--tspl", "-"} << true << ThermalFormat{ThermalLanguage::Tspl, 203} << SheetPlan{};
    // The 2 in the plan matches --copies 2.
    QTest::newRow("tspl copies at 600 dpi") << QStringList{"--tspl", "--copies", "2", "--dpi", "600"} << false
                                            << ThermalFormat{ThermalLanguage::Tspl, 600} << SheetPlan{1, 2};
}

void TestThermalCommands::writesTheLibrarysLabels()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toStandardOutput);
    QFETCH(ThermalFormat, format);
    QFETCH(SheetPlan, plan);

    const QString labels = WriteLabels(3);
    const QString out = m_dir->filePath(QStringLiteral("labels.out"));
    if (!toStandardOutput)
        arguments.insert(1, out);
    const EtikorRun run = Run(arguments << labels);
    QCOMPARE(run.exitCode, 0);
    QByteArray written = run.output;
    if (!toStandardOutput) {
        // With a file as the target, nothing may leak to standard output.
        QCOMPARE(run.output, QByteArray());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }

    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(labels).ok());
    // Reads the same profile as the child did, so both sides lay out from equal settings. The
    // document has to follow this layout before it is written.
    const SheetLayout layout = SheetLayout::FromProfile();
    doc.FollowLayout(layout.sheet);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QVERIFY(WriteThermalLabels(doc, layout, plan, format, expected));
    QVERIFY(written == expected.data());
    // Equal bytes only show that program and library agree; decoding them shows that they draw
    // labels. The TSPL decoder has to be told the resolution.
    const std::vector<QImage> printed =
        format.language == ThermalLanguage::Zpl ? DecodeZpl(written) : DecodeTspl(written, format.dpi);
    // With three labels in the file, the row with two copies must give 6 pictures.
    QCOMPARE(std::int64_t(printed.size()), doc.LabelCount() * plan.copies);
    // 40 mm comes to 319.7 dots at 203 dpi, so 320; at 300 dpi it is 472 and at 600 dpi 945.
    QCOMPARE(printed.front().width(), qRound(40 * format.dpi / 25.4));
}

void TestThermalCommands::refusesResolution_data()
{
    QTest::addColumn<QStringList>("dpi");
    QTest::newRow("below a printer's") << QStringList{"--dpi", "99"};
    QTest::newRow("above a printer's") << QStringList{"--dpi", "1201"};
    // Starts with a valid number, so a parser that stops at the first letter would let it through.
    QTest::newRow("not a number") << QStringList{"--dpi", "203dpi"};
    QTest::newRow("missing") << QStringList{"--dpi"};
}

void TestThermalCommands::refusesResolution()
{
    QFETCH(QStringList, dpi);
    const QString out = m_dir->filePath(QStringLiteral("labels.zpl"));
    // The option goes last, so that in the "missing" row no argument follows it that could be
    // taken as its value.
    const EtikorRun run = Run(QStringList{"--zpl", out, WriteLabels(1)} << dpi);
    // Bad arguments end with 2, whereas the failures further down, met with well-formed arguments,
    // end with 1.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.errors.contains(QStringLiteral("--dpi")));
    QVERIFY(!QFile::exists(out));
}

void TestThermalCommands::quantityColumnGivesLabels()
{
    const QList<std::pair<QByteArray, int>> rows{{"苹果", 2}, {"面包", 0}, {"牛奶", 3}};
    QByteArray table = "品名,数量\n";
    int labels = 0;
    for (const auto& [name, quantity] : rows) {
        table += name + ',' + QByteArray::number(quantity) + '\n';
        // 2 + 0 + 3 makes 5 labels: the row with quantity 0 adds none, and neither does the
        // header.
        labels += quantity;
    }
    const QString path = m_dir->filePath(QStringLiteral("products.csv"));
    ReplaceFile(path, table);
    const EtikorRun run = Run({QStringLiteral("--tspl"), QStringLiteral("-"), QStringLiteral("--records"),
                               QStringLiteral("--quantity-column"), QStringLiteral("数量"), path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(int(DecodeTspl(run.output).size()), labels);
}

void TestThermalCommands::fullDeviceFails()
{
    // On Linux /dev/full opens normally and fails each write with "no space left", so the error
    // has to be caught while writing, not on opening.
    for (const QString& command : {QStringLiteral("--zpl"), QStringLiteral("--tspl")}) {
        const EtikorRun run = Run({command, QStringLiteral("/dev/full"), WriteLabels(50)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.errors.contains(QStringLiteral("/dev/full")));
    }
}

void TestThermalCommands::labelOfADotIsRefused()
{
    // 0.15 mm is one dot at 203 dpi.
    SaveRoll(0.15f, 30);
    const QString out = m_dir->filePath(QStringLiteral("labels.zpl"));
    const EtikorRun run = Run({QStringLiteral("--zpl"), out, WriteLabels(1)});
    QCOMPARE(run.exitCode, 1);
    // No --dpi was given, so the message must name the default resolution at which the label is
    // too narrow.
    QVERIFY(run.errors.contains(QStringLiteral("203")));
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(TestThermalCommands)
#include "tst_thermalcommands.moc"
