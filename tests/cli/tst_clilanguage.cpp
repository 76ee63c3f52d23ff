#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
// A template's fields (${序号}, ${日期+30}) are words of the template
// language, the same in every language.
const QRegularExpression kTemplateField(QStringLiteral("\\$\\{[^}]*\\}"));

} // namespace

// The commands for scripts, run as the real program, speak the user's
// language: English under an English locale, the Chinese texts otherwise.
class TestCliLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void speaksUsersLanguage_data();
    void speaksUsersLanguage();
};

void TestCliLanguage::speaksUsersLanguage_data()
{
    QTest::addColumn<QString>("language"); // as LANG, with LC_ALL and LC_MESSAGES unset
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("chinese"); // said in Chinese, when not in English
    QTest::addColumn<QString>("english"); // said in English
    const QString missing = QStringLiteral("/nonexistent-folder/labels.etk");
    for (const QString& language : {QStringLiteral("en_US.UTF-8"), QStringLiteral("C.UTF-8")}) {
        const QByteArray tag = language.toUtf8();
        QTest::newRow(tag + ": usage error") << language << QStringList{"--bogus"} << "--bogus"
                                             << "--bogus";
        QTest::newRow(tag + ": --help") << language << QStringList{"--help"} << "用法："
                                        << "Usage:";
        QTest::newRow(tag + ": --labels of a missing file")
            << language << QStringList{"--labels", missing} << "文件不存在。"
            << "The file does not exist.";
        QTest::newRow(tag + ": --pdf without labels")
            << language << QStringList{"--pdf", "out.pdf"} << "需要至少一个标签文件"
            << "needs at least one label file";
    }
}

void TestCliLanguage::speaksUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), language);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ETIKOR_BINARY), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(!said.trimmed().isEmpty(), "something is said");

    if (language.startsWith(QLatin1String("en"))) {
        QVERIFY2(!QString(said).remove(kTemplateField).contains(kChinese), qPrintable(said));
        QVERIFY2(said.contains(english), qPrintable(said));
    } else {
        QVERIFY2(said.contains(chinese), qPrintable(said));
        QVERIFY2(said.contains(kChinese), qPrintable(said));
    }
}

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "tst_clilanguage.moc"
