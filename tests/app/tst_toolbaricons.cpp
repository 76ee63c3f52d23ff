/*
 * Checks the tool bar images by their pixels: each command in the table must have an icon drawn at
 * three sizes, with a transparent background and several colours, and no two may look alike. Other
 * command numbers must give a null icon. The table feeds both the data rows and the pairwise
 * comparison, so a command added there is covered by both.
 */
#include "app/ToolbarIcons.h"

#include <QIcon>
#include <QImage>
#include <QSet>
#include <QtTest>

#include <iterator>

namespace {

struct Command
{
    int id;
    const char* name;
};

constexpr Command kCommands[] = {{57600, "new"},  {57601, "open"},  {57603, "save"},  {57635, "cut"},
                                 {57634, "copy"}, {57637, "paste"}, {57607, "print"}, {57664, "about"}};

// One fixed pixel format, so that comparing two images compares their pixels and qAlpha reads a
// real alpha value.
QImage Image16(int command)
{
    return ToolbarIcons::ForCommand(command).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestToolbarIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsEveryStandardCommand_data();
    void drawsEveryStandardCommand();
    void imagesDifferFromEachOther();
    void otherCommandsHaveNoImage_data();
    void otherCommandsHaveNoImage();
};

void TestToolbarIcons::drawsEveryStandardCommand_data()
{
    QTest::addColumn<int>("command");
    for (const Command& c : kCommands)
        QTest::newRow(c.name) << c.id;
}

void TestToolbarIcons::drawsEveryStandardCommand()
{
    QFETCH(int, command);
    const QIcon icon = ToolbarIcons::ForCommand(command);
    QVERIFY(!icon.isNull());
    // Drawn at each tool bar size, so none is a blurred scaling of another.
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));

    const QImage image = Image16(command);
    QCOMPARE(image.size(), QSize(16, 16));
    bool anyTransparent = false;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only fully transparent pixels count as background; a half-transparent edge pixel
            // counts as a colour of its own.
            if (qAlpha(pixel) == 0)
                anyTransparent = true;
            else
                colours.insert(pixel);
        }
    QVERIFY2(anyTransparent, "the background shows through");
    QVERIFY2(colours.size() >= 3, "a drawing, not a blank or a single-colour block");
}

void TestToolbarIcons::imagesDifferFromEachOther()
{
    // j starts after i, so each pair is compared once: 8 commands make 28 pairs.
    for (size_t i = 0; i < std::size(kCommands); ++i)
        for (size_t j = i + 1; j < std::size(kCommands); ++j)
            QVERIFY2(Image16(kCommands[i].id) != Image16(kCommands[j].id),
                     qPrintable(QStringLiteral("%1 = %2").arg(kCommands[i].name, kCommands[j].name)));
}

void TestToolbarIcons::otherCommandsHaveNoImage_data()
{
    QTest::addColumn<int>("command");
    // 57602 and 57636 lie between numbers that do have an image (57601 and 57603, 57635 and
    // 57637), so a lookup by range instead of by exact number would fail here.
    QTest::newRow("save as") << 57602;
    QTest::newRow("find") << 57636;
    QTest::newRow("zero") << 0;
}

void TestToolbarIcons::otherCommandsHaveNoImage()
{
    QFETCH(int, command);
    QVERIFY(ToolbarIcons::ForCommand(command).isNull());
}

QTEST_MAIN(TestToolbarIcons)
#include "tst_toolbaricons.moc"
