/*
 * Runs the export and import commands of a real main window, with stubs from init answering the
 * file dialogs and the yes/no question. A layout is saved in one temporary profile, exported to
 * m_file, and imported after the profile has been replaced, so what comes back must have travelled
 * through the file. The data rows share these steps and differ in the user's answer and in whether
 * the file is spoilt on the way.
 */
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "dialogs/UserDialogs.h"
#include "session/DocManager.h"
#include "settings/SheetLayout.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// 文件 > 导出版式... then 导入版式...: the layout, logo included, comes back
// whole into another profile only once the user agrees; a refused or bad
// file changes nothing.
class TestLayoutCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void exportThenImport_data();
    void exportThenImport();

private:
    // The frame works with a plain pointer to m_documents, so it has to go before the manager;
    // cleanup keeps that order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<CDocManager> m_documents;
    std::unique_ptr<CMainFrame> m_frame;
    // The path that both file dialogs answer with.
    QString m_file;
    bool m_agree = true;
    // Counts the yes/no questions, to tell a refused file from a declined one.
    int m_questions = 0;
};

void TestLayoutCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The imported logo goes to the data folder: a temporary one.
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toLocal8Bit());
    m_profile = std::make_unique<CTempProfile>();
    m_questions = 0;
    // Gives the path only when the first filter offers *.etl. Otherwise it answers with an empty
    // string, as a cancelled dialog does, and the test finds no exported file.
    UserDialogs::s_chooseSaveFile = [this](QWidget*, const QString&, const QString&, const QStringList& filters) {
        return filters.first().contains(QStringLiteral("*.etl")) ? m_file : QString();
    };
    UserDialogs::s_chooseOpenFile = UserDialogs::s_chooseSaveFile;
    UserDialogs::s_askYesNo = [this](QWidget*, const QString&, const QString&) {
        ++m_questions;
        return m_agree;
    };
    m_documents = std::make_unique<CDocManager>();
    m_frame = std::make_unique<CMainFrame>(m_documents.get());
    m_frame->OnCreate();
}

void TestLayoutCommands::cleanup()
{
    m_frame.reset();
    m_documents.reset();
    m_profile.reset();
    m_dir.reset();
    UserDialogs::UseStandardDialogs();
}

void TestLayoutCommands::exportThenImport_data()
{
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QByteArray>("damage"); // appended to the exported file
    QTest::newRow("agreed") << true << QByteArray();
    QTest::newRow("declined") << false << QByteArray();
    // The user would agree here, so the damage alone can be what stops the import.
    QTest::newRow("bad file") << true << QByteArray("[layout]\nlabel-width = -1\n");
}

void TestLayoutCommands::exportThenImport()
{
    QFETCH(bool, agree);
    QFETCH(QByteArray, damage);
    QImage logo(6, 6, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString logoPath = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(logoPath));
    SheetLayout layout;
    layout.sheet.m_idCx = 33.3f;
    // A line break and Chinese letters check that the title survives being written as text.
    layout.sheet.m_strIDTitle = QStringLiteral("导出\n两行");
    layout.sheet.m_strIDImg = logoPath;
    layout.barcode.m_type = BarcodeType::Qr;
    layout.records.text = QStringLiteral("${品名}");
    TextBlock block;
    block.text = QStringLiteral("块");
    layout.blocks = {block};
    QVERIFY(SaveLayoutSettings(layout.sheet));
    QVERIFY(SaveBarcodeSettings(layout.barcode));
    SaveRecordTemplates(layout.records);
    QVERIFY(m_profile->Store().Flush());
    SaveTextBlocks(layout.blocks);
    QVERIFY(m_profile->Store().Flush());

    // Set up before the export, which must leave it empty, so a warning counted later comes from
    // the import.
    CRecordingSink sink;
    m_file = m_dir->filePath(QStringLiteral("exported.etl"));
    m_frame->Action(CommandId::ExportLayout)->trigger();
    QVERIFY2(sink.warnings.isEmpty(), qPrintable(sink.warnings.join(u'\n')));
    QVERIFY(QFile::exists(m_file));
    if (!damage.isEmpty()) {
        QByteArray bytes = ReadFile(m_file);
        // Goes in front of the [end] marker, so that the bad section lies inside the body of the
        // file.
        bytes.insert(bytes.indexOf("[end]"), damage);
        ReplaceFile(m_file, bytes);
    }

    // Another profile, without the logo file: the layout file carries it.
    m_profile = std::make_unique<CTempProfile>();
    // With the picture gone from its old place, the import cannot succeed by reading the old path.
    QVERIFY(QFile::remove(logoPath));
    // The profile's bytes before the import; a declined or bad import must leave them as they are.
    const QByteArray before = ReadFile(m_profile->FilePath());
    m_agree = agree;
    m_frame->Action(CommandId::ImportLayout)->trigger();
    // The file is judged before the user is asked: one question for a good file, none for a bad
    // one.
    QCOMPARE(m_questions, damage.isEmpty() ? 1 : 0);
    if (!agree || !damage.isEmpty()) {
        QCOMPARE(ReadFile(m_profile->FilePath()), before);
        QCOMPARE(sink.warnings.size(), damage.isEmpty() ? 0 : 1);
        if (!damage.isEmpty())
            QVERIFY2(sink.warnings.first().contains(m_file), qPrintable(sink.warnings.first()));
        return;
    }
    QVERIFY2(sink.warnings.isEmpty(), qPrintable(sink.warnings.join(u'\n')));
    const SheetLayout imported = SheetLayout::FromProfile();
    QCOMPARE(imported.sheet.m_idCx, 33.3f);
    QCOMPARE(imported.sheet.m_strIDTitle, layout.sheet.m_strIDTitle);
    QCOMPARE(imported.barcode, layout.barcode);
    QCOMPARE(imported.records, layout.records);
    QVERIFY(imported.blocks == layout.blocks);
    // The logo gets a new path below the data folder, so the pictures are compared instead of the
    // paths. PNG is lossless, which allows an exact match.
    QVERIFY(imported.sheet.m_strIDImg.startsWith(m_dir->filePath(QStringLiteral("data"))));
    QCOMPARE(QImage(imported.sheet.m_strIDImg), logo);
}

QTEST_MAIN(TestLayoutCommands)
#include "tst_layoutcommands.moc"
