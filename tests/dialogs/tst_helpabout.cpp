/*
 * Checks the instructions window against its own text and the about box against its parts. The
 * text is taken both from the constant and from the edit box that shows it, so wording, line
 * breaks and display are compared with each other. Later tests show the window, send keys and
 * scroll, then close and reopen it to see that it is the same window in the same position. The
 * about box is run modally with its OK click queued beforehand.
 */
#include "dialogs/AboutDlg.h"
#include "dialogs/BarcodeDlg.h"
#include "dialogs/CalibrationDlg.h"
#include "dialogs/ControlIds.h"
#include "dialogs/HelpDlg.h"
#include "dialogs/SheetPlanPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

class TestHelpAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void instructionsText();
    void instructionsExplain_data();
    void instructionsExplain();
    void instructionsShowTwoLineLabel();
    void readOnlyButSelectable();
    void longLinesScrollSideways();
    void hiddenAndShownAgain_data();
    void hiddenAndShownAgain();
    void aboutBox();
};

void TestHelpAbout::instructionsText()
{
    const QString& text = CHelpDlg::kInstructions;
    // Counted in QChar units, with each line break as two. Any change to the text needs this
    // number, the count of breaks below and the line indexes brought into step.
    QCOMPARE(text.size(), 700);
    QCOMPARE(text.count(QStringLiteral("\r\n")), 34);
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // Splitting at 34 breaks gives 35 parts, of which the last is empty because the text ends with
    // a break. Indexes count from 0, so at(8) is the ninth line.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(0), QStringLiteral("第一步，创建标签文件"));
    QCOMPARE(lines.at(8), QStringLiteral("ETK - PINKE - 1150, ETK - RED - 1150"));
    QVERIFY(lines.at(6).isEmpty() && lines.at(9).isEmpty() && lines.at(15).isEmpty());

    CHelpDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("使用说明"));
    QVERIFY(!dialog.isModal());
    QCOMPARE(dialog.m_textEdit->document()->blockCount(), 35); // 34 lines and the empty one after the last break
    // The text document keeps one paragraph per line and gives it back with a single \n, so the
    // \r\n of the constant is converted before comparing.
    QCOMPARE(dialog.m_textEdit->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// What a first day needs, each on one line of the instructions, named as
// the menus and windows name it.
void TestHelpAbout::instructionsExplain_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("a second line") << QStringList{"引号", "换行"};
    QTest::newRow("open") << QStringList{"文件->打开", "新文档"};
    QTest::newRow("import appends") << QStringList{"导入标签内容", "追加", "当前文档"};
    // The colon after the second entry matters: without it, the menu path for the preview would
    // contain the path for printing as well and satisfy both words by itself.
    QTest::newRow("print and preview") << QStringList{"文件->打印预览", "文件->打印："};
    // Titles and labels come from the dialogs' own constants, so renaming a window without the
    // instructions makes the row fail.
    QTest::newRow("calibration") << QStringList{"文件->" + CCalibrationDlg::kTitle};
    QTest::newRow("start and copies") << QStringList{CSheetPlanPanel::kStartText, CSheetPlanPanel::kCopiesText};
    QTest::newRow("barcodes") << QStringList{"设置->" + CBarcodeDlg::kTitle};
}

void TestHelpAbout::instructionsExplain()
{
    QFETCH(QStringList, words);
    const QStringList lines = CHelpDlg::kInstructions.split(QStringLiteral("\r\n"));
    // One line must contain all the words of the row. Words spread over two lines don't count as
    // an explanation.
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return std::all_of(words.begin(), words.end(), [&](const QString& word) { return line.contains(word); });
    });
    QVERIFY2(found, qPrintable(words.join(QStringLiteral(", "))));
}

// The example itself: a field in quotes with a line break inside them.
void TestHelpAbout::instructionsShowTwoLineLabel()
{
    // The opening quote must stand at the start of a line. Each group takes characters other than
    // quotes and line breaks, so exactly one break lies between the two parts.
    static const QRegularExpression quoted(QStringLiteral("\n\"([^\"\\r\\n]+)\r\n([^\"\\r\\n]+)\""));
    const QRegularExpressionMatch match = quoted.match(CHelpDlg::kInstructions);
    QVERIFY(match.hasMatch());
    // The pattern would accept spaces alone as a part; trimming rules that out.
    QVERIFY(!match.captured(1).trimmed().isEmpty() && !match.captured(2).trimmed().isEmpty());
}

void TestHelpAbout::readOnlyButSelectable()
{
    CHelpDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPlainTextEdit* edit = dialog.m_textEdit;
    const QString before = edit->toPlainText();
    edit->setFocus();
    // Typing, Delete and Backspace are separate ways to alter text, and each must leave it as it
    // was.
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->toPlainText(), before);

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // selectedText() has a paragraph separator where toPlainText() has \n. Both are one character,
    // so the sizes can be compared although the texts differ.
    QCOMPARE(edit->textCursor().selectedText().size(), before.size());
    edit->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), before);
}

void TestHelpAbout::longLinesScrollSideways()
{
    CHelpDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPlainTextEdit* edit = dialog.m_textEdit;
    edit->resize(200, edit->height()); // narrower than the longest line whatever the font
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The bar is never drawn, but its value still moves, and this is what the last check reads.
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Wrapping would raise the line count above the 35 blocks of the document.
    QCOMPARE(edit->document()->lineCount(), 35); // nothing wrapped

    // The end of the longest line is reached by scrolling sideways.
    QTextCursor cursor(edit->document()->findBlockByNumber(17));
    // Blocks count from 0, so the cursor is in the eighteenth line. Moving to its end forces a
    // sideways scroll in a box of 200 pixels.
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    QVERIFY(edit->horizontalScrollBar()->value() > 0);
}

void TestHelpAbout::hiddenAndShownAgain_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("OK button") << 0;
    QTest::newRow("Enter on OK") << 1;
    QTest::newRow("Escape") << 2;
}

void TestHelpAbout::hiddenAndShownAgain()
{
    QFETCH(int, how);
    // The owner deletes the dialog when the test ends, also when a failed check returns early.
    QWidget owner;
    auto* dialog = new CHelpDlg(&owner);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QPushButton* ok = dialog->findChild<QPushButton*>(ControlId::Name(ControlId::kOk));
    QVERIFY(ok);
    // OK must have the focus on opening; the row that sends Return to it stands for a user who
    // just presses Enter.
    QCOMPARE(QApplication::focusWidget(), ok);
    // A QPointer turns null when its object is deleted, which is how the check after reopening
    // tells a kept window from a rebuilt one.
    QPointer<QPlainTextEdit> edit = dialog->m_textEdit;
    edit->resize(200, 100); // small enough to scroll both ways whatever the font
    // Lets pending layout events run, so that the scroll bars have their new ranges before the
    // maximum is read.
    QCoreApplication::processEvents();
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    edit->horizontalScrollBar()->setValue(edit->horizontalScrollBar()->maximum());
    const int scrolledDown = edit->verticalScrollBar()->value();
    const int scrolledRight = edit->horizontalScrollBar()->value();
    // Both must be above 0, or a window that jumped back to the top left would look unchanged.
    QVERIFY(scrolledDown > 0 && scrolledRight > 0);

    if (how == 0)
        ok->click();
    else if (how == 1)
        QTest::keyClick(ok, Qt::Key_Return);
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isHidden());

    dialog->show();
    QVERIFY(edit); // the same window, not a new one
    QCOMPARE(edit->verticalScrollBar()->value(), scrolledDown);
    QCOMPARE(edit->horizontalScrollBar()->value(), scrolledRight);
}

void TestHelpAbout::aboutBox()
{
    CAboutDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Etikor"));
    QVERIFY(dialog.isModal());
    const QLabel* icon = dialog.findChild<QLabel*>(ControlId::Name(AboutControl::kIcon));
    QVERIFY(icon && !icon->pixmap().isNull());
    const QLabel* name = dialog.findChild<QLabel*>(QStringLiteral("name"));
    QVERIFY(name && name->text().contains(QStringLiteral("Etikor"))
            && name->text().contains(QStringLiteral(ETIKOR_VERSION)));
    QPushButton* ok = dialog.findChild<QPushButton*>(ControlId::Name(ControlId::kOk));
    QVERIFY(ok && ok->text() == QStringLiteral("确定") && ok->isDefault());

    // exec() blocks in its own event loop. The click is queued first and runs once that loop
    // starts; placed after exec() it would never be reached.
    QTimer::singleShot(0, ok, &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"
