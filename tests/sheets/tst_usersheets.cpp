/*
 * Saves stock sheets made from label layouts into a temporary profile and checks what comes back.
 * Layout builds the geometry, UserSheets turns it into a StockSheet and stores it, and LoadOwnOnly
 * or UserSheets::Load reads it again, while a second CProfileStore on the same path shows what
 * reached the file. Each test creates its CTempProfile first, because Save, Load and Remove take
 * no path and work on the current profile.
 */
#include "RecordingSink.h"
#include "TempProfile.h"
#include "labels/PageGrid.h"
#include "settings/LayoutSettings.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetLibrary.h"
#include "sheets/UserSheets.h"

#include <QtTest>

// The user's own sheets through a temporary profile: saved from a layout,
// read back by the library and by another store of the same file, fitted
// to the same grid, removed.
class TestUserSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void removeAndReplace();
    void badValueNamedOnce();
};

namespace {

LayoutSettings Layout(float pageCx, float pageCy, float offx, float offy, float cx, float cy, float gapx, float gapy)
{
    LayoutSettings layout;
    layout.m_pageCx = pageCx;
    layout.m_pageCy = pageCy;
    layout.m_nOffx = offx;
    layout.m_nOffy = offy;
    layout.m_idCx = cx;
    layout.m_idCy = cy;
    layout.m_idOffCx = gapx;
    layout.m_idOffCy = gapy;
    return layout;
}

CSheetLibrary LoadOwnOnly()
{
    CSheetLibrary library;
    SheetSources sources; // the profile alone
    // Complaints about unreadable entries come out during Load, so a test that counts them must
    // have its CRecordingSink in place before calling this.
    library.Load(sources);
    return library;
}

} // namespace

void TestUserSheets::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LayoutSettings>("layout");
    QTest::addColumn<uint>("cols");
    QTest::addColumn<uint>("rows");

    // The u suffix is needed: Qt Test asserts when a value's type differs from its column's, and a
    // plain 2 is an int.
    QTest::newRow("the defaults") << "默认" << LayoutSettings() << 2u << 8u;
    // Across, 7.25 + 3 × 63.5 + 2 × 2.5 = 202.75 fits in 210 and a fourth column would need
    // 268.75; down, 15.15 + 7 × 38.1 = 281.85 fits in 297 and an eighth row would need 319.95.
    QTest::newRow("A4 3×7 with gaps, a slash in the name")
        << "仓库/货架" << Layout(210, 297, 7.25f, 15.15f, 63.5f, 38.1f, 2.5f, 0) << 3u << 7u;
    QTest::newRow("thirds of a millimetre")
        << "Price tags" << Layout(100, 150, 1.0f / 3, 0.1f, 32.2f, 21.7f, 0.3f, 0.2f) << 3u << 7u;
}

void TestUserSheets::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(LayoutSettings, layout);
    QFETCH(uint, cols);
    QFETCH(uint, rows);
    CTempProfile profile;
    const std::optional<StockSheet> made = UserSheets::FromLayout(layout, name, QStringLiteral("说明"));
    QVERIFY(made);
    QCOMPARE(made->LabelsPerSheet(), int(cols * rows));
    QVERIFY(UserSheets::Save(*made));

    // Another store of the same file, as another running Etikor sees it.
    CProfileStore other(profile.FilePath());
    // One sheet is one key, also in the row whose name holds a slash.
    QCOMPARE(other.Keys(UserSheets::kSection).size(), 1);

    CRecordingSink sink;
    const CSheetLibrary library = LoadOwnOnly();
    QCOMPARE(sink.warnings, QStringList());
    const SheetLookup lookup = library.Find(UserSheets::kMaker + u' ' + name);
    QVERIFY(lookup.sheet);
    QCOMPARE(lookup.sheet->source, StockSheet::kProfileSource);
    QCOMPARE(lookup.sheet->description, QStringLiteral("说明"));
    const std::optional<SheetFit> fit = FitSheet(*lookup.sheet);
    QVERIFY(fit);
    const PageGrid grid = ComputePageGrid(fit->Grid());
    QCOMPARE(grid.cols, cols);
    QCOMPARE(grid.rows, rows);
    // The layout comes back as it was saved.
    QCOMPARE(fit->m_pageCx, layout.m_pageCx);
    QCOMPARE(fit->m_idCy, layout.m_idCy);
    // QCOMPARE on floats allows a relative error, which shrinks to nothing at 0, so offset and gap
    // get an absolute bound instead; 1/3 has no exact decimal or binary form.
    QVERIFY(qAbs(fit->m_nOffx - layout.m_nOffx) < 1e-5f);
    QVERIFY(qAbs(fit->m_idOffCx - layout.m_idOffCx) < 1e-5f);
    QVERIFY(!fit->adjusted);
}

void TestUserSheets::removeAndReplace()
{
    CTempProfile profile;
    // The optional is dereferenced unchecked, so callers must pass a name that isn't blank and a
    // width that fits the 210 page.
    const auto sheet = [](const QString& name, float label) {
        return *UserSheets::FromLayout(Layout(210, 297, 0, 0, label, 37, 0, 0), name);
    };
    QVERIFY(UserSheets::Save(sheet(QStringLiteral("A"), 70)));
    QVERIFY(UserSheets::Save(sheet(QStringLiteral("B"), 70)));
    QVERIFY(UserSheets::Save(sheet(QStringLiteral("A"), 52.5f))); // replaces the first A
    SheetFileResult stored = UserSheets::Load();
    QCOMPARE(stored.sheets.size(), 2);
    QCOMPARE(stored.sheets[0].part, QStringLiteral("A"));
    // 210 / 52.5 gives 4 columns where the first A, 70 wide, had 3, so this tells the replacement
    // from the original.
    QCOMPARE(stored.sheets[0].columns, 4);

    QVERIFY(UserSheets::Remove(QStringLiteral("A")));
    QVERIFY(!UserSheets::Remove(QStringLiteral("A")));
    CProfileStore other(profile.FilePath());
    QCOMPARE(other.Keys(UserSheets::kSection), QStringList{QStringLiteral("B")});
    stored = UserSheets::Load();
    QCOMPARE(stored.sheets.size(), 1);
    QCOMPARE(stored.sheets[0].part, QStringLiteral("B"));
    // No grid, no name: nothing to save.
    QVERIFY(!UserSheets::FromLayout(Layout(210, 297, 0, 0, 300, 37, 0, 0), QStringLiteral("C")));
    // The default layout does have a grid, as roundTrip shows, so only the blank name can cause
    // this refusal.
    QVERIFY(!UserSheets::FromLayout(LayoutSettings(), QStringLiteral("  ")));
}

void TestUserSheets::badValueNamedOnce()
{
    CTempProfile profile;
    QVERIFY(UserSheets::Save(*UserSheets::FromLayout(LayoutSettings(), QStringLiteral("good"))));
    profile.Store().WriteProfileString(UserSheets::kSection, QStringLiteral("bad1"), QStringLiteral("nonsense"));
    profile.Store().WriteProfileBinary(UserSheets::kSection, QStringLiteral("bad2"), QByteArray("\x01\x02", 2));
    CRecordingSink sink;
    const CSheetLibrary library = LoadOwnOnly();
    // Two unreadable entries, one text and one binary, share a single warning that carries their
    // count, and the good sheet still loads.
    QCOMPARE(sink.warnings.size(), 1);
    QVERIFY(sink.warnings[0].contains(QStringLiteral("设置文件")));
    QVERIFY(sink.warnings[0].contains(QStringLiteral("2 项")));
    QCOMPARE(library.Sheets().size(), 1);
}

QTEST_GUILESS_MAIN(TestUserSheets)
#include "tst_usersheets.moc"
