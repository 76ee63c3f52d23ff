/*
 * Checks the program's --pdf and --png exports from outside, by exit status, messages, files left
 * on disk and what the pages show. A test saves a layout in a temporary profile, puts label files
 * in a temporary folder, runs the program through Etikor() and reads the result back, PDFs as
 * words with positions and PNGs as pixels. Test and program meet through files, so the settings
 * must be saved before the run. Data rows are built without knowing the folder, hence the {dir}
 * and {labels} that the test fills in. Status 2 answers arguments that are refused, status 1 a run
 * that fails on its files or its sheet.
 */
#include "labels/EtikorDoc.h"
#include "render/SheetPainter.h"
#include "settings/LayoutSettings.h"

#include "InkBounds.h"
#include "PdfText.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <memory>

// Runs the real etikor binary's --pdf and --png as a script would: no
// display and no platform named, the profile of the test's own folder. PDFs
// are read back with poppler's pdftotext.
class TestExportCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pdfSheetsInOrder();
    void plannedExport_data();
    void plannedExport();
    void startBeyondSheetRefused();
    void startNamesSheetCells_data();
    void startNamesSheetCells();
    void blankDocument_data();
    void blankDocument();
    void pngMatchesScreen_data();
    void pngMatchesScreen();
    void pngTextScalesWithDpi();
    void failureKeepsOutputs_data();
    void failureKeepsOutputs();
    void sheetTooLargeRefused_data();
    void sheetTooLargeRefused();
    void usageErrors_data();
    void usageErrors();
    void helpAndUnknownOptions();
    void pdfTextReadsBack_data();
    void pdfTextReadsBack();

private:
    // What is kept of one finished process. The two streams stay apart because tests check which
    // of them a message went to.
    struct Run
    {
        // Stays -1 when the process could not be started, ran into the time limit or crashed, so a
        // comparison with 0, 1 or 2 fails in those cases.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    static Run Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env);
    Run Etikor(const QStringList& arguments);
    QString WriteLabels(int count);
    // The default geometry (2 x 8 labels of 77 x 25 mm), the label text drawn at {2, 1} mm.
    void SaveTextLayout(int fontHeight = -14, const QString& face = QStringLiteral("WenQuanYi Micro Hei"));
    // Millimetres to PDF points, 72 to the inch of 25.4 mm: the column pitch of 79 mm gives 223.9
    // pt, the row pitch of 26 mm 73.7 pt.
    static double Points(double mm) { return mm * 72.0 / 25.4; }

    // Settings saved in this process land here and the started program reads them from here, so it
    // must exist before either happens.
    std::unique_ptr<CTempProfile> m_profile;
    // Label files, images and exports of the current test. Several tests compare its listing, so a
    // helper that leaves an extra file here changes their outcome.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each data row as well, so a row doesn't see the files or settings of
// the row before it.
void TestExportCommands::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Runs after a failed check too, and frees the two in the reverse order of init().
void TestExportCommands::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

// Runs a program to its end and collects what it said. It makes no check itself, since a failing
// QVERIFY would merely return from this helper; callers judge by the exit code.
TestExportCommands::Run TestExportCommands::Start(const QString& program, const QStringList& arguments,
                                                  const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run run;
    // Reached also when the program cannot be started. After five minutes the process object goes
    // out of scope, which kills the program, and its output so far is not handed on.
    if (!process.waitForFinished(300000))
        return run;
    // A crash has no meaningful exit code and counts as -1; the streams are still read, so a
    // message printed before it can be shown.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Starts from the system's environment, so that PATH and library paths still work, and then
// changes what would tie the run to the user's own profile, language or desktop.
TestExportCommands::Run TestExportCommands::Etikor(const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile->ConfigHome());
    // LC_ALL overrides LANG and the other LC_ variables, so the messages are the Chinese ones the
    // tests compare with, whatever the machine is set to.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // On a desktop machine these are set, and an export that needs a display would pass there and
    // fail in a script; removing them makes both cases alike.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the exports choose offscreen themselves
    return Start(QStringLiteral(ETIKOR_BINARY), arguments, env);
}

// Writes labels L0, L1 and so on, one to a line, so that a word read back from a page tells which
// label it is: a count of 2 gives "L0\nL1\n". The path returned goes straight into the arguments.
QString TestExportCommands::WriteLabels(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "L" + QByteArray::number(i) + "\n";
    if (bytes.isEmpty())
        bytes = "\n"; // a file without labels (an empty file is refused)
    // The count is part of the name, so files of different lengths can lie side by side in one
    // folder.
    const QString path = m_dir->filePath(QStringLiteral("labels-%1.etk").arg(count));
    ReplaceFile(path, bytes);
    return path;
}

// Stores a layout whose text box begins 2 mm from the left and 1 mm from the top of the label. The
// position checks add exactly these 2 and 1 mm, so changing the box means changing them too.
// Calling it again replaces the layout stored before.
void TestExportCommands::SaveTextLayout(int fontHeight, const QString& face)
{
    LayoutSettings settings;
    settings.m_contextRect = LabelRect{2, 1, 60, 10};
    settings.m_logfont.lfHeight = fontHeight;
    settings.m_logfont.SetFaceName(face);
    SaveLayoutSettings(settings);
}

// Exports 40 labels and follows them through the PDF by text and position, which catches labels
// that are lost, repeated, out of order or shifted by a margin.
void TestExportCommands::pdfSheetsInOrder()
{
    SaveTextLayout();
    const QString pdf = m_dir->filePath(QStringLiteral("sheets.pdf"));
    const Run run = Etikor({QStringLiteral("--pdf"), pdf, WriteLabels(40)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());

    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 3);
    // Labels fill each sheet row by row, two to a row; text stays text, at
    // the label's place with no page margin: column pitch 79 mm, row pitch
    // 26 mm, text at {2, 1} mm in the label. The third sheet holds 32 to 39
    // in its first four rows and nothing else.
    const int firstOnPage[] = {0, 16, 32};
    // 40 labels on sheets of 2 x 8 = 16 cells: two full sheets, then the 8 that are left.
    const int onPage[] = {16, 16, 8};
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(pages[p].size, QSizeF(445, 609)); // 157 x 215 mm in whole points
        const QList<PdfWord>& words = pages[p].words;
        QCOMPARE(words.size(), onPage[p]);
        for (int i = 0; i < words.size(); ++i) {
            const QString where = QStringLiteral("page %1, word %2: %3 at (%4, %5)")
                                      .arg(p + 1)
                                      .arg(i)
                                      .arg(words[i].text)
                                      .arg(words[i].x)
                                      .arg(words[i].y);
            QVERIFY2(words[i].text == QStringLiteral("L%1").arg(firstOnPage[p] + i), qPrintable(where));
            // Word 5 of a page stands in column 5 % 2 = 1 and row 5 / 2 = 2, thus at 2 + 79 = 81
            // mm (229.6 pt) from the left and 1 + 52 = 53 mm (150.2 pt) from the top.
            QVERIFY2(qAbs(words[i].x - Points(2 + (i % 2) * 79)) < 0.5, qPrintable(where));
            QVERIFY2(qAbs(words[i].y - Points(1 + (i / 2) * 26)) < 1.0, qPrintable(where));
        }
    }
}

// --start and --copies: which label each word of each page is, in reading
// order, and where the first one stands (16 cells a sheet, 2 to a row).
void TestExportCommands::plannedExport_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<int>("firstCell");

    // --start counts cells from 1 and firstCell from 0: start 4 is cell 3, the right column of the
    // second row.
    QTest::newRow("start 4") << QStringList{"--start", "4"} << 3 << QList<QStringList>{{"L0", "L1", "L2"}} << 3;
    // One cell is left on the first sheet, so L0 stands there alone and the other two go to a
    // second sheet.
    QTest::newRow("start at the last cell")
        << QStringList{"--start", "16"} << 3 << QList<QStringList>{{"L0"}, {"L1", "L2"}} << 15;
    QTest::newRow("copies 3") << QStringList{"--copies", "3"} << 2
                              << QList<QStringList>{{"L0", "L0", "L0", "L1", "L1", "L1"}} << 0;
    // Two labels at 18 copies fill 36 cells: 16 of L0, then its last 2 with 14 of L1, then the
    // last 4 of L1. The copies of a label stay together across the break between sheets.
    QStringList first(16, QStringLiteral("L0"));
    QTest::newRow("copies beyond a sheet")
        << QStringList{"--copies", "18"} << 2
        << QList<QStringList>{first, QStringList(2, QStringLiteral("L0")) + QStringList(14, QStringLiteral("L1")),
                              QStringList(4, QStringLiteral("L1"))}
        << 0;
    // Both copies of L0 take cells 15 and 16, which pushes L1 to a second sheet.
    QTest::newRow("start and copies") << QStringList{"--start", "15", "--copies", "2"} << 2
                                      << QList<QStringList>{{"L0", "L0"}, {"L1", "L1"}} << 14;
}

// Compares the words of each page as a list, which settles order, copies and sheet breaks in one
// step, and then measures the first word, because the list alone would look the same if --start
// had moved nothing.
void TestExportCommands::plannedExport()
{
    QFETCH(QStringList, options);
    QFETCH(int, labels);
    QFETCH(QList<QStringList>, pages);
    QFETCH(int, firstCell);
    SaveTextLayout();
    const QString pdf = m_dir->filePath(QStringLiteral("planned.pdf"));
    const Run run = Etikor(QStringList{QStringLiteral("--pdf"), pdf} + options + QStringList{WriteLabels(labels)});
    QCOMPARE(run.exitCode, 0);

    const QList<PdfPage> read = ReadPdfWords(pdf);
    // Must hold before the loop, which uses one index for both lists; a failed QCOMPARE leaves the
    // test here.
    QCOMPARE(read.size(), pages.size());
    for (qsizetype p = 0; p < read.size(); ++p) {
        QStringList texts;
        for (const PdfWord& word : read[p].words)
            texts.append(word.text);
        QCOMPARE(texts, pages[p]);
    }
    const PdfWord& first = read[0].words[0];
    // For start 15 firstCell is 14: column 0 and row 7, thus 2 mm from the left and 1 + 7 * 26 =
    // 183 mm from the top.
    QVERIFY2(qAbs(first.x - Points(2 + (firstCell % 2) * 79)) < 0.5, qPrintable(QString::number(first.x)));
    QVERIFY2(qAbs(first.y - Points(1 + (firstCell / 2) * 26)) < 1.0, qPrintable(QString::number(first.y)));
}

// Cell 17 is one past the 16 of the default sheet. The run must end with status 1, say how many
// cells there are, and leave no PDF.
void TestExportCommands::startBeyondSheetRefused()
{
    SaveTextLayout();
    const QString pdf = m_dir->filePath(QStringLiteral("none.pdf"));
    const Run run =
        Etikor({QStringLiteral("--pdf"), pdf, QStringLiteral("--start"), QStringLiteral("17"), WriteLabels(3)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("每张纸只有 16 个标签位置")), run.err.constData());
    QVERIFY(!QFile::exists(pdf));
}

// A start that is no cell of the sheet names the sheet's cells.
void TestExportCommands::startNamesSheetCells_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A number below 1 is refused as a bad argument with 2, a number past the last cell with 1.
    // Both messages give the 16 cells of the stored layout.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("pdf: --start 0") << QStringList{"--pdf", "{dir}/out.pdf", "--start", "0", "{labels}"} << 2
                                    << "--start 必须是 1 到 16 之间的整数：0";
    // The -1 has to be taken as the value of --start although it begins like an option.
    QTest::newRow("png: --start -1") << QStringList{"--png", "{dir}/s%d.png", "--dpi", "9", "--start", "-1", "{labels}"}
                                     << 2 << "--start 必须是 1 到 16 之间的整数：-1";
    QTest::newRow("png: --start 17") << QStringList{"--png", "{dir}/s%d.png", "--dpi", "9", "--start", "17", "{labels}"}
                                     << 1 << "--start 17 超出了一张纸的标签数：每张纸只有 16 个标签位置。";
}

// Besides the status it checks the entire error output, so a second message or a usage text after
// the expected line would fail the test.
void TestExportCommands::startNamesSheetCells()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    SaveTextLayout();
    const QString labels = WriteLabels(3);
    for (QString& argument : arguments)
        argument.replace(QLatin1String("{dir}"), m_dir->path()).replace(QLatin1String("{labels}"), labels);

    const Run run = Etikor(arguments);
    QCOMPARE(run.exitCode, status);
    QCOMPARE(QString::fromUtf8(run.err), message + u'\n');
    // The label file is the one file in the folder: a refused start writes no page, for --pdf as
    // for --png.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QFileInfo(labels).fileName()});
}

void TestExportCommands::blankDocument_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::newRow("default sheet") << 157.f << 215.f;
    // 211 x 298 mm is 598.1 x 844.7 pt, while A4 is 595.3 x 841.9 pt. The gap of 2.8 pt is well
    // beyond the half point allowed, so a page snapped to A4 is noticed.
    QTest::newRow("near A4, not snapped to it") << 211.f << 298.f;
    // Width and height swapped would show here, and the half millimetre shows whether fractions of
    // the paper size survive.
    QTest::newRow("wider than high") << 300.f << 100.5f;
}

// A label file without labels still exports one empty page, as a PDF and as a PNG, and that page
// has the size set in the profile.
void TestExportCommands::blankDocument()
{
    QFETCH(float, width);
    QFETCH(float, height);
    LayoutSettings settings;
    settings.m_pageCx = width;
    settings.m_pageCy = height;
    settings.m_contextRect = LabelRect{2, 1, 60, 10};
    SaveLayoutSettings(settings);

    const QString pdf = m_dir->filePath(QStringLiteral("blank.pdf"));
    const Run run = Etikor({QStringLiteral("--pdf"), pdf, WriteLabels(0)});
    QCOMPARE(run.exitCode, 0);
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].words.isEmpty());
    // PDF writers store whole points.
    QVERIFY2(qAbs(pages[0].size.width() - Points(width)) <= 0.5 && qAbs(pages[0].size.height() - Points(height)) <= 0.5,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(pages[0].size.width()).arg(pages[0].size.height())));

    // As PNGs: one white sheet.
    const Run png = Etikor({QStringLiteral("--png"), m_dir->filePath(QStringLiteral("blank-%d.png")),
                            QStringLiteral("--dpi"), QStringLiteral("20"), WriteLabels(0)});
    QCOMPARE(png.exitCode, 0);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.png")}), QStringList{QStringLiteral("blank-1.png")});
    // Both images are brought to one pixel format first, because QImage counts images of different
    // formats as unequal even when their colours agree.
    const QImage sheet = QImage(m_dir->filePath(QStringLiteral("blank-1.png"))).convertToFormat(QImage::Format_RGB32);
    // The pixel size is cut, not rounded: at 20 dpi 157 mm comes to 123.6 and gives 123, 215 mm
    // comes to 169.3 and gives 169.
    QImage white(int(width / 25.4f * 20), int(height / 25.4f * 20), QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(sheet.size(), white.size());
    QVERIFY(sheet == white);
}

void TestExportCommands::pngMatchesScreen_data()
{
    QTest::addColumn<int>("sheet");
    QTest::newRow("first sheet") << 1;
    // Sheet 3 holds labels 32 to 39, so half of its 16 cells must stay as empty as they are on the
    // screen.
    QTest::newRow("last sheet, partly filled") << 3;
}

// Paints the same sheet in this process with the screen's painter and compares it pixel by pixel
// with the exported PNG. Both sides read the layout from one profile and the labels from one file,
// so a difference comes from the painting.
void TestExportCommands::pngMatchesScreen()
{
    QFETCH(int, sheet);
    LayoutSettings settings;
    settings.m_contextRect = LabelRect{2, 1, 60, 10};
    settings.m_titleRect = LabelRect{40, 1, 30, 8};
    // A single & isn't drawn as a character but marks the one after it, so the title also compares
    // how that mark is painted.
    settings.m_strIDTitle = QStringLiteral("价&格");
    settings.m_imageRect = LabelRect{30, 12, 40, 10};
    QImage logo(8, 8, QImage::Format_ARGB32);
    // Half transparent, so the two sides must blend the image with the white paper in the same
    // way.
    logo.fill(QColor(200, 0, 0, 128));
    settings.m_strIDImg = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(settings.m_strIDImg));
    SaveLayoutSettings(settings);
    const QString labels = WriteLabels(40);

    // "%%" stands for a literal "%".
    const Run run = Etikor({QStringLiteral("--png"), m_dir->filePath(QStringLiteral("sheet%%-%d.png")),
                            QStringLiteral("--dpi"), QStringLiteral("96"), labels});
    QCOMPARE(run.exitCode, 0);
    // 40 labels need three sheets, and the numbers put in for %d run from 1: there is a sheet 3
    // and no sheet 4.
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("sheet%-3.png"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("sheet%-4.png"))));
    // QString::arg fills in %1 and leaves the bare % before the dash alone, since no digit follows
    // it.
    QImage png(m_dir->filePath(QStringLiteral("sheet%-%1.png").arg(sheet)));
    QCOMPARE(png.size(), QSize(593, 812)); // 157 x 215 mm at 96 dpi, truncated
    // 96 dots to 0.0254 m are 3779.5 to the metre, stored as the whole number 3780.
    QCOMPARE(png.dotsPerMeterX(), 3780);

    CEtikorDoc doc;
    QVERIFY(doc.ImportLabelFile(labels).ok());
    QImage screen(png.size(), QImage::Format_RGB32);
    // The painter takes its resolution from the image, and with it the size of text. Without the
    // PNG's own density the letters could come out at another size and the comparison would fail.
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    screen.fill(Qt::white);
    {
        // The inner block ends the painter before the image is compared or saved.
        QPainter painter(&screen);
        // The offset skips the sheets before the wanted one, 812 pixels each: sheet 3 begins at 2
        // * 812 = 1624.
        CSheetPainter(doc, SheetLayout::FromProfile())
            .PaintScreen(painter, 0, qint64(sheet - 1) * 812, screen.height());
    }
    const QImage exported = png.convertToFormat(QImage::Format_RGB32);
    if (exported != screen) {
        // Saved outside the test's own folder, which is gone after cleanup(), so the two can still
        // be looked at.
        screen.save(QDir::temp().filePath(QStringLiteral("etikor-screen-%1.png").arg(sheet)));
        exported.save(QDir::temp().filePath(QStringLiteral("etikor-png-%1.png").arg(sheet)));
        QFAIL(
            "the PNG differs from the screen; both saved as etikor-screen-N.png and etikor-png-N.png in the temp folder");
    }
}

// Text must take the same share of the label at each resolution. A font size fixed in pixels would
// look right at 96 dpi and shrink to about a sixth at 600.
void TestExportCommands::pngTextScalesWithDpi()
{
    // A larger font gives a larger ink box, of which the rounding to whole pixels is a smaller
    // part.
    SaveTextLayout(-40);
    const QString labels = m_dir->filePath(QStringLiteral("wide.etk"));
    ReplaceFile(labels, "价格标签 Wg\n");

    // The text's ink box against the label pitch (79 x 26 mm) at two resolutions.
    QList<QSizeF> relative;
    for (int dpi : {96, 600}) {
        // Only %1 is filled in here; %d stays in the name for the program to replace with the
        // sheet's number.
        const QString pattern = m_dir->filePath(QStringLiteral("dpi%1-%d.png").arg(dpi));
        const Run run =
            Etikor({QStringLiteral("--png"), pattern, QStringLiteral("--dpi"), QString::number(dpi), labels});
        QCOMPARE(run.exitCode, 0);
        const QImage png(m_dir->filePath(QStringLiteral("dpi%1-1.png").arg(dpi)));
        QVERIFY(!png.isNull());
        const QSizeF pitch(79 / 25.4 * dpi, 26 / 25.4 * dpi);
        // The search is limited to the first label's pitch, 298 x 98 pixels at 96 dpi and 1866 x
        // 614 at 600.
        const QRect ink = InkBounds(png, QRect(0, 0, int(pitch.width()), int(pitch.height())));
        QVERIFY(!ink.isEmpty());
        relative.append(QSizeF(ink.width() / pitch.width(), ink.height() / pitch.height()));
    }
    // 1 means equal shares. The two are compared with each other and not with a fixed size, so the
    // test doesn't depend on the exact shape of the font.
    const double widthRatio = relative[1].width() / relative[0].width();
    const double heightRatio = relative[1].height() / relative[0].height();
    QVERIFY2(
        qAbs(widthRatio - 1) < 0.05 && qAbs(heightRatio - 1) < 0.05,
        qPrintable(QStringLiteral("600 dpi against 96 dpi: width %1, height %2").arg(widthRatio).arg(heightRatio)));
}

void TestExportCommands::failureKeepsOutputs_data()
{
    // In the arguments {dir} stands for the test's folder and {labels} for a
    // good label file. {dir}/old.pdf and {dir}/a1/old.png exist beforehand,
    // {dir}/plain is a regular file (which fails for root too).
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message names

    // The good file comes first, so the failure arises when there are already labels that could
    // have been exported.
    QTest::newRow("pdf: missing label file")
        << QStringList{"--pdf", "{dir}/old.pdf", "{labels}", "{dir}/missing.etk"} << "{dir}/missing.etk";
    QTest::newRow("pdf: label file is a folder") << QStringList{"--pdf", "{dir}/old.pdf", "{dir}/a1"} << "{dir}/a1";
    QTest::newRow("pdf: output under a regular file")
        << QStringList{"--pdf", "{dir}/plain/out.pdf", "{labels}"} << "{dir}/plain/out.pdf";
    QTest::newRow("pdf: output folder missing")
        << QStringList{"--pdf", "{dir}/none/out.pdf", "{labels}"} << "{dir}/none/out.pdf";
    QTest::newRow("png: missing label file")
        << QStringList{"--png", "{dir}/a%d/old.png", "--dpi", "30", "{dir}/missing.etk"} << "{dir}/missing.etk";
    // Sheet 1 can be written, sheet 2 cannot: nothing may change, not even sheet 1.
    QTest::newRow("png: second sheet's folder is a file")
        << QStringList{"--png", "{dir}/a%d/old.png", "--dpi", "30", "{labels}"} << "{dir}/a2/old.png";
}

// Puts older exports where the new ones would go, lets the run fail and checks that the older
// bytes and the folder listings are unchanged. This asks the program to replace an output only
// once the whole export has succeeded.
void TestExportCommands::failureKeepsOutputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    SaveTextLayout();
    const QString dir = m_dir->path();
    // With %d in the folder's name two sheets go to a1 and a2, and a2 is made a regular file
    // below.
    const QString labels = WriteLabels(20); // two sheets
    const QByteArray oldPdf = "%PDF-1.4 an older export";
    const QByteArray oldPng = "an older sheet";
    ReplaceFile(dir + QStringLiteral("/old.pdf"), oldPdf);
    ReplaceFile(dir + QStringLiteral("/a1/old.png"), oldPng);
    ReplaceFile(dir + QStringLiteral("/a2"), "a file where a folder would be");
    ReplaceFile(dir + QStringLiteral("/plain"), "a regular file");
    for (QString& argument : arguments)
        argument.replace(QLatin1String("{dir}"), dir).replace(QLatin1String("{labels}"), labels);
    named.replace(QLatin1String("{dir}"), dir);
    // Taken after the last file is prepared and with hidden entries included, so a temporary file
    // with a leading dot is seen too.
    const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList beforeA1 =
        QDir(dir + QStringLiteral("/a1")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Run run = Etikor(arguments);
    // The arguments themselves are well formed, hence 1 and not the 2 of a usage error.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(named), run.err.constData());
    QCOMPARE(ReadFile(dir + QStringLiteral("/old.pdf")), oldPdf);
    QCOMPARE(ReadFile(dir + QStringLiteral("/a1/old.png")), oldPng);
    // No half file and no temporary left behind.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(dir + QStringLiteral("/a1")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             beforeA1);
}

void TestExportCommands::sheetTooLargeRefused_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");

    const QStringList pdf{"--pdf", "{dir}/old.pdf", "{labels}"};
    // 6000 mm are about 17008 pt; one side out of range is enough, though the other is ordinary.
    QTest::newRow("pdf: paper 6 m wide") << 6000.f << 200.f << pdf << "超出 PDF 页面的范围";
    // The lower end of the range: 1 mm is about 2.8 pt.
    QTest::newRow("pdf: paper 1 mm high") << 100.f << 1.f << pdf << "超出 PDF 页面的范围";
    // Finite as a float, yet far beyond a 64-bit integer, so the size has to be refused before it
    // is turned into whole points or pixels.
    QTest::newRow("pdf: paper 1e30 mm") << 1e30f << 1e30f << pdf << "超出 PDF 页面的范围";
    // 3 m square at 300 dpi: 1.25 billion pixels, 5 GiB of image.
    QTest::newRow("png: too many pixels")
        << 3000.f << 3000.f << QStringList{"--png", "{dir}/s%d.png", "--dpi", "300", "{labels}"} << "图像太大";
}

// The size comes from the profile, not from the command line, so these runs end with 1. As with
// the other failures, the older PDF and the folder must be left as they were.
void TestExportCommands::sheetTooLargeRefused()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    LayoutSettings settings;
    settings.m_pageCx = width;
    settings.m_pageCy = height;
    SaveLayoutSettings(settings);
    const QString dir = m_dir->path();
    const QByteArray oldPdf = "%PDF-1.4 an older export";
    ReplaceFile(dir + QStringLiteral("/old.pdf"), oldPdf);
    const QString labels = WriteLabels(20);
    for (QString& argument : arguments)
        argument.replace(QLatin1String("{dir}"), dir).replace(QLatin1String("{labels}"), labels);
    const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Run run = Etikor(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(reason), run.err.constData());
    QCOMPARE(ReadFile(dir + QStringLiteral("/old.pdf")), oldPdf);
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Help that is asked for goes to standard output with status 0, while the usage text after a
// mistake goes to standard error with 2. A script reading the output thus never takes a complaint
// for a result.
void TestExportCommands::helpAndUnknownOptions()
{
    const Run help = Etikor({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QByteArray());
    // Every way to start: the window, printing, the desktop, the commands for scripts.
    for (const char* way : {"etikor [文件]", "etikor -p 文件", "etikor -pt 文件 打印机", "-Register | -Unregister",
                            "--labels", "--grid", "--pdf", "--png", "--version"})
        QVERIFY2(QString::fromUtf8(help.out).contains(QString::fromUtf8(way)), way);

    // The label file is good, so the unknown option is the one thing to refuse.
    const Run unknown = Etikor({QStringLiteral("--frobnicate"), WriteLabels(1)});
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.out, QByteArray());
    QVERIFY2(unknown.err.startsWith("未知的选项：--frobnicate\n用法："), unknown.err.constData());
}

void TestExportCommands::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("pdf: no output") << QStringList{"--pdf"};
    // The word after --pdf has to be the output file, so an option in that place is refused and no
    // file called --codepage is made.
    QTest::newRow("pdf: option for output") << QStringList{"--pdf", "--codepage", "GBK", "{labels}"};
    QTest::newRow("pdf: no label file") << QStringList{"--pdf", "{dir}/out.pdf"};
    QTest::newRow("pdf: --dpi") << QStringList{"--pdf", "{dir}/out.pdf", "--dpi", "96", "{labels}"};
    QTest::newRow("png: no --dpi") << QStringList{"--png", "{dir}/s%d.png", "{labels}"};
    // Options may follow the label files, and here the last one has nothing after it.
    QTest::newRow("png: --dpi without value") << QStringList{"--png", "{dir}/s%d.png", "{labels}", "--dpi"};
    QTest::newRow("png: --dpi not a number") << QStringList{"--png", "{dir}/s%d.png", "--dpi", "9x", "{labels}"};
    QTest::newRow("png: --dpi 0") << QStringList{"--png", "{dir}/s%d.png", "--dpi", "0", "{labels}"};
    // This row and the five after it set the rule for the pattern: exactly one %d, with %% for a
    // literal percent sign and no other use of %. A width as in %5d is refused too.
    QTest::newRow("png: no %d") << QStringList{"--png", "{dir}/s.png", "--dpi", "96", "{labels}"};
    QTest::newRow("png: two %d") << QStringList{"--png", "{dir}/s%d-%d.png", "--dpi", "96", "{labels}"};
    QTest::newRow("png: %s") << QStringList{"--png", "{dir}/%s-%d.png", "--dpi", "96", "{labels}"};
    QTest::newRow("png: %5d") << QStringList{"--png", "{dir}/s%5d.png", "--dpi", "96", "{labels}"};
    QTest::newRow("png: lone % at the end") << QStringList{"--png", "{dir}/s%d.png%", "--dpi", "96", "{labels}"};
    // Read from the left, %% is a percent sign and the d after it a plain letter, so the sheets
    // would have no number.
    QTest::newRow("png: %%d is no number") << QStringList{"--png", "{dir}/s%%d.png", "--dpi", "96", "{labels}"};
    QTest::newRow("pdf: --start 0") << QStringList{"--pdf", "{dir}/out.pdf", "--start", "0", "{labels}"};
    QTest::newRow("pdf: --start without value") << QStringList{"--pdf", "{dir}/out.pdf", "{labels}", "--start"};
    QTest::newRow("pdf: --copies 1000") << QStringList{"--pdf", "{dir}/out.pdf", "--copies", "1000", "{labels}"};
    QTest::newRow("png: --copies x") << QStringList{"--png", "{dir}/s%d.png", "--dpi", "9", "--copies",
                                                    "x",     "{labels}"};
    // --start belongs to the commands that lay out sheets; --labels refuses it and doesn't ignore
    // it.
    QTest::newRow("labels: --start") << QStringList{"--labels", "--start", "2", "{labels}"};
}

// Runs each bad command line with a good label file and expects status 2, an explanation on
// standard error, nothing on standard output and an unchanged folder.
void TestExportCommands::usageErrors()
{
    QFETCH(QStringList, arguments);
    const QString labels = WriteLabels(3);
    for (QString& argument : arguments)
        argument.replace(QLatin1String("{dir}"), m_dir->path()).replace(QLatin1String("{labels}"), labels);
    // Listed after the label file is written, so that file belongs to the expected state.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Run run = Etikor(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!run.err.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestExportCommands::pdfTextReadsBack_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QByteArray>("embedded"); // the face's name in the PDF
    QTest::addColumn<QString>("label");
    // Differs from the label where the label holds & marks, as these are not part of the text
    // drawn.
    QTest::addColumn<QString>("shown");
    const QList<std::pair<QString, QByteArray>> faces = {
        {QStringLiteral("WenQuanYi Micro Hei"), "WenQuanYiMicroHei"}, // the install script's
        {QStringLiteral("Noto Sans CJK SC"), "NotoSansCJKsc"},        // Debian's own, an OpenType/CFF collection
    };
    // The ligature row has letter pairs such as ff and fi that a font may draw as one glyph, which
    // must still read back as separate letters. In the last row a lone & vanishes and && gives one
    // &, so "&Price && 1&2" reads "Price & 12".
    const QList<std::array<QString, 3>> labels = {
        {QStringLiteral("material number"), QStringLiteral("MAT-000123"), QStringLiteral("MAT-000123")},
        {QStringLiteral("price"), QStringLiteral("Price 12.99"), QStringLiteral("Price 12.99")},
        {QStringLiteral("short"), QStringLiteral("L32"), QStringLiteral("L32")},
        {QStringLiteral("Chinese price"), QStringLiteral("价格 ¥12.99"), QStringLiteral("价格 ¥12.99")},
        {QStringLiteral("scripts mixed"), QStringLiteral("ABC-价格 12.99 xyz"), QStringLiteral("ABC-价格 12.99 xyz")},
        // In Noto Sans CJK 一, 大 and 米 share their glyphs with the radicals ⼀, ⼤ and ⽶, which come first.
        {QStringLiteral("glyphs shared"), QStringLiteral("一级大米 ⼀"), QStringLiteral("一级大米 ⼀")},
        {QStringLiteral("ligatures"), QStringLiteral("office fifty flow"), QStringLiteral("office fifty flow")},
        {QStringLiteral("underlined"), QStringLiteral("&Price && 1&2"), QStringLiteral("Price & 12")},
    };
    // Each of the 2 faces with each of the 8 labels: 16 rows, named after both.
    for (const auto& [face, embedded] : faces)
        for (const auto& [name, label, shown] : labels)
            QTest::addRow("%s, %s", qPrintable(face), qPrintable(name)) << face << embedded << label << shown;
}

// Whatever the font, the text drawn can be searched and copied from the PDF.
void TestExportCommands::pdfTextReadsBack()
{
    QFETCH(QString, face);
    QFETCH(QByteArray, embedded);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    // A missing face would be replaced by another, and the result would say nothing about the one
    // asked for, so the row is skipped.
    if (!QFontDatabase::families().contains(face))
        QSKIP(qPrintable(face + QStringLiteral(" is not installed")));
    SaveTextLayout(-14, face);
    const QString labels = m_dir->filePath(QStringLiteral("label.etk"));
    CHECKED(ReplaceFile(labels, label.toUtf8() + '\n'));
    const QString pdf = m_dir->filePath(QStringLiteral("label.pdf"));
    const Run run = Etikor({QStringLiteral("--pdf"), pdf, labels});
    QCOMPARE(run.exitCode, 0);
    // Finding the text isn't enough, as a substitute font could carry it too. The name must follow
    // the slash directly and uncompressed in the file; a subset prefix such as ABCDEF+ before it
    // would fail this check.
    QVERIFY2(ReadFile(pdf).contains("/BaseFont /" + embedded), "the label is not drawn in the face asked for");

    // The last argument makes pdftotext write to standard output. If the tool isn't installed the
    // exit code stays -1 and the next check fails.
    const Run text =
        Start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")},
              QProcessEnvironment::systemEnvironment());
    QCOMPARE(text.exitCode, 0);
    // simplified() drops the line ends and the form feed that pdftotext adds and joins runs of
    // blanks, so the spacing within the label is compared only as single blanks.
    QCOMPARE(QString::fromUtf8(text.out).simplified(), shown);
}

// The font list and the sheet painted in this process need a GUI application object, which the
// guiless variant of this macro doesn't create.
QTEST_MAIN(TestExportCommands)
#include "settings/SheetLayout.h"
#include "tst_exportcommands.moc"
