#include "EtikorProcess.h"
#include "TempProfile.h"

#include "app/EtikorApp.h"
#include "app/EtikorView.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "dialogs/SheetPickerDlg.h"
#include "labels/EtikorDoc.h"
#include "labels/PageGrid.h"
#include "session/CommandLineInfo.h"
#include "sheets/SheetFit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Choosing a stock sheet in real windows on an X server, with the keyboard
// alone: 设置 > 选择标签纸... from the menu bar, "70x37" typed, Enter. The
// view takes the sheet's grid, the status bar names it, and the program run
// for a script on the same profile lays labels out the same way.
class TestChooseSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseFromMenu();

private:
    // Presses the keys through the X server into the window, as a keyboard would.
    static bool PressKeys(QWidget* window, const QStringList& keys);
};

bool TestChooseSheet::PressKeys(QWidget* window, const QStringList& keys)
{
    const QString id = QString::number(window->winId());
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id})
        != 0)
        return false;
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys)
        == 0;
}

void TestChooseSheet::chooseFromMenu()
{
    CTempProfile profile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("地址.etk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 40; ++i)
        file.write(QStringLiteral("收件人 %1,").arg(i).toUtf8());
    file.close();

    CEtikorApp app;
    QVERIFY(app.InitInstance(CCommandLineInfo::Parse({path})));
    CMainFrame* frame = app.MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    CEtikorView* view = frame->ActiveView();
    QVERIFY(view);
    QCOMPARE(view->SheetTotal(), 3); // 40 labels on the default 2 × 8
    QVERIFY(!frame->StatusBar()->SheetPane()->isVisible());

    // The picker, once it is up: "70x37" and Enter, typed into it.
    QPointer<CSheetPickerDlg> picker;
    std::optional<StockSheet> chosen;
    bool typed = false;
    QTimer poll;
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* shown = qobject_cast<CSheetPickerDlg*>(QApplication::activeModalWidget());
        if (!shown || picker)
            return;
        picker = shown;
        connect(shown, &QDialog::accepted, this, [&chosen, shown] { chosen = shown->Chosen(); });
        typed = PressKeys(shown, {"7", "0", "x", "3", "7", "Return"});
    });
    poll.start();
    QVERIFY(PressKeys(frame, {"alt+s"}));
    QVERIFY(PressKeys(frame, {"l"}));
    QTRY_VERIFY_WITH_TIMEOUT(chosen.has_value(), 20000);
    poll.stop();
    QVERIFY(typed);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(std::fabs(chosen->labelWidth - 70) <= 0.5 && std::fabs(chosen->labelHeight - 37) <= 0.5);

    const std::optional<SheetFit> fit = FitSheet(*chosen);
    QVERIFY(fit);
    const PageGrid grid = ComputePageGrid(fit->Grid());
    QCOMPARE(grid.cols, std::uint32_t(chosen->columns));
    QCOMPARE(grid.rows, std::uint32_t(chosen->rows));
    const CEtikorDoc* document = frame->ActiveDocument();
    QCOMPARE(document->m_nCols, grid.cols);
    QCOMPARE(document->m_nRows, grid.rows);
    QCOMPARE(view->SheetTotal(), int((40 + grid.perPage - 1) / grid.perPage));
    QTRY_VERIFY(frame->StatusBar()->SheetPane()->isVisible());
    QCOMPARE(frame->StatusBar()->SheetPane()->text(), QStringLiteral("标签纸：") + chosen->FullName());

    // A script on the same profile lays the labels out on the same sheet.
    const EtikorRun run = RunEtikor({QStringLiteral("--grid"), path}, profile.ConfigHome());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.output),
             QStringLiteral("{\"labels\": 40, \"cols\": %1, \"rows\": %2, \"perPage\": %3, \"pages\": %4}\n")
                 .arg(grid.cols)
                 .arg(grid.rows)
                 .arg(grid.perPage)
                 .arg((40 + grid.perPage - 1) / grid.perPage));
}

QTEST_MAIN(TestChooseSheet)
#include "tst_choosesheet.moc"
