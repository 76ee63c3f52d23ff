/*
 * Drives the text blocks dialog in a real window and measures where the blocks' dark pixels land.
 * ViewRect turns millimetres on the first label into pixels of the frame, Shot grabs the frame
 * from the screen, and Ink reduces an area of that picture to the bounds of its dark pixels. The
 * dialog is modal, so the code that fills it in through Fill and Click is put on a timer before
 * the menu action is triggered. The areas are checked to be blank beforehand, so ink found later
 * comes from the blocks.
 */
#include "TempProfile.h"

#include "app/CommandIds.h"
#include "app/EtikorApp.h"
#include "app/EtikorView.h"
#include "app/MainFrame.h"
#include "dialogs/ControlIds.h"
#include "dialogs/TextBlocksDlg.h"
#include "session/CommandLineInfo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// A price tag made in real windows: two text blocks built in 设置 > 文字块
// (the label's name across the top, a big price at the right) show in the
// view where their rectangles are.
class TestPriceTagBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocksShowInTheView();
};

namespace {

QImage Shot(QWidget* window)
{
    // Lets pending paint events run first, or the grab could show the window as it was before the
    // last change.
    QCoreApplication::processEvents();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The dark pixels' bounds within area.
QRect Ink(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle, which QRect's union ignores, so the first dark pixel sets the
    // bounds; with no dark pixel the result stays null and isEmpty() is true.
    QRect ink;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Millimetres of the first label as pixels of the unzoomed view (96 dpi), from its corner.
QRect ViewRect(const QPoint& corner, double x, double y, double width, double height)
{
    // Truncates to whole pixels: 40 mm is 151.18 and becomes 151, 35 mm is 132.28 and becomes 132.
    const auto px = [](double mm) { return int(mm * 96 / 25.4); };
    return QRect(corner + QPoint(px(x), px(y)), QSize(px(width), px(height)));
}

void Fill(QDialog* dialog, int id, const QString& text)
{
    if (auto* box = dialog->findChild<QLineEdit*>(ControlId::Name(id))) {
        box->setText(text);
        // setText emits textChanged but not textEdited, so the signal that real typing would send
        // is emitted by hand.
        Q_EMIT box->textEdited(text);
    }
}

void Click(QDialog* dialog, int id)
{
    if (auto* button = dialog->findChild<QPushButton*>(ControlId::Name(id)))
        QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

void TestPriceTagBlocks::blocksShowInTheView()
{
    CTempProfile profile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("价签.etk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 20; ++i)
        file.write(QStringLiteral("富士苹果 %1 号,").arg(i).toUtf8());
    file.close();

    // Declared after the profile and the directory, so it is destroyed before them.
    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({path})));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    CEtikorView* view = frame->ActiveView();
    QVERIFY(view);
    const QPoint corner = view->viewport()->mapTo(frame, QPoint(0, 0)); // the first label's, unscrolled
    const QRect name = ViewRect(corner, 2, 2, 50, 8);
    const QRect price = ViewRect(corner, 40, 11, 35, 12);
    // The union is the box around both rectangles, so the strip between them has to be blank as
    // well.
    QVERIFY(Ink(Shot(frame), name | price).isEmpty());

    using namespace TextBlocksControl;
    bool built = false;
    // Runs inside the dialog's own event loop. The locals captured by reference stay alive because
    // trigger() below returns only when the dialog has closed.
    QTimer::singleShot(200, frame, [&] {
        auto* dialog = qobject_cast<CTextBlocksDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        Click(dialog, kAdd);
        Fill(dialog, kX, QStringLiteral("2"));
        Fill(dialog, kY, QStringLiteral("2"));
        Fill(dialog, kWidth, QStringLiteral("50"));
        Fill(dialog, kHeight, QStringLiteral("8"));
        Fill(dialog, kText, QStringLiteral("${1}"));
        Fill(dialog, kSize, QStringLiteral("12"));
        // The same controls now describe a second block; without this click the values below would
        // go to the first.
        Click(dialog, kAdd);
        Fill(dialog, kX, QStringLiteral("40"));
        Fill(dialog, kY, QStringLiteral("11"));
        Fill(dialog, kWidth, QStringLiteral("35"));
        Fill(dialog, kHeight, QStringLiteral("12"));
        Fill(dialog, kText, QStringLiteral("￥9.90"));
        Fill(dialog, kSize, QStringLiteral("26"));
        if (auto* align = dialog->findChild<QComboBox*>(ControlId::Name(kHAlign)))
            align->setCurrentIndex(align->findText(QStringLiteral("右")));
        Click(dialog, ControlId::kOk);
        // A dialog that refused the values would still be visible here, leaving built false.
        built = !dialog->isVisible();
    });
    frame->Action(CommandId::TextBlocks)->trigger();
    QVERIFY(built);

    // The name in its rectangle from the left; the price in its own, at its right edge.
    QTRY_VERIFY(!Ink(Shot(frame), name).isEmpty());
    // One picture serves all the measurements below, so they describe the same moment.
    const QImage shot = Shot(frame);
    const QRect nameInk = Ink(shot, name);
    // Ink is clipped to the rectangle, so this difference can't be negative; 4 pixels are about 1
    // mm.
    QVERIFY(nameInk.left() - name.left() <= 4);
    const QRect priceInk = Ink(shot, price);
    QVERIFY(!priceInk.isEmpty());
    // The price rectangle is 132 × 45 pixels. Ink must end within 5 pixels of its right edge,
    // which left-aligned text this short would miss, and stand at least 20 high.
    QVERIFY2(price.right() - priceInk.right() <= 5 && priceInk.height() >= 20,
             qPrintable(QStringLiteral("price ink %1,%2 %3x%4 in %5,%6 %7x%8")
                            .arg(priceInk.x())
                            .arg(priceInk.y())
                            .arg(priceInk.width())
                            .arg(priceInk.height())
                            .arg(price.x())
                            .arg(price.y())
                            .arg(price.width())
                            .arg(price.height())));
    // Nothing between the two: the price is not drawn from the left.
    QVERIFY(Ink(shot, QRect(QPoint(price.left(), price.top()), QPoint(priceInk.left() - 2, price.bottom()))).isEmpty());
}

QTEST_MAIN(TestPriceTagBlocks)
#include "tst_pricetagblocks.moc"
