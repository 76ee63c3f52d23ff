/*
 * Checks how a printer's calibration, two offsets in millimetres and two scales in percent, is
 * kept in an INI profile under Calibration, the printer's name and the value's key. The tests
 * either plant raw text in the file with QSettings and read it with ReadPrinterCalibration, or
 * save with SavePrinterCalibration and read the result back. Each test run makes its own
 * CTempProfile before it reads or saves, so no row sees the values of another. A value that cannot
 * be used is expected to come back as its default, 0 for an offset and 100 for a scale.
 */
#include "settings/PrinterCalibration.h"

#include "TempProfile.h"

#include <QSettings>
#include <QtTest>

// Lets addColumn and QFETCH carry the struct inside a QVariant; the macro has to stand at global
// scope, ahead of the first use.
Q_DECLARE_METATYPE(PrinterCalibration)

class TestPrinterCalibration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedTextRead_data();
    void storedTextRead();
    void limitsOfEachValue_data();
    void limitsOfEachValue();
    void savedValuesReadBack_data();
    void savedValuesReadBack();
    void printersKeepTheirOwn();
};

// What a hand-edited or foreign profile may hold for one value.
void TestPrinterCalibration::storedTextRead_data()
{
    QTest::addColumn<QString>("offset"); // OffsetX
    QTest::addColumn<QString>("scale");  // ScaleY
    QTest::addColumn<double>("offsetMm");
    QTest::addColumn<double>("scalePercent");

    QTest::newRow("numbers") << "-1.25"
                             << "98.5" << -1.25 << 98.5;
    // A null QString means that the key is not written at all, while the empty text of the next
    // row is written as an empty value.
    QTest::newRow("missing") << QString() << QString() << 0.0 << 100.0;
    QTest::newRow("empty") << ""
                           << "" << 0.0 << 100.0;
    QTest::newRow("not numbers") << "abc"
                                 << "x" << 0.0 << 100.0;
    // Qt's text-to-double conversion takes nan and inf as valid numbers, so a check that the
    // conversion succeeded would not be enough to turn them away.
    QTest::newRow("nan and inf") << "nan"
                                 << "inf" << 0.0 << 100.0;
    QTest::newRow("comma decimal is not read past") << "1,5"
                                                    << "99,5" << 1.0 << 99.0;
    // An offset of 0 is an ordinary value, but a scale of 0 falls back to 100.
    QTest::newRow("no scale of 0 or less") << "0"
                                           << "0" << 0.0 << 100.0;
    QTest::newRow("negative scale") << "2"
                                    << "-100" << 2.0 << 100.0;
}

void TestPrinterCalibration::storedTextRead()
{
    QFETCH(QString, offset);
    QFETCH(QString, scale);
    QFETCH(double, offsetMm);
    QFETCH(double, scalePercent);
    CTempProfile profile;
    {
        // The inner block ends the life of this QSettings before the read below, as its destructor
        // writes pending values out to the file.
        QSettings file(profile.FilePath(), QSettings::IniFormat);
        if (!offset.isNull())
            file.setValue(QStringLiteral("Calibration/Office Printer/OffsetX"), offset);
        if (!scale.isNull())
            file.setValue(QStringLiteral("Calibration/Office Printer/ScaleY"), scale);
    }
    const PrinterCalibration read = ReadPrinterCalibration(QStringLiteral("Office Printer"));
    QCOMPARE(read.offsetXMm, offsetMm);
    QCOMPARE(read.scaleYPercent, scalePercent);
    // OffsetY and ScaleX are not written in any row, so they must keep their defaults whatever the
    // other two hold.
    QCOMPARE(read.offsetYMm, 0.0);
    QCOMPARE(read.scaleXPercent, 100.0);
}

// The calibration dialog's limits: a value at one is taken, one just past
// it (as no box of the dialog holds) counts as unset, each value with its
// own limits and no other value touched.
void TestPrinterCalibration::limitsOfEachValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    for (const QString& key : {PrinterCalibration::kOffsetX, PrinterCalibration::kOffsetY}) {
        // addRow formats its name like printf and needs a char pointer; this array keeps the bytes
        // alive for the four calls.
        const QByteArray name = key.toLatin1();
        QTest::addRow("%s 50", name.constData()) << key << "50" << 50.0;
        // A value past the limit is not clamped: 50.01 gives 0.0, not 50.0, just as a scale of
        // 49.99 below gives 100.0.
        QTest::addRow("%s 50.01", name.constData()) << key << "50.01" << 0.0;
        QTest::addRow("%s -50", name.constData()) << key << "-50" << -50.0;
        QTest::addRow("%s -50.01", name.constData()) << key << "-50.01" << 0.0;
    }
    for (const QString& key : {PrinterCalibration::kScaleX, PrinterCalibration::kScaleY}) {
        const QByteArray name = key.toLatin1();
        QTest::addRow("%s 50", name.constData()) << key << "50" << 50.0;
        QTest::addRow("%s 49.99", name.constData()) << key << "49.99" << 100.0;
        QTest::addRow("%s 150", name.constData()) << key << "150" << 150.0;
        QTest::addRow("%s 150.01", name.constData()) << key << "150.01" << 100.0;
    }
}

void TestPrinterCalibration::limitsOfEachValue()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(double, value);
    CTempProfile profile;
    {
        QSettings file(profile.FilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Calibration/Office Printer/") + key, text);
    }
    // Starts from the defaults and changes only the field that the key names, so the four compares
    // also catch a value that lands in a neighbour's field.
    PrinterCalibration expected;
    if (key == PrinterCalibration::kOffsetX)
        expected.offsetXMm = value;
    else if (key == PrinterCalibration::kOffsetY)
        expected.offsetYMm = value;
    else if (key == PrinterCalibration::kScaleX)
        expected.scaleXPercent = value;
    else
        expected.scaleYPercent = value;
    const PrinterCalibration read = ReadPrinterCalibration(QStringLiteral("Office Printer"));
    QCOMPARE(read.offsetXMm, expected.offsetXMm);
    QCOMPARE(read.offsetYMm, expected.offsetYMm);
    QCOMPARE(read.scaleXPercent, expected.scaleXPercent);
    QCOMPARE(read.scaleYPercent, expected.scaleYPercent);
}

void TestPrinterCalibration::savedValuesReadBack_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<PrinterCalibration>("calibration");

    QTest::newRow("plain name") << "etikor-ps" << PrinterCalibration{-2.5, 1.75, 98.5, 101.5};
    QTest::newRow("Chinese name, spaces") << "仓库 标签机 2" << PrinterCalibration{0.1, -0.3, 100.02, 99.98};
    // The slash in the name is also the group separator of QSettings, so the key looked up below
    // is Calibration/hp/labels/ScaleX.
    QTest::newRow("queue with instance") << "hp/labels" << PrinterCalibration{3, 4, 100, 100};
}

void TestPrinterCalibration::savedValuesReadBack()
{
    QFETCH(QString, printer);
    QFETCH(PrinterCalibration, calibration);
    CTempProfile profile;
    QVERIFY(SavePrinterCalibration(printer, calibration));
    QCOMPARE(ReadPrinterCalibration(printer), calibration);
    // Written as text with "." whatever the locale, so the file reads the same anywhere.
    QSettings file(profile.FilePath(), QSettings::IniFormat);
    // With 'g' and 15 digits, 100.02 becomes the text 100.02, without the stray digits its binary
    // form would show at higher precision.
    QCOMPARE(file.value(QStringLiteral("Calibration/%1/ScaleX").arg(printer)).toString(),
             QString::number(calibration.scaleXPercent, 'g', 15));
    // A fresh store reads the same from disk.
    CProfileStore fresh(profile.FilePath());
    // Reads go through whichever store is bound, so the fresh one takes over for one compare; the
    // profile's store is bound back before fresh is destroyed.
    CSettingsAccessor::Bind(&fresh);
    QCOMPARE(ReadPrinterCalibration(printer), calibration);
    CSettingsAccessor::Bind(&profile.Store());
}

void TestPrinterCalibration::printersKeepTheirOwn()
{
    CTempProfile profile;
    QVERIFY(SavePrinterCalibration(QStringLiteral("a"), PrinterCalibration{1, 2, 99, 101}));
    QVERIFY(ReadPrinterCalibration(QStringLiteral("b")).IsIdentity());
    // A null printer name also reads as the identity, although another printer has a calibration
    // stored.
    QVERIFY(ReadPrinterCalibration(QString()).IsIdentity());
    QVERIFY(!ReadPrinterCalibration(QStringLiteral("a")).IsIdentity());
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPrinterCalibration)
#include "tst_printercalibration.moc"
