#include "RecordingSink.h"
#include "labels/PageGrid.h"
#include "settings/LayoutSettings.h"
#include "sheets/SheetChoice.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetLibrary.h"
#include "sheets/SheetSources.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(StockSheet)

// The fit against the page grid's rule and the painter's placing of cells
// (offset + index × (label + gap), in millimetres), over made-up sheets at
// the rule's edges and over every sheet of gLabels' database.
class TestSheetFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsEdgeCases_data();
    void fitsEdgeCases();
    void unusableGetsNoFit();
    void wholeDatabase();
    void rollPresets_data();
    void rollPresets();
    void sheetAfterRollIsNotTurned();
};

namespace {

constexpr const char* kGlabelsFolder = "/usr/share/libglabels-3.0/templates";

StockSheet Sheet(double paperW, double paperH, double w, double h, int cols, int rows, double x0, double y0, double dx,
                 double dy)
{
    StockSheet s;
    s.maker = QStringLiteral("Test");
    s.part = QStringLiteral("T");
    s.paperWidth = paperW;
    s.paperHeight = paperH;
    s.labelWidth = w;
    s.labelHeight = h;
    s.columns = cols;
    s.rows = rows;
    s.x0 = x0;
    s.y0 = y0;
    s.dx = dx;
    s.dy = dy;
    return s;
}

// Empty when the fit holds to the sheet; else what is wrong.
QString Check(const StockSheet& sheet, const SheetFit& fit)
{
    const PageGrid grid = ComputePageGrid(fit.Grid());
    if (grid.cols != uint(sheet.columns) || grid.rows != uint(sheet.rows))
        return QStringLiteral("grid %1×%2, want %3×%4")
            .arg(grid.cols)
            .arg(grid.rows)
            .arg(sheet.columns)
            .arg(sheet.rows);
    if (fit.m_pageCx != float(sheet.paperWidth) || fit.m_pageCy != float(sheet.paperHeight))
        return QStringLiteral("paper changed");
    const auto corner = [](float offset, float label, float gap, int index) {
        return double(offset) + index * (double(label) + double(gap));
    };
    for (const int c : {0, sheet.columns - 1}) {
        const double want = sheet.x0 + c * sheet.dx;
        if (std::fabs(corner(fit.m_nOffx, fit.m_idCx, fit.m_idOffCx, c) - want) > SheetFit::kToleranceMm)
            return QStringLiteral("column %1 corner off").arg(c);
    }
    for (const int r : {0, sheet.rows - 1}) {
        const double want = sheet.y0 + r * sheet.dy;
        if (std::fabs(corner(fit.m_nOffy, fit.m_idCy, fit.m_idOffCy, r) - want) > SheetFit::kToleranceMm)
            return QStringLiteral("row %1 corner off").arg(r);
    }
    return {};
}

CSheetLibrary& Shipped()
{
    static CSheetLibrary library = [] {
        CSheetLibrary shipped;
        SheetSources sources;
        sources.etikorFiles = {SheetSources::ShippedFile()};
        sources.userSheets = false;
        shipped.Load(sources);
        return shipped;
    }();
    return library;
}

} // namespace

void TestSheetFit::fitsEdgeCases_data()
{
    QTest::addColumn<StockSheet>("sheet");
    QTest::addColumn<bool>("adjusted");
    QTest::addColumn<bool>("overlapping");

    // The sheet, whether its own lengths needed changing, whether labels overlap.
    QTest::newRow("70×37 on A4: plain") << Sheet(210, 297, 70, 37, 3, 8, 0, 0.5, 70, 37) << false << false;
    // 52.5 is cut to 52, and 210 / 52 still gives 4.
    QTest::newRow("52.5 cells cut to 52") << Sheet(210, 297, 52.5, 29.7, 4, 10, 0, 0, 52.5, 29.7) << false << false;
    // 38.1 + 2.5 is cut to 40: 2.5 + 210 - 4.75 holds 5 of them.
    QTest::newRow("5×13 38.1×21.2") << Sheet(210, 297, 38.1, 21.2, 5, 13, 4.75, 10.7, 40.6, 21.2) << false << false;
    // The last label ends 0.6 mm past the paper: 3 columns only once it is shorter.
    QTest::newRow("last label past the edge") << Sheet(210, 297, 70.2, 37, 3, 8, 0.4, 0.5, 70, 37) << true << false;
    // 2 of 62 from 10 leave room for a third cell: only a longer label takes it.
    QTest::newRow("wide far margin") << Sheet(210, 297, 60, 37, 2, 8, 10, 0.5, 62, 37) << true << true;
    // A single label far from the far edge: a wider gap is enough.
    QTest::newRow("one label, wide margin") << Sheet(210, 297, 50, 30, 1, 1, 20, 20, 0, 0) << true << false;
    // 24.99 is cut to 24, and 296.5 holds 12 of those; a pitch of 25.001
    // still puts the 11th row's corner within reach.
    QTest::newRow("pitch just under whole")
        << Sheet(210, 297, 24.99, 24.99, 8, 11, 5.04, 0.5, 24.99, 24.99) << true << false;
    // 24.9 cannot reach 25 in 11 rows: only a label longer than its pitch
    // leaves less than 12 cells of room.
    QTest::newRow("pitch lost to the cut") << Sheet(210, 297, 24.9, 24.9, 8, 11, 5.04, 0.5, 24.9, 24.9) << true << true;
}

void TestSheetFit::fitsEdgeCases()
{
    QFETCH(StockSheet, sheet);
    QFETCH(bool, adjusted);
    QFETCH(bool, overlapping);
    const std::optional<SheetFit> fit = FitSheet(sheet);
    QVERIFY(fit);
    QCOMPARE(Check(sheet, *fit), QString());
    QCOMPARE(fit->adjusted, adjusted);
    QCOMPARE(fit->overlapping, overlapping);
    if (!adjusted) {
        QCOMPARE(fit->m_idCx, float(sheet.labelWidth));
        QCOMPARE(fit->m_nOffy, float(sheet.y0));
    }
}

void TestSheetFit::unusableGetsNoFit()
{
    StockSheet round = Sheet(210, 297, 40, 40, 4, 6, 10, 10, 48, 48);
    round.unusableWhy = QStringLiteral("形状不是矩形（圆形）");
    QVERIFY(!FitSheet(round));
}

void TestSheetFit::wholeDatabase()
{
    if (!QFileInfo(QString::fromLatin1(kGlabelsFolder)).isDir())
        QSKIP("glabels-data is not installed");
    CRecordingSink sink;
    CSheetLibrary library;
    SheetSources sources;
    sources.glabelsFolders = {QString::fromLatin1(kGlabelsFolder)};
    sources.userSheets = false;
    library.Load(sources);
    QVERIFY2(sink.warnings.isEmpty(), qPrintable(sink.warnings.join(u'\n')));
    QVERIFY(library.Sheets().size() > 1000);

    int usable = 0, adjusted = 0, overlapping = 0;
    double labelMove = 0;
    QStringList unfitted;
    for (const StockSheet& sheet : library.Sheets()) {
        if (!sheet.Usable()) {
            if (sheet.unusableWhy.contains(QStringLiteral("排列规则")))
                unfitted.append(sheet.FullName());
            continue;
        }
        ++usable;
        const std::optional<SheetFit> fit = FitSheet(sheet);
        QVERIFY2(fit, qPrintable(sheet.FullName()));
        const QString problem = Check(sheet, *fit);
        QVERIFY2(problem.isEmpty(), qPrintable(sheet.FullName() + QStringLiteral(": ") + problem));
        adjusted += fit->adjusted;
        overlapping += fit->overlapping;
        if (!fit->overlapping)
            labelMove = std::max(
                {labelMove, std::fabs(fit->m_idCx - sheet.labelWidth), std::fabs(fit->m_idCy - sheet.labelHeight)});
    }
    qInfo("%lld sheets, %d usable; %d adjusted, %d of them overlapping; most a label moved otherwise: %.3f mm; "
          "not fitted: %s",
          qlonglong(library.Sheets().size()), usable, adjusted, overlapping, labelMove,
          qPrintable(unfitted.join(QStringLiteral(", "))));
    QVERIFY(usable > 1000);
    // Only sheets whose own numbers put a label's corner off the paper.
    for (const StockSheet& sheet : library.Sheets()) {
        if (unfitted.contains(sheet.FullName()))
            QVERIFY2(sheet.x0 + (sheet.columns - 1) * sheet.dx >= sheet.paperWidth
                         || sheet.y0 + (sheet.rows - 1) * sheet.dy >= sheet.paperHeight,
                     qPrintable(sheet.FullName()));
    }
}

// The shipped rolls as layouts: one row a page as long as the label, the
// gap along the roll where a sheet has its gap down.
void TestSheetFit::rollPresets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("media");
    QTest::addColumn<QList<float>>("lengths"); // paper w, h; offsets x, y; label w, h; gaps across, down
    QTest::addColumn<int>("columns");

    QTest::newRow("40 x 30") << "通用 卷标-40x30" << int(MediaKind::Roll) << QList<float>{42, 30, 1, 0, 40, 30, 2, 2}
                             << 1;
    QTest::newRow("100 x 150") << "通用 卷标-100x150" << int(MediaKind::Roll)
                               << QList<float>{102, 150, 1, 0, 100, 150, 2, 2} << 1;
    QTest::newRow("2-across 40 x 30") << "通用 卷标-双排-40x30" << int(MediaKind::Roll)
                                      << QList<float>{84, 30, 1, 0, 40, 30, 2, 2} << 2;
    QTest::newRow("continuous 57 x 40") << "通用 连续卷-57x40" << int(MediaKind::Continuous)
                                        << QList<float>{57, 40, 0, 0, 57, 40, 0, 0} << 1;
}

void TestSheetFit::rollPresets()
{
    QFETCH(QString, name);
    QFETCH(int, media);
    QFETCH(QList<float>, lengths);
    QFETCH(int, columns);
    LayoutSettings layout;
    const QString refused = SheetChoice::ApplyNamed(Shipped(), name, layout);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QCOMPARE(int(layout.m_media), media);
    const QList<float> got{layout.m_pageCx, layout.m_pageCy, layout.m_nOffx,   layout.m_nOffy,
                           layout.m_idCx,   layout.m_idCy,   layout.m_idOffCx, layout.m_idOffCy};
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(std::fabs(got[i] - lengths[i]) < 0.01f || (i == 6 && columns == 1),
                 qPrintable(QStringLiteral("length %1: %2, not %3").arg(i).arg(got[i]).arg(lengths[i])));
    QCOMPARE(layout.m_pageCy, layout.m_nOffy + layout.m_idCy);
    const PageGrid grid = ComputePageGrid(GridSettings::FromLayout(layout));
    QCOMPARE(grid.rows, 1u);
    QCOMPARE(grid.cols, uint(columns));
}

// A roll chosen over a roll keeps its feed; a sheet chosen after is a
// sheet again, unturned.
void TestSheetFit::sheetAfterRollIsNotTurned()
{
    LayoutSettings layout;
    QVERIFY(SheetChoice::ApplyNamed(Shipped(), QStringLiteral("通用 卷标-40x30"), layout).isEmpty());
    layout.m_feedRotation = 90;
    QVERIFY(SheetChoice::ApplyNamed(Shipped(), QStringLiteral("通用 卷标-60x40"), layout).isEmpty());
    QCOMPARE(layout.m_media, MediaKind::Roll);
    QCOMPARE(layout.m_feedRotation, 90);
    QVERIFY(SheetChoice::ApplyNamed(Shipped(), QStringLiteral("通用 A4-24-70x37"), layout).isEmpty());
    QCOMPARE(layout.m_media, MediaKind::Sheet);
    QCOMPARE(layout.m_feedRotation, 0);
    QCOMPARE(layout.m_pageCy, 297.0f);
}

QTEST_GUILESS_MAIN(TestSheetFit)
#include "tst_sheetfit.moc"
