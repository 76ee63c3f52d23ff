#include "TempProfile.h"

#include "app/CommandIds.h"
#include "app/EtikorApp.h"
#include "app/EtikorView.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "dialogs/ControlIds.h"
#include "dialogs/SettingDlg.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintPreviewDlg.h"
#include "session/CommandLineInfo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

// A new user's first hour, in real windows on an X server: a fresh profile,
// a label file opened, the hint that says why the labels are blank, the
// rectangle set in the settings dialog, the view fitted to the page, paging
// with real key presses, and print preview opened and closed.
class TestFirstHour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstHour();

private:
    // What the X server shows of the window now.
    static QImage Shot(QWidget* window);
    static int CountColour(const QImage& image, const QRect& area, QRgb colour);
    // Presses keys through the X server, as a keyboard would.
    static bool PressKeys(QWidget* window, const QString& keys);
};

QImage TestFirstHour::Shot(QWidget* window)
{
    QCoreApplication::processEvents();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int TestFirstHour::CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

bool TestFirstHour::PressKeys(QWidget* window, const QString& keys)
{
    const QString id = QString::number(window->winId());
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id})
        != 0)
        return false;
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys})
        == 0;
}

void TestFirstHour::firstHour()
{
    CTempProfile profile; // nothing set yet: every rectangle is empty
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("价签.etk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 40; ++i)
        file.write(QStringLiteral("商品 %1 号 %2.50元,").arg(i).arg(i % 9 + 1).toUtf8());
    file.close();

    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({path})));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QCOMPARE(frame->windowTitle(), QStringLiteral("价签.etk - Etikor"));
    CEtikorView* view = frame->ActiveView();
    QVERIFY(view);
    QCOMPARE(view->SheetTotal(), 3); // 40 labels, 2 x 8 cells a sheet

    // Blank labels, and the view says why and where to set it.
    const QRect viewArea(view->viewport()->mapTo(frame, QPoint(0, 0)), view->viewport()->size());
    QTRY_VERIFY(CountColour(Shot(frame), viewArea, qRgb(0xff, 0xf6, 0xcc)) > 1000);
    QVERIFY(CEtikorView::HintText().contains(QStringLiteral("纸张与标签设置")));

    // Set the label text rectangle as a user does, in the settings dialog.
    bool filled = false;
    QString caption;
    QTimer::singleShot(200, frame, [&] {
        auto* dialog = qobject_cast<CSettingDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The caption the X server has: exactly the dialog's name.
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(dialog->winId())});
        if (name.waitForFinished(10000))
            caption = QString::fromUtf8(name.readAllStandardOutput()).trimmed();
        const QList<std::pair<int, QString>> values{{SettingControl::kContextX, "2"},
                                                    {SettingControl::kContextY, "2"},
                                                    {SettingControl::kContextWidth, "73"},
                                                    {SettingControl::kContextHeight, "21"}};
        for (const auto& [id, text] : values) {
            if (auto* box = dialog->findChild<QLineEdit*>(ControlId::Name(id)))
                box->setText(text);
        }
        if (auto* ok = dialog->findChild<QPushButton*>(ControlId::Name(ControlId::kOk))) {
            QTest::mouseClick(ok, Qt::LeftButton);
            filled = true;
        }
    });
    frame->Action(CommandId::PaperLabelSettings)->trigger();
    QVERIFY(filled);
    QCOMPARE(caption, QStringLiteral("设置"));
    QTRY_COMPARE(CountColour(Shot(frame), viewArea, qRgb(0xff, 0xf6, 0xcc)), 0);
    QVERIFY(CEtikorView::HintText().isEmpty());

    // Fit the whole sheet from the tool bar.
    QAction* fitPage = frame->Action(CommandId::ViewFitPage);
    QWidget* button = frame->ToolBar()->widgetForAction(fitPage);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    CMainStatusBar* statusBar = frame->StatusBar();
    QVERIFY(statusBar->ZoomPane()->text() != QStringLiteral("100%"));
    QVERIFY(view->ScrollExtentWidth() <= view->viewport()->width());
    QCOMPARE(statusBar->PagePane()->text(), QStringLiteral("第 1 / 3 页"));
    const QImage fitted = Shot(frame);
    QVERIFY(CountColour(fitted, viewArea, qRgb(0xc8, 0xc8, 0xc8)) > 1000); // the desk around the sheet

    // Page through with the keyboard.
    QVERIFY(PressKeys(frame, QStringLiteral("ctrl+Next")));
    QTRY_COMPARE(statusBar->PagePane()->text(), QStringLiteral("第 2 / 3 页"));
    QVERIFY(PressKeys(frame, QStringLiteral("ctrl+Home")));
    QTRY_COMPARE(statusBar->PagePane()->text(), QStringLiteral("第 1 / 3 页"));
    QVERIFY(PressKeys(frame, QStringLiteral("ctrl+equal")));
    const QString fittedZoom = statusBar->ZoomPane()->text();
    QTRY_VERIFY(statusBar->ZoomPane()->text() != fittedZoom);
    QVERIFY(PressKeys(frame, QStringLiteral("ctrl+0")));
    QTRY_COMPARE(statusBar->ZoomPane()->text(), QStringLiteral("100%"));

    // Print preview: every sheet, a whole page in view, closed by its 关闭 button.
    int previewPages = 0;
    bool wholePage = false;
    bool closed = false;
    QTimer::singleShot(300, frame, [&] {
        auto* preview = qobject_cast<CPrintPreviewDlg*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        previewPages = preview->PageCount();
        wholePage = preview->PagesShown().contains(1);
        if (const QString shots = qEnvironmentVariable("ETIKOR_SCREENSHOTS"); !shots.isEmpty())
            Shot(preview).save(shots + QStringLiteral("/preview.png"));
        for (QToolBar* bar : preview->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (action->text() == CPrintPreviewDlg::kCloseText && bar->widgetForAction(action)) {
                    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
                    closed = true;
                    return;
                }
            }
        }
    });
    frame->Action(CommandId::FilePrintPreview)->trigger();
    QVERIFY(closed);
    QCOMPARE(previewPages, 3);
    QVERIFY(wholePage);
    QVERIFY(!QApplication::activeModalWidget());

    // The screenshots the README shows, when asked for.
    const QString shots = qEnvironmentVariable("ETIKOR_SCREENSHOTS");
    if (!shots.isEmpty()) {
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(Shot(frame).save(shots + QStringLiteral("/view-default.png")));
        frame->Action(216)->trigger(); // 黑色样式
        QTest::qWait(300);
        QVERIFY(Shot(frame).save(shots + QStringLiteral("/view-black.png")));
    }
}

QTEST_MAIN(TestFirstHour)
#include "tst_firsthour.moc"
