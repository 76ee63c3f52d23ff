/*
 * Checks CAppearance against the running QApplication: applying a look must change the palette and
 * style, the number in the profile, the checked menu entry and windows already shown. Palette and
 * style belong to the whole application, so a test sets the look it starts from or compares with
 * one it applied itself. Each test makes its CTempProfile before any CAppearance, so that stored
 * numbers go to a profile of its own. Colours are judged by contrast ratio, both in the palette
 * and in the pixels of a grabbed menu.
 */
#include "app/Appearance.h"

#include "TempProfile.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <cmath>

namespace {

// The numbers that have a look of their own. 219 is among them although menuEntries expects no
// entry for it.
constexpr int kLooks[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& c)
{
    // Undoes the sRGB curve, which is a straight line near black and a power above it: a channel
    // of 0.5 comes to about 0.214, while 0 and 1 stay as they are.
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The lighter colour goes on top whichever argument it is, so the order does not matter. Equal
// colours give 1, black on white gives 1.05 / 0.05 = 21.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the profile file holds, -1 when nothing. Read from a copy: QSettings
// objects of one process share unsaved values of the same file.
int StoredOnDisk(const CTempProfile& profile)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.conf"));
    // A profile file that does not exist yet cannot be copied, so it also counts as holding
    // nothing.
    if (!dir.isValid() || !QFile::copy(profile.FilePath(), copy))
        return -1;
    return QSettings(copy, QSettings::IniFormat).value(CAppearance::kSection + u'/' + CAppearance::kKey, -1).toInt();
}

// Paints nothing and only counts paint events, so a test can tell whether a shown window was drawn
// again.
class CPaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultWhenNothingStored();
    void eachLook_data();
    void eachLook();
    void looksDifferFromEachOther();
    void numberWithoutLookOfItsOwn_data();
    void numberWithoutLookOfItsOwn();
    void menuEntries();
    void waitCursorOnlyWhileApplying_data();
    void waitCursorOnlyWhileApplying();
    void shownWindowTakesLook();
    void disabledMenuItemsReadable_data();
    void disabledMenuItemsReadable();
};

// Reading falls back to 210 while nothing is stored. The disk is looked at before and after Apply,
// which must write the number even when it is the default.
void TestAppearance::defaultWhenNothingStored()
{
    CTempProfile profile;
    QCOMPARE(StoredOnDisk(profile), -1);
    QCOMPARE(CAppearance::ReadStored(), 210);

    CAppearance appearance;
    appearance.Apply(CAppearance::ReadStored());
    QCOMPARE(appearance.Current(), 210);
    QVERIFY(appearance.IsChecked(210));
    QCOMPARE(StoredOnDisk(profile), 210);
}

void TestAppearance::eachLook_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("style");
    // The number names the row. Only 205 expects the Windows style; the other looks are built on
    // Fusion.
    for (const int id : kLooks)
        QTest::addRow("%d", id) << id << QString::fromLatin1(id == 205 ? "Windows" : "Fusion");
}

void TestAppearance::eachLook()
{
    QFETCH(int, id);
    QFETCH(QString, style);
    CTempProfile profile;
    CAppearance appearance;
    // Start from another look, so nothing left over from earlier rows passes for this one.
    appearance.Apply(id == 216 ? 205 : 216);
    // Made after the first Apply, so the count of 1 below belongs to the change under test alone.
    QSignalSpy changed(&appearance, &CAppearance::Changed);

    appearance.Apply(id);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), id);
    QCOMPARE(appearance.Current(), id);
    QCOMPARE(StoredOnDisk(profile), id);
    QCOMPARE(CAppearance::ReadStored(), id);
    // Checks both ways: the entry of this look is checked and the others are not.
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries())
        QVERIFY2(appearance.IsChecked(entry.command) == (entry.command == id), qPrintable(entry.text));
    // Asked apart from the loop, which for 219 finds no entry that should be checked.
    QVERIFY(appearance.IsChecked(id));
    QCOMPARE(QApplication::style()->name().toLower(), style.toLower());

    const QPalette palette = QApplication::palette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},       {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},       {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    // 4.5 is the WCAG AA minimum for normal text. The Disabled group is left out here;
    // disabledMenuItemsReadable holds greyed menu text to a lower bound.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto& [fore, back] : pairs) {
            const double ratio = Contrast(palette.color(group, fore), palette.color(group, back));
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("group %1, role %2 on %3: %4 : 1")
                                    .arg(group)
                                    .arg(fore)
                                    .arg(back)
                                    .arg(ratio, 0, 'f', 2)));
        }
}

// Each look is compared with those applied before it, so the 11 looks meet in 55 pairs, each once.
// Window and Highlight must both differ, since either may be what the user tells looks apart by.
void TestAppearance::looksDifferFromEachOther()
{
    CTempProfile profile;
    CAppearance appearance;
    QList<std::pair<int, QPalette>> seen;
    for (const int id : kLooks) {
        appearance.Apply(id);
        const QPalette palette = QApplication::palette();
        for (const auto& [other, otherPalette] : seen) {
            const QString pair = QStringLiteral("%1 and %2").arg(id).arg(other);
            QVERIFY2(palette.color(QPalette::Window) != otherPalette.color(QPalette::Window), qPrintable(pair));
            QVERIFY2(palette.color(QPalette::Highlight) != otherPalette.color(QPalette::Highlight), qPrintable(pair));
        }
        seen.append({id, palette});
    }
}

// A number without a look is shown as the last one chosen among 215 to 218, or as 215 when none
// was. Looks outside that group do not count: after 217 and then 207, 214 is shown as 217.
void TestAppearance::numberWithoutLookOfItsOwn_data()
{
    QTest::addColumn<QList<int>>("chosenBefore");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shownAs");

    QTest::newRow("999 at start") << QList<int>{} << 999 << 215;
    QTest::newRow("212 at start") << QList<int>{} << 212 << 215;
    QTest::newRow("-1 at start") << QList<int>{} << -1 << 215;
    QTest::newRow("204 after 210") << QList<int>{210} << 204 << 215;
    QTest::newRow("211 after black") << QList<int>{216} << 211 << 216;
    QTest::newRow("214 after silver, then XP") << QList<int>{217, 207} << 214 << 217;
    QTest::newRow("220 after aqua, then Windows 7") << QList<int>{218, 219} << 220 << 218;
    QTest::newRow("213 after black, then blue") << QList<int>{216, 215} << 213 << 215;
}

// Only the look is borrowed: Current and the profile keep the stored number, and no menu entry is
// checked. The row's earlier looks must be applied before the number is written, because each
// Apply stores a number of its own.
void TestAppearance::numberWithoutLookOfItsOwn()
{
    QFETCH(QList<int>, chosenBefore);
    QFETCH(int, stored);
    QFETCH(int, shownAs);
    CTempProfile profile;

    // The expected palette and style are copied before the object under test is made, since both
    // objects change the same application. A separate object keeps shownAs out of the choices made
    // on the one under test.
    CAppearance reference;
    reference.Apply(shownAs);
    const QPalette expected = QApplication::palette();
    const QString expectedStyle = QApplication::style()->name();

    CAppearance appearance;
    for (const int id : chosenBefore)
        appearance.Apply(id);
    // As if this number had come from the profile at start-up.
    profile.Store().WriteProfileInt(CAppearance::kSection, CAppearance::kKey, stored);
    profile.Store().Flush();
    QCOMPARE(CAppearance::ReadStored(), stored);

    appearance.Apply(CAppearance::ReadStored());

    QVERIFY(QApplication::palette() == expected);
    QCOMPARE(QApplication::style()->name(), expectedStyle);
    QCOMPARE(appearance.Current(), stored);
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries())
        QVERIFY2(!appearance.IsChecked(entry.command), qPrintable(entry.text));
    QCOMPARE(StoredOnDisk(profile), stored);
}

// The order of the entries counts, as they are compared index by index. An & in a text marks its
// shortcut key, so moving one fails here too.
void TestAppearance::menuEntries()
{
    CTempProfile profile;
    const QString top;
    const QString office = QStringLiteral("Office 2007(&7)");
    const QList<CAppearance::MenuEntry> expected{
        {205, QStringLiteral("Windows 2000(&2)"), top},    {206, QStringLiteral("Office XP(&X)"), top},
        {207, QStringLiteral("Windows XP(&W)"), top},      {208, QStringLiteral("Office 2003(&3)"), top},
        {209, QStringLiteral("Visual Studio 200&5"), top}, {210, QStringLiteral("Visual Studio 200&8"), top},
        {215, QStringLiteral("蓝色样式(&B)"), office},     {216, QStringLiteral("黑色样式(&L)"), office},
        {217, QStringLiteral("银色样式(&S)"), office},     {218, QStringLiteral("水绿色样式(&A)"), office},
    };
    const QList<CAppearance::MenuEntry>& entries = CAppearance::MenuEntries();
    // QCOMPARE leaves the test on a mismatch, so the loop below never indexes past the end of
    // expected.
    QCOMPARE(entries.size(), expected.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].command, expected[i].command);
        QCOMPARE(entries[i].text, expected[i].text);
        QCOMPARE(entries[i].submenu, expected[i].submenu);
    }
}

void TestAppearance::waitCursorOnlyWhileApplying_data()
{
    QTest::addColumn<bool>("callerHasCursor");
    QTest::newRow("no cursor before") << false;
    QTest::newRow("caller's cursor kept") << true;
}

// Qt keeps override cursors as a stack. Apply must put its wait cursor on top of the caller's and
// take off just that one, so the caller's shows again afterwards.
void TestAppearance::waitCursorOnlyWhileApplying()
{
    QFETCH(bool, callerHasCursor);
    CTempProfile profile;
    CAppearance appearance;
    if (callerHasCursor)
        QApplication::setOverrideCursor(Qt::CrossCursor);

    // Stays -1 if Changed never comes; -2 means that it came with no override cursor set. Either
    // one fails the comparison with WaitCursor.
    int shapeDuring = -1;
    connect(&appearance, &CAppearance::Changed, this, [&shapeDuring] {
        const QCursor* cursor = QApplication::overrideCursor();
        shapeDuring = cursor ? cursor->shape() : -2;
    });
    appearance.Apply(217);

    QCOMPARE(shapeDuring, int(Qt::WaitCursor));
    if (callerHasCursor) {
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // Takes off the cursor this test set, so the last check finds the stack empty only if
        // Apply left nothing on it.
        QApplication::restoreOverrideCursor();
    }
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestAppearance::shownWindowTakesLook()
{
    CTempProfile profile;
    CAppearance appearance;
    appearance.Apply(210);
    CPaintCounter window;
    window.resize(120, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor before = window.palette().color(QPalette::Window);
    // Waits for the first paint before the count is set back, so that it is not taken for the
    // repaint caused by the new look.
    QTRY_VERIFY(window.paints > 0);
    window.paints = 0;

    appearance.Apply(216);

    QCOMPARE(window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    QVERIFY(window.palette().color(QPalette::Window) != before);
    // The repaint comes through the event loop, so it is waited for and not expected as soon as
    // Apply returns.
    QTRY_VERIFY(window.paints > 0);
}

// Rows come from the menu, so a look added there is tested without a change here.
void TestAppearance::disabledMenuItemsReadable_data()
{
    QTest::addColumn<int>("id");
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries())
        QTest::newRow(qPrintable(entry.text)) << entry.command;
}

// Puts the same text in a menu twice, greyed and normal, and compares where their pixels lie and
// how strongly they stand out. Grabbing the menu draws it without showing it.
void TestAppearance::disabledMenuItemsReadable()
{
    QFETCH(int, id);
    CTempProfile profile;
    CAppearance appearance;
    appearance.Apply(id);
    QMenu menu;
    const QString text = QStringLiteral("剪切(&T)");
    menu.addAction(text)->setEnabled(false);
    menu.addAction(text);
    menu.adjustSize();
    const QImage shot = menu.grab().toImage();
    // Where an item's text has ink, relative to the item.
    const auto inkBounds = [&](QAction* action) {
        const QRect item = menu.actionGeometry(action);
        // The pixel one in from the item's top left corner is taken as its background, so it must
        // stay clear of text.
        const QColor ground = shot.pixelColor(item.left() + 1, item.top() + 1);
        QRect bounds;
        // 1 is the lowest ratio there is, so an item without ink gives 1 and null bounds.
        double strongest = 1;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const double contrast = Contrast(shot.pixelColor(x, y), ground);
                strongest = std::max(strongest, contrast);
                // The threshold passes over pixels barely different from the background. Positions
                // are kept relative to the item, since the two items lie one below the other.
                if (contrast > 1.1)
                    bounds |= QRect(x - item.left(), y - item.top(), 1, 1);
            }
        return std::pair{bounds, strongest};
    };
    const auto [greyed, greyedContrast] = inkBounds(menu.actions().at(0));
    const auto [normal, normalContrast] = inkBounds(menu.actions().at(1));
    // The greyed text is drawn once, where the normal text is: no copy a
    // pixel off, which on a dark look reads as the text twice. (Its faintest
    // edge may fall below the threshold, so it may come out smaller.)
    QVERIFY2(normal.contains(greyed),
             qPrintable(QStringLiteral("greyed %1,%2 to %3,%4")
                            .arg(greyed.left())
                            .arg(greyed.top())
                            .arg(greyed.right())
                            .arg(greyed.bottom())));
    // Containment alone would accept a greyed text with parts missing. At most two pixels may be
    // lost each way: beside a normal text 40 wide, 38 passes and 37 fails.
    QVERIFY(greyed.width() >= normal.width() - 2 && greyed.height() >= normal.height() - 2);
    // Greyed, but readable.
    QVERIFY(greyedContrast < normalContrast);
    // Taken at the strongest pixel, because the smoothed edges of letters are fainter than their
    // strokes.
    QVERIFY2(greyedContrast >= 2.0, qPrintable(QString::number(greyedContrast)));
}

// With Qt Widgets in the build this makes the QApplication the tests need. The .moc include
// follows because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
