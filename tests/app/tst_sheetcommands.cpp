/*
 * Drives the two sheet commands with scripted answers in place of their dialogs and checks what
 * ends up stored. The test sheets are written once for the whole run and announced through an
 * environment variable, before the first CSheetCommands exists. Each test then starts with a new
 * profile, window and command object. Answers go in through the UserDialogs hooks; results are
 * read back from the stored settings, the LayoutStored signal, the user's sheets and a document
 * that follows the layout.
 */
#include "app/SheetCommands.h"
#include "dialogs/ControlIds.h"
#include "dialogs/SheetPickerDlg.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "settings/LayoutSettings.h"
#include "sheets/SheetFit.h"
#include "sheets/UserSheets.h"

#include "TempProfile.h"
#include "TestSheets.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// 选择标签纸... and 保存为标签纸... as the window runs them: the sheet chosen
// becomes the stored layout, and a document following it gets the sheet's
// grid; a layout saved under a name comes back from the picker.
class TestSheetCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void chooseStoresLayout();
    void cancelStoresNothing();
    void saveAsSheetRoundTrip();

private:
    // The picker answers by choosing the first usable sheet the text finds.
    void AnswerPicker(const QString& typed, QStringList* listed = nullptr);

    // Lives as long as the test object, because ETIKOR_SHEETS_PATH points to it for every test;
    // the members below are renewed by init().
    QTemporaryDir m_dir;
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CSheetCommands> m_commands;
};

void TestSheetCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestSheets::Write(m_dir.path());
    qputenv("ETIKOR_SHEETS_PATH", m_dir.path().toLocal8Bit());
}

void TestSheetCommands::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_window = std::make_unique<QWidget>();
    m_commands = std::make_unique<CSheetCommands>(m_window.get());
}

void TestSheetCommands::cleanup()
{
    UserDialogs::UseStandardDialogs();
    // The commands were made with a pointer to the window, so they go first.
    m_commands.reset();
    m_window.reset();
    m_profile.reset();
}

void TestSheetCommands::AnswerPicker(const QString& typed, QStringList* listed)
{
    // typed is copied because the hook runs after this method has returned. listed is only a
    // pointer, so the caller's list must outlive the command.
    UserDialogs::s_runDialog = [typed, listed](QDialog& dialog) {
        auto* picker = qobject_cast<CSheetPickerDlg*>(&dialog);
        auto* search = dialog.findChild<QLineEdit*>(ControlId::Name(SheetPickerControl::kSearch));
        if (!picker || !search)
            return int(QDialog::Rejected);
        search->setText(typed);
        // Adds the one current sheet after the search, not all the matches.
        if (listed && picker->Current())
            listed->append(picker->Current()->FullName());
        picker->accept();
        // Hands on the picker's own result instead of a fixed Accepted, so a picker that did not
        // accept its choice counts as cancelled.
        return picker->result();
    };
}

void TestSheetCommands::chooseStoresLayout()
{
    CEtikorDoc doc;
    doc.FollowLayout();
    QCOMPARE(doc.m_nCols * 10 + doc.m_nRows, 2u * 10 + 8u); // the default layout
    // With doc as the context object the connection ends when doc does, which is before m_commands
    // is reset.
    connect(m_commands.get(), &CSheetCommands::LayoutStored, &doc, [&doc] { doc.FollowLayout(); });
    QSignalSpy stored(m_commands.get(), &CSheetCommands::LayoutStored);

    AnswerPicker(QStringLiteral("Testwerk TW-21"));
    QVERIFY(m_commands->OnChooseSheet());
    QCOMPARE(stored.count(), 1);
    // The expected layout is worked out separately: the sheet is looked up by its full name,
    // fitted and applied to default settings. The stored lengths must equal that, and the name is
    // compared on its own.
    const SheetLookup found = m_commands->Library().Find(QStringLiteral("Testwerk TW-21"));
    QVERIFY(found.sheet);
    LayoutSettings expected;
    FitSheet(*found.sheet)->ApplyTo(expected);
    const LayoutSettings layout = LoadLayoutSettings();
    QVERIFY(SameLengths(layout, expected));
    QCOMPARE(layout.m_sheet.name, QStringLiteral("Testwerk TW-21"));
    QCOMPARE(doc.m_nCols, 3u);
    QCOMPARE(doc.m_nRows, 7u);
    QCOMPARE(CSheetCommands::StatusText(), QStringLiteral("标签纸：Testwerk TW-21"));
}

void TestSheetCommands::cancelStoresNothing()
{
    QSignalSpy stored(m_commands.get(), &CSheetCommands::LayoutStored);
    UserDialogs::s_runDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QVERIFY(!m_commands->OnChooseSheet());
    QCOMPARE(stored.count(), 0);
    // The new profile has no file yet, so its absence shows that a cancelled choice wrote nothing
    // at all.
    QVERIFY(!QFile::exists(m_profile->FilePath()));
    QCOMPARE(CSheetCommands::StatusText(), QString());
}

void TestSheetCommands::saveAsSheetRoundTrip()
{
    LayoutSettings layout; // the default: 2 × 8 labels of 77 × 25 on 157 × 215
    QVERIFY(SaveLayoutSettings(layout));
    QString asked;
    // The hook captures answer by reference, so changing it later changes the reply without a new
    // hook. Two spaces are a given but blank answer, unlike an empty optional, which would mean no
    // answer.
    std::optional<QString> answer = QStringLiteral("  ");
    UserDialogs::s_askText = [&](QWidget*, const QString& caption, const QString&, const QString&) {
        asked = caption;
        return answer;
    };
    QVERIFY(!m_commands->OnSaveAsSheet()); // a blank name saves nothing
    QVERIFY(UserSheets::Load().sheets.isEmpty());

    // Looked at once before the save: the new sheet must still be listed after it.
    QVERIFY(!m_commands->Library().Find(QStringLiteral("我的标签纸 仓库货架")).sheet);
    answer = QStringLiteral("仓库货架");
    QVERIFY(m_commands->OnSaveAsSheet());
    QCOMPARE(asked, CSheetCommands::kSaveCaption);
    // Exactly one, so the blank attempt before left nothing behind.
    QCOMPARE(UserSheets::Load().sheets.size(), 1);
    // Saving also ties the stored layout to the new sheet, under the name with its group in front.
    QCOMPARE(LoadLayoutSettings().m_sheet.name, QStringLiteral("我的标签纸 仓库货架"));

    // Another layout, then the saved sheet chosen back from the picker.
    LayoutSettings other;
    // A width other than 77, so the 77 checked at the end can only come from the saved sheet.
    other.m_idCx = 50;
    QVERIFY(SaveLayoutSettings(other));
    QStringList listed;
    // Part of the name is enough for the search to find it.
    AnswerPicker(QStringLiteral("仓库"), &listed);
    QVERIFY(m_commands->OnChooseSheet());
    QCOMPARE(listed, QStringList{QStringLiteral("我的标签纸 仓库货架")});
    CEtikorDoc doc;
    doc.FollowLayout();
    QCOMPARE(doc.m_nCols, 2u);
    QCOMPARE(doc.m_nRows, 8u);
    const LayoutSettings back = LoadLayoutSettings();
    QCOMPARE(back.m_idCx, 77.0f);
    QCOMPARE(back.m_pageCy, 215.0f);
    QCOMPARE(back.m_sheet.name, QStringLiteral("我的标签纸 仓库货架"));
}

QTEST_MAIN(TestSheetCommands)
#include "tst_sheetcommands.moc"
