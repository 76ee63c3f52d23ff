#include "session/CommandLineInfo.h"

#include <QtTest>

class TestCommandLineInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

void TestCommandLineInfo::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("printerDriverPort");
    QTest::addColumn<bool>("actsAsNew");

    using C = CCommandLineInfo;
    const QString file = QStringLiteral("/home/用户/标签 1.etk");
    const QStringList none{QString(), QString(), QString()};
    const QString restart = QStringLiteral("-RestartByRestartManager:0F8A3D5E-1B2C-4D6E-8F90-A1B2C3D4E5F6");

    QTest::newRow("nothing") << QStringList{} << int(C::FileNew) << QString() << none << true;
    QTest::newRow("absolute path") << QStringList{file} << int(C::FileOpen) << file << none << false;
    QTest::newRow("relative path") << QStringList{"a.etk"} << int(C::FileOpen) << QStringLiteral("a.etk") << none
                                   << false;
    QTest::newRow("/p is a path") << QStringList{"/p"} << int(C::FileOpen) << QStringLiteral("/p") << none << false;
    QTest::newRow("empty argument skipped") << QStringList{"", file} << int(C::FileOpen) << file << none << false;
    QTest::newRow("second path ignored") << QStringList{file, "/b.etk"} << int(C::FileOpen) << file << none << false;

    QTest::newRow("-p") << QStringList{"-p", file} << int(C::FilePrint) << file << none << false;
    QTest::newRow("-p after the file") << QStringList{file, "-p"} << int(C::FilePrint) << file << none << false;
    QTest::newRow("-p without file") << QStringList{"-p"} << int(C::FilePrint) << QString() << none << false;
    QTest::newRow("-P is no flag of ours") << QStringList{"-P", file} << int(C::FileOpen) << file << none << false;

    QTest::newRow("-pt all four") << QStringList{"-pt", file, "Brother HL", "brlaser", "usb://Brother"}
                                  << int(C::FilePrintTo) << file
                                  << QStringList{"Brother HL", "brlaser", "usb://Brother"} << false;
    QTest::newRow("-pt printer only") << QStringList{"-pt", file, "Brother HL"} << int(C::FilePrintTo) << file
                                      << QStringList{"Brother HL", QString(), QString()} << false;
    QTest::newRow("-pt extra word ignored") << QStringList{"-pt", file, "P", "D", "Port", "more"} << int(C::FilePrintTo)
                                            << file << QStringList{"P", "D", "Port"} << false;
    QTest::newRow("-PT is no flag of ours")
        << QStringList{"-PT", file, "P"} << int(C::FileOpen) << file << none << false;

    QTest::newRow("-dde") << QStringList{"-dde"} << int(C::FileDde) << QString() << none << true;
    QTest::newRow("-ddenoshow") << QStringList{"-ddenoshow"} << int(C::FileDdeNoShow) << QString() << none << true;
    QTest::newRow("-DDE is no flag of ours") << QStringList{"-DDE"} << int(C::FileNew) << QString() << none << true;

    QTest::newRow("-Register") << QStringList{"-Register"} << int(C::AppRegister) << QString() << none << false;
    QTest::newRow("-REGISTER") << QStringList{"-REGISTER"} << int(C::AppRegister) << QString() << none << false;
    QTest::newRow("-regserver") << QStringList{"-regserver"} << int(C::AppRegister) << QString() << none << false;
    QTest::newRow("-RegisterPerUser") << QStringList{"-RegisterPerUser"} << int(C::AppRegister) << QString() << none
                                      << false;
    QTest::newRow("-REGSERVERperuser") << QStringList{"-REGSERVERperuser"} << int(C::AppRegister) << QString() << none
                                       << false;
    QTest::newRow("-unregister") << QStringList{"-unregister"} << int(C::AppUnregister) << QString() << none << false;
    QTest::newRow("-Unregserver") << QStringList{"-Unregserver"} << int(C::AppUnregister) << QString() << none << false;
    QTest::newRow("-UNREGISTERPERUSER") << QStringList{"-UNREGISTERPERUSER"} << int(C::AppUnregister) << QString()
                                        << none << false;
    QTest::newRow("-UnregserverPerUser") << QStringList{"-UnregserverPerUser"} << int(C::AppUnregister) << QString()
                                         << none << false;
    QTest::newRow("--Register is no flag of ours")
        << QStringList{"--Register"} << int(C::FileNew) << QString() << none << true;

    QTest::newRow("restart") << QStringList{restart} << int(C::FileNew) << QString() << none << true;
    QTest::newRow("restart with file") << QStringList{restart, file} << int(C::FileOpen) << file << none << false;
    QTest::newRow("unknown flag") << QStringList{"-x", file} << int(C::FileOpen) << file << none << false;
    QTest::newRow("last flag wins") << QStringList{"-dde", "-p", file} << int(C::FilePrint) << file << none << false;
}

void TestCommandLineInfo::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(QStringList, printerDriverPort);
    QFETCH(bool, actsAsNew);

    const CCommandLineInfo info = CCommandLineInfo::Parse(arguments);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(info.m_strFileName, file);
    QCOMPARE(info.m_strPrinterName, printerDriverPort.at(0));
    QCOMPARE(info.m_strDriverName, printerDriverPort.at(1));
    QCOMPARE(info.m_strPortName, printerDriverPort.at(2));
    QCOMPARE(info.ActsAsNew(), actsAsNew);
}

QTEST_GUILESS_MAIN(TestCommandLineInfo)
#include "tst_commandlineinfo.moc"
