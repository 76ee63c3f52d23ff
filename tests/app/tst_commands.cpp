/*
 * Walks the rows of Commands::Rows() as plain data and fails on the first one that breaks a rule.
 * Numbers, keys, access keys and tool bar places are gathered along the way, so a clash shows at
 * the second row to claim one. The tests share no state.
 */
#include "app/Commands.h"

#include <QHash>
#include <QSet>
#include <QtTest>

// The command table's own rules, which the menus, tool bar and keys rely on
// and a new row can break.
class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersBelongToOneRow();
    void keysBelongToOneRow();
    void accessKeysDistinctInEachMenu();
    void toolBarButtonsHaveImages();
    void submenusOpenMenusWithItems();
};

void TestCommands::numbersBelongToOneRow()
{
    QHash<int, int> rowOf;
    const QList<CommandRow>& rows = Commands::Rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A row covers count numbers from its id on: id 100 with count 3 claims 100, 101 and 102.
        // A row with id 0 claims none.
        for (int id = rows[i].id; rows[i].id != 0 && id < rows[i].id + rows[i].count; ++id) {
            QVERIFY2(!rowOf.contains(id), qPrintable(QString::number(id)));
            rowOf.insert(id, int(i));
            // Pointers are compared, so Find must return the element of this very list, not an
            // equal copy.
            QCOMPARE(Commands::Find(id), &rows[i]);
        }
    }
    QVERIFY(Commands::Find(0) == nullptr);
}

void TestCommands::keysBelongToOneRow()
{
    QHash<QKeySequence, int> owner;
    for (const CommandRow& row : Commands::Rows()) {
        for (const QKeySequence& keys : row.keys) {
            QVERIFY2(!owner.contains(keys), qPrintable(keys.toString()));
            owner.insert(keys, row.id);
        }
    }
    QVERIFY(!owner.isEmpty());
}

void TestCommands::accessKeysDistinctInEachMenu()
{
    QHash<int, QList<QKeySequence>> taken;
    for (const CommandRow& row : Commands::Rows()) {
        if (row.menu == MenuId::None)
            continue;
        // A text without a marked letter gives an empty sequence and is skipped. The same letter
        // may serve in two menus, since each has its own list.
        const QKeySequence key = QKeySequence::mnemonic(row.MenuText());
        if (key.isEmpty())
            continue;
        QVERIFY2(!taken[int(row.menu)].contains(key), qPrintable(row.MenuText()));
        taken[int(row.menu)].append(key);
    }
}

void TestCommands::toolBarButtonsHaveImages()
{
    QSet<int> places;
    for (const CommandRow& row : Commands::Rows()) {
        // Holds both ways: an image without a place on the bar fails too.
        QVERIFY2((row.toolBar > 0) == (row.icon != nullptr), qPrintable(row.MenuText()));
        if (row.toolBar > 0) {
            QVERIFY2(!places.contains(row.toolBar), qPrintable(row.MenuText()));
            places.insert(row.toolBar);
        }
    }
}

void TestCommands::submenusOpenMenusWithItems()
{
    for (const CommandRow& row : Commands::Rows()) {
        // A menu row may go without a text only when it covers several numbers.
        QVERIFY2(row.menu == MenuId::None || row.count > 1 || !row.MenuText().isEmpty(), qPrintable(row.Prompt()));
        // The bars and the looks are listed by the builder; every other submenu needs rows.
        if (row.opens == MenuId::None || row.opens == MenuId::Looks)
            continue;
        QVERIFY2(row.id == 0, qPrintable(row.MenuText()));
        const QList<CommandRow>& rows = Commands::Rows();
        QVERIFY2(std::any_of(rows.begin(), rows.end(), [&](const CommandRow& item) { return item.menu == row.opens; }),
                 qPrintable(row.MenuText()));
    }
}

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
