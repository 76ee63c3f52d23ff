/*
 * Checks how the language, the dots per inch and the one-bit switch of a thermal printer are kept
 * in the INI profile, under ThermalPrinter and the printer's name. One test plants raw text with
 * QSettings and reads it with ReadThermalPrinterSettings; the other saves settings and reads them
 * through the current store and then a fresh one. Each row works on its own CTempProfile, made
 * before the first read or save. Both tests also read a second printer with a similar name, which
 * must get the defaults.
 */
#include "settings/ThermalPrinterSettings.h"

#include "TempProfile.h"

#include <QSettings>
#include <QtTest>

// Has to come before the addColumn and QFETCH calls that use the struct as a column type.
Q_DECLARE_METATYPE(ThermalPrinterSettings)

class TestThermalPrinterSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedTextRead_data();
    void storedTextRead();
    void savedValuesReadBack_data();
    void savedValuesReadBack();
};

namespace {

// Fields are set by name on a default object, so a field added to the struct later keeps its
// default and the rows still compile.
ThermalPrinterSettings Settings(PrinterLanguage language, int dpi, bool oneBit)
{
    ThermalPrinterSettings settings;
    settings.language = language;
    settings.dpi = dpi;
    settings.oneBit = oneBit;
    return settings;
}

} // namespace

// What a hand-edited or foreign profile may hold; each value is read on its
// own, so one bad value leaves the others as stored.
void TestThermalPrinterSettings::storedTextRead_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("oneBit");
    QTest::addColumn<ThermalPrinterSettings>("read");

    const auto driver = PrinterLanguage::Driver;
    // Null strings leave the keys unwritten, so this row pins down the defaults: the driver, 203
    // dpi and one bit off.
    QTest::newRow("nothing stored") << QString() << QString() << QString() << Settings(driver, 203, false);
    QTest::newRow("as saved") << "tspl"
                              << "300"
                              << "1" << Settings(PrinterLanguage::Tspl, 300, true);
    // The language is trimmed and matched in any case, so this counts as zpl.
    QTest::newRow("word in capitals") << " ZPL "
                                      << "600"
                                      << "0" << Settings(PrinterLanguage::Zpl, 600, false);
    QTest::newRow("unknown language") << "epl"
                                      << "300"
                                      << "1" << Settings(driver, 300, true);
    QTest::newRow("empty language") << ""
                                    << "203"
                                    << "" << Settings(driver, 203, false);
    // 150 is replaced by the default 203; the rows that keep their dpi use 203, 300 or 600.
    QTest::newRow("dpi no head has") << "zpl"
                                     << "150"
                                     << "1" << Settings(PrinterLanguage::Zpl, 203, true);
    // 300dpi is refused as a whole and not read as 300.
    QTest::newRow("dpi not a number") << "zpl"
                                      << "300dpi"
                                      << "x" << Settings(PrinterLanguage::Zpl, 203, false);
    // In these rows only 1 turns one bit on; 0, 2, x and an empty text leave it off.
    QTest::newRow("negative dpi, one bit 2") << "tspl"
                                             << "-300"
                                             << "2" << Settings(PrinterLanguage::Tspl, 203, false);
}

void TestThermalPrinterSettings::storedTextRead()
{
    QFETCH(QString, language);
    QFETCH(QString, dpi);
    QFETCH(QString, oneBit);
    QFETCH(ThermalPrinterSettings, read);
    CTempProfile profile;
    {
        // The block ends before the read so that the destructor of this QSettings writes the keys
        // to the file.
        QSettings file(profile.FilePath(), QSettings::IniFormat);
        // QSettings escapes the spaces and Chinese characters of a key in the file, so planting
        // the values through it saves spelling out the escapes here.
        const QString group = QStringLiteral("ThermalPrinter/仓库 标签机/");
        if (!language.isNull())
            file.setValue(group + ThermalPrinterSettings::kLanguage, language);
        if (!dpi.isNull())
            file.setValue(group + ThermalPrinterSettings::kDpi, dpi);
        if (!oneBit.isNull())
            file.setValue(group + ThermalPrinterSettings::kOneBit, oneBit);
    }
    QCOMPARE(ReadThermalPrinterSettings(QStringLiteral("仓库 标签机")), read);
    // Another printer is not marked by it.
    QCOMPARE(ReadThermalPrinterSettings(QStringLiteral("仓库")), ThermalPrinterSettings());
}

void TestThermalPrinterSettings::savedValuesReadBack_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<ThermalPrinterSettings>("settings");

    QTest::newRow("queue") << "zebra" << Settings(PrinterLanguage::Zpl, 300, false);
    QTest::newRow("Chinese name, spaces") << "仓库 标签机 2" << Settings(PrinterLanguage::Tspl, 203, true);
    QTest::newRow("queue with instance") << "hp/labels" << Settings(PrinterLanguage::Driver, 600, true);
    // QSettings splits keys at slashes and folds repeated ones into a single slash, so an address
    // tests a name that a plain key path would not keep as written.
    QTest::newRow("socket address") << "socket://192.168.1.50:9100" << Settings(PrinterLanguage::Tspl, 600, false);
    // Adds square brackets, which also enclose section names in INI files, and more colons.
    QTest::newRow("socket address, IPv6") << "socket://[fe80::1]:9100" << Settings(PrinterLanguage::Zpl, 203, true);
}

void TestThermalPrinterSettings::savedValuesReadBack()
{
    QFETCH(QString, printer);
    QFETCH(ThermalPrinterSettings, settings);
    CTempProfile profile;
    QVERIFY(SaveThermalPrinterSettings(printer, settings));
    QCOMPARE(ReadThermalPrinterSettings(printer), settings);
    // A fresh store reads the same from disk.
    CProfileStore fresh(profile.FilePath());
    CSettingsAccessor::Bind(&fresh);
    QCOMPARE(ReadThermalPrinterSettings(printer), settings);
    // The same name with -2 added has nothing stored, so getting the defaults shows that the whole
    // name is matched and not just its start.
    QCOMPARE(ReadThermalPrinterSettings(printer + QStringLiteral("-2")), ThermalPrinterSettings());
    // fresh is declared after profile and so is destroyed first; binding the profile's store again
    // keeps the accessor off a store that is about to go.
    CSettingsAccessor::Bind(&profile.Store());
}

QTEST_GUILESS_MAIN(TestThermalPrinterSettings)
#include "tst_thermalprintersettings.moc"
