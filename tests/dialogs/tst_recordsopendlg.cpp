/*
 * Writes small tables to a temporary file, opens the dialog on them and reads back what it shows.
 * The table, the report line and the quantity choices are turned into plain text, so one data row
 * can state a whole expected result. Changes to the reading choices must take effect at once,
 * without an OK. What OK keeps is seen by opening further dialogs on the same profile, so a dialog
 * that stores its choices has to be finished before the next is made.
 */
#include "dialogs/ControlIds.h"
#include "dialogs/RecordsOpenDlg.h"
#include "records/RecordsOpenSettings.h"
#include "settings/RecordTemplates.h"

#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// 打开数据表's dialog: what each reading choice does to the table shown and
// the line under it, a template naming a column the table lacks, a big file
// shown from its first part, and the choices kept for next time by OK only.
class TestRecordsOpenDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void choicesRereadTable_data();
    void choicesRereadTable();
    void missingColumnNamed_data();
    void missingColumnNamed();
    void bigFileShownFromItsStart();
    void okKeepsChoicesCancelDoesNot();

private:
    [[nodiscard]] QString Write(const QByteArray& bytes);

    // Holds the choices and templates kept for next time. It is replaced for each test, so a row
    // starts with the default choices whatever an earlier one accepted.
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

using namespace RecordsOpenControl;

// Takes the dialog as const because findChild allows it, yet returns a pointer that can change the
// control. A missing control, or one of another type, gives a warning with its number and a null
// result.
template <typename T>
T* Control(const QWidget& dialog, int id)
{
    auto* control = dialog.findChild<T*>(ControlId::Name(id));
    if (!control)
        qWarning("control %d missing", id);
    return control;
}

// The table as shown: its column titles, then each row's cells.
QString Shown(const CRecordsOpenDlg& dialog)
{
    // Works on the model and not on painted cells, so the dialog need not be shown. Titles a and b
    // over two rows give "a|b = 1|2/3|4"; an empty cell leaves two bars side by side.
    const QAbstractItemModel* model = Control<QTableView>(dialog, kTable)->model();
    QStringList names;
    for (int column = 0; column < model->columnCount(); ++column)
        names.append(model->headerData(column, Qt::Horizontal).toString());
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(u'|'));
    }
    return names.join(u'|') + QStringLiteral(" = ") + rows.join(u'/');
}

// The first entry stands for no column at all, so callers that compare with the table's columns
// drop it with mid(1).
QStringList QuantityChoices(const CRecordsOpenDlg& dialog)
{
    const auto* combo = Control<QComboBox>(dialog, kQuantity);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

void TestRecordsOpenDlg::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Write() needs a usable directory; a failure here fails the test before any dialog is opened
    // on a missing file.
    QVERIFY(m_dir->isValid());
}

void TestRecordsOpenDlg::cleanup()
{
    m_dir.reset();
    m_profile.reset();
}

// The file has the same name at each call and is replaced. The name isn't ASCII, so the dialog's
// way of opening paths is tested along with the content.
QString TestRecordsOpenDlg::Write(const QByteArray& bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("清单.csv"));
    ReplaceFile(path, bytes);
    return path;
}

void TestRecordsOpenDlg::choicesRereadTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("separator"); // the combo's row: 自动, 逗号, 分号, 制表符
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("encoding"); // 自动, UTF-8, GBK
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("report"); // part of the line under the table

    const QByteArray semicolons = QStringLiteral("品名;单价;数量\n苹果;6.80;3\n梨;3.00;1\n").toUtf8();
    QTest::newRow("separator guessed") << semicolons << 0 << true << 0
                                       << QStringLiteral("品名|单价|数量 = 苹果|6.80|3/梨|3.00|1")
                                       << QStringLiteral("2 条记录，3 列；分隔符：分号；编码：UTF-8");
    // The text has no comma, so each line stays whole as a single cell and the table has one
    // column.
    QTest::newRow("comma chosen") << semicolons << 1 << true << 0
                                  << QStringLiteral("品名;单价;数量 = 苹果;6.80;3/梨;3.00;1")
                                  << QStringLiteral("2 条记录，1 列；分隔符：逗号");
    // Without a header the columns are titled by position, 1 to 3, and the first line becomes a
    // record. The count therefore rises from 2 to 3.
    QTest::newRow("no header row") << semicolons << 0 << false << 0
                                   << QStringLiteral("1|2|3 = 品名|单价|数量/苹果|6.80|3/梨|3.00|1")
                                   << QStringLiteral("3 条记录，3 列");
    const QString tabs = QStringLiteral("品名\t单价\n苹果\t6.80\n");
    QTest::newRow("tab chosen") << tabs.toUtf8() << 3 << true << 0 << QStringLiteral("品名|单价 = 苹果|6.80")
                                << QStringLiteral("分隔符：制表符");
    QStringEncoder gbk("GBK");
    const QByteArray gbkBytes = gbk.encode(QStringLiteral("品名,单价\n苹果,6.80\n"));
    // These bytes aren't valid UTF-8, which lets the automatic choice tell them from the rows
    // above. The next row must give the same table with the encoding chosen by hand.
    QTest::newRow("GBK found") << gbkBytes << 0 << true << 0 << QStringLiteral("品名|单价 = 苹果|6.80")
                               << QStringLiteral("编码：GBK（代码页 936）");
    QTest::newRow("GBK chosen") << gbkBytes << 0 << true << 2 << QStringLiteral("品名|单价 = 苹果|6.80")
                                << QStringLiteral("编码：GBK（代码页 936）");
    // Chosen, UTF-8 holds even where the bytes are not: no fallback.
    const auto asUtf8 = [&gbk](const QString& text) { return QString::fromUtf8(QByteArray(gbk.encode(text))); };
    // The expected cells are the GBK bytes decoded as UTF-8, replacement characters included.
    // Decoding them piece by piece matches decoding the file, because the ASCII comma or line
    // break between cells ends any unfinished sequence.
    QTest::newRow("UTF-8 chosen on GBK") << gbkBytes << 0 << true << 1
                                         << asUtf8(QStringLiteral("品名")) + u'|' + asUtf8(QStringLiteral("单价"))
            + QStringLiteral(" = ") + asUtf8(QStringLiteral("苹果")) + QStringLiteral("|6.80")
                                         << QStringLiteral("编码：UTF-8");
    // The first line sets three columns. "1,2" is short and is filled with empty cells, "3,4,5,6"
    // is long and adds a column titled 4, and the line with only a comma has no content and is
    // skipped. Each case has its own count in the report.
    QTest::newRow("ragged rows") << QByteArray("a,b,c\n1,2\n3,4,5,6\n,\n") << 0 << true << 0
                                 << QStringLiteral("a|b|c|4 = 1|2||/3|4|5|6")
                                 << QStringLiteral("1 行单元格比第一行少；1 行单元格比第一行多；跳过 1 个空行");
}

void TestRecordsOpenDlg::choicesRereadTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, separator);
    QFETCH(bool, header);
    QFETCH(int, encoding);
    QFETCH(QString, table);
    QFETCH(QString, report);
    const QString path = Write(bytes);
    // In place before the dialog is built, so that a notice or warning sent while the file is
    // first read is caught too.
    CRecordingSink sink;
    CRecordsOpenDlg dialog(path);
    // Setting each control is enough to have the file read again; the table is checked right after
    // the last one, with no click and no event loop between.
    Control<QComboBox>(dialog, kSeparator)->setCurrentIndex(separator);
    Control<QCheckBox>(dialog, kHeader)->setChecked(header);
    Control<QComboBox>(dialog, kEncoding)->setCurrentIndex(encoding);
    QCOMPARE(Shown(dialog), table);
    const QString line = Control<QLabel>(dialog, kReport)->text();
    // Only part of the line is compared, as the rows name just the findings they are about. The
    // whole line is printed on failure.
    QVERIFY2(line.contains(report), qPrintable(line));
    // The quantity column is chosen among the columns as read now.
    QCOMPARE(QuantityChoices(dialog).mid(1), table.section(QStringLiteral(" = "), 0, 0).split(u'|'));
    // The dialog tells its findings itself, not through message boxes.
    QVERIFY(sink.notices.isEmpty() && sink.warnings.isEmpty());
}

void TestRecordsOpenDlg::missingColumnNamed_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault"); // empty: accepted

    // The position counts from 1 and points at the dollar sign: ${品名} takes 5 characters and the
    // line break is the sixth, so ${售价 starts at 7.
    QTest::newRow("text") << int(kTextTemplate) << QStringLiteral("${品名}\n${售价:%.2f}")
                          << QStringLiteral("标签内容模板：模板第 7 个字符处：表中没有名为“售价”的列。");
    // 序号 is no column of this table either, yet the fault lies at character 10, where ${产地}
    // begins. So 序号 is accepted by itself and the check goes on past it.
    QTest::newRow("title") << int(kTitleTemplate) << QStringLiteral("No.${序号} ${产地}")
                           << QStringLiteral("标题模板：模板第 10 个字符处：表中没有名为“产地”的列。");
    // The brace is never closed. Only the opening words of the message are compared, which name
    // the template at fault.
    QTest::newRow("barcode") << int(kBarcodeTemplate) << QStringLiteral("${条码") << QStringLiteral("条码模板：");
    QTest::newRow("every column there") << int(kTextTemplate) << QStringLiteral("${品名} ¥${单价:%.2f}") << QString();
    // A number names a column by its place, here the third, so it works without knowing the title.
    QTest::newRow("by position") << int(kBarcodeTemplate) << QStringLiteral("${3}") << QString();
}

void TestRecordsOpenDlg::missingColumnNamed()
{
    QFETCH(int, control);
    QFETCH(QString, text);
    QFETCH(QString, fault);
    const QString path = Write(QStringLiteral("品名,单价,条码\n苹果,6.80,6901234567809\n").toUtf8());
    CRecordsOpenDlg dialog(path);
    // The text template is a box of several lines, the others are of one line. The first lookup is
    // done directly and not through Control(), because finding nothing is normal here and deserves
    // no warning.
    if (auto* edit = dialog.findChild<QPlainTextEdit*>(ControlId::Name(control)))
        edit->setPlainText(text);
    else
        Control<QLineEdit>(dialog, control)->setText(text);
    // The check runs as the text changes, so its result can be read at once.
    const QString check = Control<QLabel>(dialog, kTemplateCheck)->text();
    auto* ok = Control<QPushButton>(dialog, ControlId::kOk);
    if (fault.isEmpty()) {
        QCOMPARE(check, QString());
        QVERIFY(ok->isEnabled());
        return;
    }
    QVERIFY2(check.startsWith(fault), qPrintable(check));
    QVERIFY(!ok->isEnabled());
    // OK cannot be had another way either.
    dialog.accept();
    // accept() was called directly, past the greyed button. The dialog has to test the templates
    // there as well and stay unaccepted.
    QVERIFY(dialog.result() != QDialog::Accepted);
}

void TestRecordsOpenDlg::bigFileShownFromItsStart()
{
    QByteArray bytes("品名,单价,数量\n");
    for (int i = 1; i <= 20000; ++i)
        bytes += QStringLiteral("商品%1,%2.50,%3\n").arg(i).arg(i % 100).arg(i % 7).toUtf8();
    // The 20000 rows make about 387 kB, well over four times the 64 KiB that are read for the
    // preview. Most of the file thus lies beyond the part shown.
    QVERIFY(bytes.size() > 4 * qint64(CRecordsOpenDlg::kPreviewBytes));
    CRecordsOpenDlg dialog(Write(bytes));
    const QAbstractItemModel* model = Control<QTableView>(dialog, kTable)->model();
    QCOMPARE(model->rowCount(), 50);
    // Index 49 is the fiftieth row and holds the fiftieth product, so the rows come from the start
    // of the file, in order and without gaps.
    QCOMPARE(model->index(49, 0).data().toString(), QStringLiteral("商品50"));
    const QString line = Control<QLabel>(dialog, kReport)->text();
    // The report must say that its count covers only the first part, and must not give the total
    // of 20000, which the dialog can't know from that part.
    QVERIFY2(line.contains(QStringLiteral("文件开头 64 KiB 中有"))
                 && line.contains(QStringLiteral("上表只列出前 50 条")) && !line.contains(QStringLiteral("20000 条")),
             qPrintable(line));
}

void TestRecordsOpenDlg::okKeepsChoicesCancelDoesNot()
{
    const QString path = Write(QStringLiteral("品名;单价;数量\n苹果;6.80;3\n").toUtf8());
    {
        // Each dialog lives in its own block and is gone before the next one opens, as in real
        // use.
        CRecordsOpenDlg dialog(path);
        // Row 2 is the semicolon, row 1 below is UTF-8. Both match what the automatic choice would
        // find, so only the reopened dialog's Choice() tells that they were kept as chosen.
        Control<QComboBox>(dialog, kSeparator)->setCurrentIndex(2);
        Control<QComboBox>(dialog, kEncoding)->setCurrentIndex(1);
        auto* quantity = Control<QComboBox>(dialog, kQuantity);
        quantity->setCurrentIndex(quantity->findText(QStringLiteral("数量")));
        Control<QLineEdit>(dialog, kBarcodeTemplate)->setText(QStringLiteral("${3}"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.TemplatesChanged());
    }
    QCOMPARE(LoadRecordTemplates().barcode, QStringLiteral("${3}"));
    // Opens a new dialog, touches nothing and puts its choice into one text. A separator of zero,
    // which can't be printed, is written as 0.
    const auto offered = [&path] {
        CRecordsOpenDlg dialog(path);
        const RecordsOpenChoice choice = dialog.Choice();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(QLatin1Char(choice.read.separator ? choice.read.separator : '0'))
            .arg(int(choice.read.header))
            .arg(QString::fromLatin1(choice.read.codePage), choice.quantityColumn);
    };
    // Semicolon, header on, UTF-8 and the quantity column, in that order.
    QCOMPARE(offered(), QStringLiteral("; 1 UTF-8 数量"));

    // Cancel stores nothing.
    {
        CRecordsOpenDlg dialog(path);
        Control<QComboBox>(dialog, kSeparator)->setCurrentIndex(0);
        Control<QCheckBox>(dialog, kHeader)->setChecked(false);
        dialog.reject();
    }
    // The automatic separator and the missing header set before reject() must have left no trace.
    QCOMPARE(offered(), QStringLiteral("; 1 UTF-8 数量"));

    // A column the next table lacks is offered as none; the reading choices stay.
    const QString other = m_dir->filePath(QStringLiteral("other.csv"));
    CHECKED(ReplaceFile(other, QByteArray("a;b\n1;2\n")));
    CRecordsOpenDlg dialog(other);
    // 数量 is still the kept name, but this table has only a and b. The choice falls back to none
    // and must not name a column that can't be read.
    QCOMPARE(dialog.Choice().quantityColumn, QString());
    QCOMPARE(Control<QComboBox>(dialog, kQuantity)->currentText(), QStringLiteral("无"));
    QCOMPARE(dialog.Choice().read.separator, ';');
}

QTEST_MAIN(TestRecordsOpenDlg)
#include "tst_recordsopendlg.moc"
