/*
 * Runs a sheet library over a fresh folder of small gLabels and Etikor files and checks what it
 * loads, refuses, finds and lists. QtTest calls init() before each test row, so each starts from
 * the same two good files and seven sheets; a test that needs more writes another file beside them
 * and calls Load again on the shared library. A sheet added to the samples has to be counted in
 * wherever 7 appears. The recording sink is handed to nobody, so it has to be created before Load
 * for its warnings to be seen.
 */
#include "RecordingSink.h"
#include "TempProfile.h"
#include "sheets/SheetLibrary.h"
#include "sheets/SheetListing.h"

#include <QTemporaryDir>
#include <QtTest>

// The library over folders of files: each bad file named once while the
// others load, equivalents across files, search, lookup and listing.
class TestSheetLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // QtTest pairs a _data slot with the test of the same name, so the two have to be renamed
    // together.
    void badFileNamedOnce_data();
    void badFileNamedOnce();
    void equivalents();
    void search_data();
    void search();
    void lookup_data();
    void lookup();
    void listing();
    void shippedFile();

private:
    // Held by pointer so that init() can swap in a new folder; dropping the old QTemporaryDir
    // deletes its folder, with any extra file the last test wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by the tests, so Load must replace the sheets it held: if it added to them, the
    // second init() would count 14 and not 7.
    CSheetLibrary m_library;
};

namespace {

// Four sheets, L7160 counted as one of its own. They mix A4 with US-Letter and millimetres with
// inches, which the paper filter and the listing need. 22807 is round, so it loads and is found
// but cannot be used.
const QByteArray kTemplates = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Avery" part="7160" size="A4" _description="Address Labels">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="1.5mm">
      <Layout nx="3" ny="7" x0="7.2mm" y0="15.1mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="L7160" equiv="7160"/>
  <Template brand="Avery" part="5160" size="US-Letter" _description="Address Labels">
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in">
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="22807" size="US-Letter" _description="Round Labels">
    <Label-round id="0" radius="1in"><Layout nx="3" ny="4" x0="0.5in" y0="0.5in" dx="2.5in" dy="2.5in"/></Label-round>
  </Template>
</Glabels-templates>
)";

// T1 is the one sheet here on paper that is neither A4 nor US-Letter, and the one with a tenth
// field, its alias T1a.
const QByteArray kOwn = "通用 | A4-24-70x37 | 24 格 地址标签 | A4 | 70×37 | 3×8 | 0,0.5 | 70,37 | 0\n"
                        "通用 | A4-40-52.5x29.7 | 40 格 | A4 | 52.5×29.7 | 4×10 | 0,0 | 52.5,29.7 | 0\n"
                        "Tiny | T1 | 小 | 100×150 | 70×37 | 1×4 | 15,1 | 70,37 | 0 | T1a\n";

// A failed check marks the running test as failed but returns only from this helper; the caller
// carries on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

void TestSheetLibrary::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Write(m_dir->filePath(QStringLiteral("avery.xml")), kTemplates);
    Write(m_dir->filePath(QStringLiteral("own.sheets")), kOwn);
    CRecordingSink sink;
    SheetSources sources;
    sources.extraFolders = {m_dir->path()};
    // Keeps the counts resting on the files written here and not on sheets the user of the machine
    // may have.
    sources.userSheets = false;
    m_library.Load(sources);
    QCOMPARE(sink.warnings, QStringList());
    QCOMPARE(m_library.Sheets().size(), 7);
}

void TestSheetLibrary::badFileNamedOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sheetsFromIt");

    // Stands first in each body built by xml(), so a count of 1 shows that just its bad neighbour
    // was dropped, and 0 that the whole file was.
    const QByteArray good = R"(<Template brand="B" part="G" size="A4"><Label-rectangle id="0" width="70mm"
        height="37mm"><Layout nx="3" ny="8" x0="0" y0="0.5mm" dx="70mm" dy="37mm"/></Label-rectangle></Template>)";
    const auto xml = [&](const QByteArray& body) {
        return "<Glabels-templates>" + good + body + "</Glabels-templates>";
    };
    QTest::newRow("XML that does not parse") << "broken.xml" << xml("<Template>") << 0;
    QTest::newRow("not gLabels") << "other.xml" << QByteArray("<html><body/></html>") << 0;
    QTest::newRow("empty XML") << "empty.xml" << QByteArray() << 0;
    QTest::newRow("missing attribute") << "missing.xml" << xml(R"(<Template brand="B" size="A4"/>)") << 1;
    // The line break in the pattern picks out the width, the one 70mm at the end of a line; dx
    // stays as it is.
    QTest::newRow("zero size")
        << "zero.xml" << xml(QByteArray(good).replace("part=\"G\"", "part=\"Z\"").replace("70mm\"\n", "0mm\"\n")) << 1;
    // 3 columns by 4000 rows would be 12000 labels on one sheet.
    QTest::newRow("absurd count")
        << "count.xml" << xml(QByteArray(good).replace("part=\"G\"", "part=\"C\"").replace("ny=\"8\"", "ny=\"4000\""))
        << 1;
    QTest::newRow("unit that does not parse")
        << "unit.xml" << xml(QByteArray(good).replace("part=\"G\"", "part=\"U\"").replace("x0=\"0\"", "x0=\"3parsec\""))
        << 1;
    QTest::newRow("own file, bad line") << "bad.sheets"
                                        << QByteArray("A | B | C | A4 | 70×37 | 3×8 | 0,0 | 70,37 | 0\nnonsense\n")
                                        << 1;
    // The line has its nine fields in order, so it is the encoding alone that loses the file.
    QTest::newRow("own file, not UTF-8") << "gbk.sheets"
                                         << QByteArray(
                                                "\xcd\xa8\xd3\xc3 | B | C | A4 | 70×37 | 3×8 | 0,0 | 70,37 | 0\n")
                                         << 0;
    // Refused by its size before a byte is read.
    QTest::newRow("100 MB") << "huge.xml" << QByteArray() << 0;
}

void TestSheetLibrary::badFileNamedOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, sheetsFromIt);
    const QString path = m_dir->filePath(name);
    // This row's bytes are empty: its name picks the branch that makes the file by length, so the
    // name has to match the one in the table.
    if (name == u"huge.xml") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(100 * 1024 * 1024)); // sparse: nothing written
    } else {
        Write(path, bytes);
    }
    CRecordingSink sink;
    SheetSources sources;
    sources.extraFolders = {m_dir->path()};
    sources.userSheets = false;
    m_library.Load(sources);
    // The bad file must be named once in the warnings and once in BadFiles(), with the path spelt
    // as filePath() gives it, and the good files in neither.
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY2(sink.warnings[0].contains(path), qPrintable(sink.warnings[0]));
    QCOMPARE(m_library.BadFiles(), QStringList{path});
    QCOMPARE(m_library.Sheets().size(), 7 + sheetsFromIt);
}

void TestSheetLibrary::equivalents()
{
    // An equivalent in another file, and one to a part nobody has.
    Write(m_dir->filePath(QStringLiteral("more.xml")), R"(<Glabels-templates>
        <Template brand="Avery" part="J8160" equiv="L7160"/>
        <Template brand="Avery" part="X1" equiv="NOPE"/></Glabels-templates>)");
    CRecordingSink sink;
    SheetSources sources;
    sources.extraFolders = {m_dir->path()};
    sources.userSheets = false;
    m_library.Load(sources);
    QCOMPARE(sink.warnings, QStringList());
    // J8160 names L7160, itself an equivalent, so geometry and description come through two steps
    // from 7160, while source still names the file J8160 stands in.
    const StockSheet* j8160 = m_library.Find(QStringLiteral("Avery J8160")).sheet;
    QVERIFY(j8160);
    QVERIFY(j8160->Usable());
    QCOMPARE(j8160->columns, 3);
    QCOMPARE(j8160->labelWidth, 63.5);
    QCOMPARE(j8160->description, QStringLiteral("Address Labels"));
    QVERIFY(j8160->source.endsWith(QStringLiteral("more.xml")));
    const StockSheet* x1 = m_library.Find(QStringLiteral("avery x1")).sheet;
    QVERIFY(x1);
    QVERIFY(!x1->Usable());
    QVERIFY(x1->unusableWhy.contains(QStringLiteral("NOPE")));
    // Equivalents work backwards too: 7160 takes L7160 as an alias, in line with the search for
    // l7160, which expects both sheets.
    QVERIFY(m_library.Find(QStringLiteral("Avery 7160")).sheet->aliases.contains(QStringLiteral("L7160")));
}

void TestSheetLibrary::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("minLabels");
    QTest::addColumn<QStringList>("found");

    const int any = int(PaperFilter::Any);
    const QStringList size7037{QStringLiteral("通用 A4-24-70x37"), QStringLiteral("Tiny T1")};
    QTest::newRow("70x37") << "70x37" << any << 0 << size7037;
    QTest::newRow("70×37") << "70×37" << any << 0 << size7037;
    QTest::newRow("70 x 37") << "70 x 37" << any << 0 << size7037;
    QTest::newRow("70*37 mm") << "70*37 mm" << any << 0 << size7037;
    QTest::newRow("37x70 turned") << "37X70" << any << 0 << size7037;
    // 52 is 0.5 away from 52.5 and 30 is 0.3 away from 29.7, and both still match.
    QTest::newRow("to half a millimetre") << "52x30" << any << 0 << QStringList{QStringLiteral("通用 A4-40-52.5x29.7")};
    QTest::newRow("size and word") << "70x37 通用" << any << 0 << QStringList{QStringLiteral("通用 A4-24-70x37")};
    QTest::newRow("part, any case") << "l7160" << any << 0
                                    << QStringList{QStringLiteral("Avery 7160"), QStringLiteral("Avery L7160")};
    QTest::newRow("description") << "round labels" << any << 0 << QStringList{QStringLiteral("Avery 22807")};
    QTest::newRow("Letter only") << "avery" << int(PaperFilter::Letter) << 0
                                 << QStringList{QStringLiteral("Avery 5160"), QStringLiteral("Avery 22807")};
    QTest::newRow("other paper") << "" << int(PaperFilter::Other) << 0 << QStringList{QStringLiteral("Tiny T1")};
    // 5160 has 3×10 = 30 labels, so the limit itself is let in; the next sheet below has 3×8 = 24.
    QTest::newRow("at least 30 a sheet") << "" << any << 30
                                         << QStringList{QStringLiteral("Avery 5160"),
                                                        QStringLiteral("通用 A4-40-52.5x29.7")};
    // Size and word must both hold: avery alone matches four sheets, but none of them has labels
    // of 70×38.
    QTest::newRow("nothing") << "70x38 avery" << any << 0 << QStringList{};
}

void TestSheetLibrary::search()
{
    QFETCH(QString, text);
    QFETCH(int, paper);
    QFETCH(int, minLabels);
    QFETCH(QStringList, found);
    SheetFilter filter;
    filter.paper = PaperFilter(paper);
    filter.minLabels = minLabels;
    QStringList names;
    for (const StockSheet* sheet : m_library.Search(text, filter))
        names.append(sheet->FullName());
    // Both lists are sorted, so the order in which Search returns its sheets is not checked here.
    names.sort();
    found.sort();
    QCOMPARE(names, found);
}

void TestSheetLibrary::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("part");         // found, or "" when not
    QTest::addColumn<QString>("firstNearest"); // when not found

    QTest::newRow("exact") << "Avery 7160"
                           << "7160"
                           << "";
    QTest::newRow("case and spaces") << "  avery   l7160 "
                                     << "L7160"
                                     << "";
    QTest::newRow("alias") << "tiny t1A"
                           << "T1"
                           << "";
    QTest::newRow("typo") << "Avery L7161"
                          << ""
                          << "Avery L7160";
    // Find wants brand and part together: a bare part is not resolved, only suggested under its
    // full name.
    QTest::newRow("part alone") << "5160"
                                << ""
                                << "Avery 5160";
    QTest::newRow("prefix") << "通用 A4-24"
                            << ""
                            << "通用 A4-24-70x37";
}

void TestSheetLibrary::lookup()
{
    QFETCH(QString, name);
    QFETCH(QString, part);
    QFETCH(QString, firstNearest);
    const SheetLookup lookup = m_library.Find(name);
    // A hit comes without suggestions; a miss has at least one and at most kNearestCount, the best
    // first.
    if (part.isEmpty()) {
        QVERIFY(!lookup.sheet);
        QVERIFY(!lookup.nearest.isEmpty());
        QVERIFY(lookup.nearest.size() <= CSheetLibrary::kNearestCount);
        QCOMPARE(lookup.nearest.first(), firstNearest);
    } else {
        QVERIFY(lookup.sheet);
        QCOMPARE(lookup.sheet->part, part);
        QVERIFY(lookup.nearest.isEmpty());
    }
}

void TestSheetLibrary::listing()
{
    // Fields are split by tabs and sizes are in millimetres whatever the file used: 2.625in
    // becomes 66.675, and a radius of 1in becomes 50.8 across. An unusable sheet has its reason as
    // an extra last field.
    const QStringList lines = SheetListing::Lines(m_library, QStringLiteral("avery"));
    QCOMPARE(lines.size(), 4);
    // Sorted with numbers as numbers: 5160 before 7160 before 22807.
    QCOMPARE(lines[0], QStringLiteral("Avery 5160\t66.675×25.4 mm\t3×10\tUS-Letter"));
    QCOMPARE(lines[1], QStringLiteral("Avery 7160\t63.5×38.1 mm\t3×7\tA4"));
    QCOMPARE(lines[2], QStringLiteral("Avery 22807\t50.8×50.8 mm\t3×4\tUS-Letter\t不可用：形状不是矩形（圆形）"));
    QCOMPARE(SheetListing::Lines(m_library, QString()).size(), m_library.Sheets().size());
}

void TestSheetLibrary::shippedFile()
{
    // Etikor's own file reads cleanly and every sheet in it fits.
    CRecordingSink sink;
    SheetSources sources;
    sources.etikorFiles = {SheetSources::ShippedFile()};
    sources.userSheets = false;
    // A library of its own, so the samples that init() put into m_library play no part.
    CSheetLibrary library;
    library.Load(sources);
    QCOMPARE(sink.warnings, QStringList());
    // Without this floor an empty file would pass, since the loop below would have nothing to
    // check.
    QVERIFY(library.Sheets().size() >= 15);
    for (const StockSheet& sheet : library.Sheets())
        QVERIFY2(sheet.Usable(), qPrintable(sheet.FullName() + QStringLiteral(": ") + sheet.unusableWhy));
}

QTEST_GUILESS_MAIN(TestSheetLibrary)
#include "tst_sheetlibrary.moc"
