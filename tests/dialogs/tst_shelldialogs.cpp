/*
 * Exercises two dialogs and the lock-key query against live widgets. The window-list tests fill a
 * QMdiArea through AddDocument, open the dialog on it, work its controls by object name, and then
 * check both the list and the area, so the two cannot drift apart unnoticed. The customize tests
 * do the same with the tool bars and status bar of a QMainWindow, comparing check boxes with the
 * bars by position. Tests with a _data twin run once for each row of that table.
 */
#include "app/LockKeyState.h"
#include "dialogs/CustomizeDlg.h"
#include "dialogs/WindowsDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

namespace {

// Showing a sub-window also makes it the active one, so after several calls the last added is
// active; windowsActivate checks this before relying on it. The area owns the new sub-window,
// which in turn owns the label, so the returned pointer must not be deleted.
QMdiSubWindow* AddDocument(QMdiArea& area, const QString& title)
{
    QMdiSubWindow* window = area.addSubWindow(new QLabel(title));
    window->setWindowTitle(title);
    window->show();
    return window;
}

// Texts come in row order, so comparing the result checks the order as well as the content.
QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QStringList AreaTitles(const QMdiArea& area)
{
    QStringList titles;
    // CreationOrder keeps the result independent of which window was activated last, so it can be
    // compared with a fixed list.
    for (const QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder))
        titles << window->windowTitle();
    return titles;
}

// Tests index into this list. The expected order is one box for each tool bar as created, then the
// status bar; customizeTogglesBar checks the texts, so the indexes rest on something tested.
QList<QCheckBox*> Boxes(const QDialog& dialog) { return dialog.findChildren<QCheckBox*>(); }

// Stands for a document whose owner declines to close it.
class CRefuseClose : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        // A close event starts out accepted, and QWidget::close() looks at that flag afterwards.
        // Returning true alone would hide the event from the window and still let it close.
        event->ignore();
        return true;
    }
};

} // namespace

class TestShellDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsListInCreationOrder();
    void windowsActivate_data();
    void windowsActivate();
    void windowsCloseSelected();
    void windowsTitlePlaceholder_data();
    void windowsTitlePlaceholder();
    void customizeTogglesBar_data();
    void customizeTogglesBar();
    void customizeReset();
    void lockKeysOffscreen_data();
    void lockKeysOffscreen();
};

void TestShellDialogs::windowsListInCreationOrder()
{
    QMdiArea area;
    area.show();
    AddDocument(area, QStringLiteral("价签.etk"));
    QMdiSubWindow* second = AddDocument(area, QStringLiteral("地址.etk"));
    AddDocument(area, QStringLiteral("库存.etk"));
    // Activation order now differs from creation order.
    area.setActiveSubWindow(second);

    CWindowsDlg dialog(&area);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("窗口"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("windowList"));
    QVERIFY(list);
    QCOMPARE(ListTexts(list),
             QStringList({QStringLiteral("价签.etk"), QStringLiteral("地址.etk"), QStringLiteral("库存.etk")}));
    // The active window is the second one, so row 1 must come up selected and be the sole
    // selection.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>({list->item(1)}));

    auto* activate = dialog.findChild<QPushButton*>(QStringLiteral("activate"));
    auto* closeWindows = dialog.findChild<QPushButton*>(QStringLiteral("closeWindows"));
    QVERIFY(activate && closeWindows && dialog.findChild<QPushButton*>(QStringLiteral("ok")));
    QVERIFY(activate->isEnabled() && closeWindows->isEnabled());
    // Both actions need a selection, so emptying it has to disable both buttons at once.
    list->clearSelection();
    QVERIFY(!activate->isEnabled() && !closeWindows->isEnabled());
}

void TestShellDialogs::windowsActivate_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("button") << false;
    QTest::newRow("double-click") << true;
}

void TestShellDialogs::windowsActivate()
{
    QFETCH(bool, doubleClick);
    QMdiArea area;
    area.show();
    AddDocument(area, QStringLiteral("A"));
    QMdiSubWindow* second = AddDocument(area, QStringLiteral("B"));
    AddDocument(area, QStringLiteral("C"));
    // Makes sure the starting point differs from the target: were B already active, the test would
    // pass with a button that does nothing.
    QCOMPARE(area.activeSubWindow()->windowTitle(), QStringLiteral("C"));

    CWindowsDlg dialog(&area);
    dialog.show();
    // The double-click row needs a laid-out list, since the click position comes from the item's
    // rectangle.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("windowList"));
    list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    if (doubleClick) {
        // visualItemRect() answers in viewport coordinates, so the mouse events go to the viewport
        // and not to the list itself.
        const QPoint at = list->visualItemRect(list->item(1)).center();
        // As a user's: the first press and release, then the double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        dialog.findChild<QPushButton*>(QStringLiteral("activate"))->click();
    }
    // Both ways must end alike: B active, the dialog accepted and closed.
    QCOMPARE(area.activeSubWindow(), second);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void TestShellDialogs::windowsCloseSelected()
{
    QMdiArea area;
    area.show();
    AddDocument(area, QStringLiteral("A"));
    AddDocument(area, QStringLiteral("B"));
    QMdiSubWindow* third = AddDocument(area, QStringLiteral("C"));
    // Declared after the area and therefore destroyed before it; Qt drops a destroyed filter by
    // itself, so C can still be torn down with the area.
    CRefuseClose refuse;
    third->installEventFilter(&refuse);

    CWindowsDlg dialog(&area);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("windowList"));
    // The dialog opens with the active window's row selected. Clearing it first leaves exactly
    // rows 0 and 2, A and C, for the button to act on.
    list->clearSelection();
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    dialog.findChild<QPushButton*>(QStringLiteral("closeWindows"))->click();

    // A is gone, C declined; the list shows what is really left.
    const QStringList left{QStringLiteral("B"), QStringLiteral("C")};
    QCOMPARE(AreaTitles(area), left);
    QCOMPARE(ListTexts(list), left);
    // Unlike activating, closing windows leaves the dialog open for further work.
    QVERIFY(dialog.isVisible());
}

void TestShellDialogs::windowsTitlePlaceholder_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("shown");
    // The title holds Qt's "[*]" marker, which a window shows as "*" when modified and as nothing
    // otherwise; the list must do the same and not show the raw title.
    QTest::newRow("unmodified") << QStringLiteral("价签.etk[*]") << false << QStringLiteral("价签.etk");
    QTest::newRow("modified") << QStringLiteral("价签.etk[*]") << true << QStringLiteral("价签.etk*");
    // A doubled marker stands for a literal one. In "a[*][*]b[*]" the first two collapse to the
    // text "[*]" and the last becomes "*", giving "a[*]b*".
    QTest::newRow("literal") << QStringLiteral("a[*][*]b[*]") << true << QStringLiteral("a[*]b*");
}

void TestShellDialogs::windowsTitlePlaceholder()
{
    QFETCH(QString, title);
    QFETCH(bool, modified);
    QFETCH(QString, shown);
    QMdiArea area;
    area.show();
    QMdiSubWindow* window = AddDocument(area, title);
    // Set before the dialog is built, so the list is filled with the modified state already in
    // place.
    window->setWindowModified(modified);
    CWindowsDlg dialog(&area);
    QCOMPARE(ListTexts(dialog.findChild<QListWidget*>(QStringLiteral("windowList"))), QStringList{shown});
}

void TestShellDialogs::customizeTogglesBar_data()
{
    QTest::addColumn<int>("index");
    // The index is used for both the bars and the boxes. Index 0 is left out because the first bar
    // serves as the one that must not change.
    QTest::newRow("tool bar") << 1;
    QTest::newRow("status bar") << 2;
}

void TestShellDialogs::customizeTogglesBar()
{
    QFETCH(int, index);
    QMainWindow frame;
    frame.addToolBar(QStringLiteral("标准"));
    frame.addToolBar(QStringLiteral("格式"));
    frame.statusBar();
    frame.show();
    // Built in the same order as the check boxes, so one index names a bar and its box.
    const QList<QWidget*> bars{frame.findChildren<QToolBar*>().at(0), frame.findChildren<QToolBar*>().at(1),
                               frame.statusBar()};
    QWidget* bar = bars.at(index);

    // The dialog is expected to delete itself when closed, so it is made on the heap and watched
    // through a QPointer, which turns null at that moment.
    QPointer<CCustomizeDlg> dialog = new CCustomizeDlg(&frame);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("自定义"));
    const QList<QCheckBox*> boxes = Boxes(*dialog);
    QStringList texts;
    for (const QCheckBox* box : boxes) {
        texts << box->text();
        QVERIFY(box->isChecked());
    }
    QCOMPARE(texts, QStringList({QStringLiteral("标准"), QStringLiteral("格式"), QStringLiteral("状态栏")}));
    QCheckBox* box = boxes.at(index);

    box->click();
    // isHidden() reports the bar's own state, whereas isVisible() also depends on the frame.
    QVERIFY(bar->isHidden());
    QVERIFY(!bars.at(0)->isHidden());
    box->click();
    QVERIFY(bar->isVisible());

    // Changed from elsewhere, also while the frame itself is hidden.
    bar->hide();
    QVERIFY(!box->isChecked());
    // With the frame hidden, show() cannot make the bar visible but does clear its hidden state.
    // The box must follow that state, or it would stay unchecked here.
    frame.hide();
    bar->show();
    QVERIFY(box->isChecked());
    QVERIFY(boxes.at(0)->isChecked());

    dialog->findChild<QPushButton*>(QStringLiteral("close"))->click();
    // Deferred deletion normally waits for the event loop, which this test does not run at this
    // point, so the pending deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
}

void TestShellDialogs::customizeReset()
{
    QMainWindow frame;
    // Wide enough for the three bars to share one line, which the position checks at the end need.
    frame.resize(800, 600);
    QToolBar* first = frame.addToolBar(QStringLiteral("标准"));
    QToolBar* second = frame.addToolBar(QStringLiteral("格式"));
    QToolBar* third = frame.addToolBar(QStringLiteral("视图"));
    for (QToolBar* bar : {first, second, third})
        bar->addAction(bar->windowTitle());
    QAction* hiddenAction = first->addAction(QStringLiteral("打印"));
    frame.statusBar();
    frame.show();

    // Disarrange: the second on a line of its own below the third, the first
    // to the bottom, the third hidden, an action hidden, the status bar hidden.
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, second);
    frame.addToolBar(Qt::BottomToolBarArea, first);
    third->hide();
    hiddenAction->setVisible(false);
    frame.statusBar()->hide();
    // Confirms that the disarranging took effect, so that the later check for no breaks means
    // something.
    QVERIFY(frame.toolBarBreak(second));

    auto* dialog = new CCustomizeDlg(&frame);
    dialog->show();
    // Boxes 2 and 3 belong to the third tool bar and the status bar, the two that were hidden.
    QVERIFY(!Boxes(*dialog).at(2)->isChecked());
    QVERIFY(!Boxes(*dialog).at(3)->isChecked());
    dialog->findChild<QPushButton*>(QStringLiteral("reset"))->click();
    // Layout changes are partly posted as events; without delivering them the x and y values read
    // below could be stale.
    QCoreApplication::sendPostedEvents();

    for (QToolBar* bar : {first, second, third}) {
        QCOMPARE(frame.toolBarArea(bar), Qt::TopToolBarArea);
        QVERIFY(bar->isVisible());
        QVERIFY(!frame.toolBarBreak(bar));
    }
    QVERIFY(hiddenAction->isVisible());
    QVERIFY(frame.statusBar()->isVisible());
    // One line, in the order they were made.
    QCOMPARE(second->y(), first->y());
    QCOMPARE(third->y(), first->y());
    QVERIFY(first->x() < second->x() && second->x() < third->x());
    for (const QCheckBox* box : Boxes(*dialog))
        QVERIFY(box->isChecked());
    dialog->close();
}

void TestShellDialogs::lockKeysOffscreen_data()
{
    QTest::addColumn<LockKeyState::Key>("key");
    QTest::newRow("caps") << LockKeyState::Key::Caps;
    QTest::newRow("num") << LockKeyState::Key::Num;
    QTest::newRow("scroll") << LockKeyState::Key::Scroll;
}

void TestShellDialogs::lockKeysOffscreen()
{
    QFETCH(LockKeyState::Key, key);
    // The next check holds for this platform plugin, so a run under another one fails here with a
    // clear reason.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    // An empty optional means the state is unknown, which is different from a key known to be off.
    QVERIFY(!LockKeyState::IsOn(key).has_value());
}

// Supplies a QApplication, which widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestShellDialogs)
#include "tst_shelldialogs.moc"
