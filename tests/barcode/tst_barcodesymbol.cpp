// What the barcode library is asked for, and what is refused before it is.

#include "barcode/BarcodeSymbol.h"

#include <QtTest>

// Lets Qt Test carry the two enums through addColumn and QFETCH.
Q_DECLARE_METATYPE(BarcodeType)
Q_DECLARE_METATYPE(BarcodeRefusal)

class TestBarcodeSymbol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusals_data();
    void refusals();
    void quietZonesAndShape_data();
    void quietZonesAndShape();
};

// Each row pairs a kind and its data with the refusal expected; R::None means that a symbol must
// be made.
void TestBarcodeSymbol::refusals_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<BarcodeRefusal>("refusal");
    using R = BarcodeRefusal;
    QTest::newRow("empty") << BarcodeType::Qr << QString() << R::NoData;
    QTest::newRow("no kind") << BarcodeType::None << QStringLiteral("1") << R::NoData;
    // Half of a surrogate pair is no character and has no UTF-8 form, so it is refused, whether it
    // is the high or the low half. The whole pair two rows down passes.
    QTest::newRow("lone high surrogate") << BarcodeType::Qr << QString(QChar(0xD800)) + u'a' << R::Unencodable;
    QTest::newRow("lone low surrogate") << BarcodeType::Code128 << u'a' + QString(QChar(0xDC00)) << R::Unencodable;
    QTest::newRow("a pair is fine") << BarcodeType::Qr << QStringLiteral("𠀀") << R::None;
    QTest::newRow("longer than any symbol") << BarcodeType::Qr << QString(4097, u'1') << R::Unencodable;
    // Lower-case letters need QR's byte mode, where the largest symbol at level M holds 2,331
    // bytes; 3,000 are too many.
    QTest::newRow("more than QR holds") << BarcodeType::Qr << QString(3000, u'x') << R::Unencodable;
    // The text is two characters long and must not be taken as ending at its NUL.
    QTest::newRow("NUL is data") << BarcodeType::Qr << QString(QChar(0)) + u'a' << R::None;
    // Twelve digits are accepted without their check digit.
    QTest::newRow("ean13 12 digits") << BarcodeType::Ean13 << QStringLiteral("590123412345") << R::None;
    QTest::newRow("ean13 14 digits") << BarcodeType::Ean13 << QStringLiteral("59012341234570") << R::Unencodable;
    // The barcode library would read the plus sign as the start of an add-on symbol; here it is
    // refused.
    QTest::newRow("ean13 add-on") << BarcodeType::Ean13 << QStringLiteral("590123412345+12") << R::Unencodable;
    QTest::newRow("ean13 blank") << BarcodeType::Ean13 << QStringLiteral(" 590123412345") << R::Unencodable;
    QTest::newRow("ean13 full-width digits")
        << BarcodeType::Ean13 << QStringLiteral("５９０１２３４１２３４５") << R::Unencodable;
    // The right check digit is 4: 3 × (9 + 3 + 5 + 7) + (6 + 8 + 0) = 86, and 4 more make 90.
    QTest::newRow("ean8 wrong check digit") << BarcodeType::Ean8 << QStringLiteral("96385075") << R::Unencodable;
    QTest::newRow("ean8 as ean13 length") << BarcodeType::Ean8 << QStringLiteral("590123412345") << R::Unencodable;
    // The right check digit is 2: 3 × 14 + 16 = 58, and 2 more make 60.
    QTest::newRow("upca wrong check digit") << BarcodeType::UpcA << QStringLiteral("036000291453") << R::Unencodable;
    // ö and ß lie outside ASCII but within Latin-1, which Code 128 can carry.
    QTest::newRow("code128 latin-1") << BarcodeType::Code128 << QStringLiteral("Größe 5") << R::None;
}

void TestBarcodeSymbol::refusals()
{
    QFETCH(BarcodeType, type);
    QFETCH(QString, data);
    QFETCH(BarcodeRefusal, refusal);
    const BarcodeResult result = MakeBarcodeSymbol({data, type, BarcodeLevel::M, true});
    QCOMPARE(result.refusal, refusal);
    // A symbol comes exactly when nothing was refused, so callers can test either one.
    QCOMPARE(bool(result.symbol), refusal == BarcodeRefusal::None);
}

void TestBarcodeSymbol::quietZonesAndShape_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("quiet"); // modules clear left of the first bar
    QTest::addColumn<bool>("matrix");
    QTest::newRow("qr") << BarcodeType::Qr << QStringLiteral("物料") << 4.0 << true;
    // 1,500 bytes still fit level M's 2,331.
    QTest::newRow("large qr, the library's mask") << BarcodeType::Qr << QString(1500, u'x') << 4.0 << true;
    QTest::newRow("datamatrix") << BarcodeType::DataMatrix << QStringLiteral("物料") << 1.0 << true;
    QTest::newRow("code128") << BarcodeType::Code128 << QStringLiteral("A-1") << 10.0 << false;
    QTest::newRow("ean13") << BarcodeType::Ean13 << QStringLiteral("5901234123457") << 11.0 << false;
}

void TestBarcodeSymbol::quietZonesAndShape()
{
    QFETCH(BarcodeType, type);
    QFETCH(QString, data);
    QFETCH(double, quiet);
    QFETCH(bool, matrix);
    const BarcodeResult result = MakeBarcodeSymbol({data, type, BarcodeLevel::M, true});
    QVERIFY(result.symbol);
    const BarcodeSymbol& symbol = *result.symbol;
    QCOMPARE(symbol.matrix, matrix);
    // The minima start at the full size and the maximum at 0, so the first bar replaces them. A
    // symbol without bars would leave left at the full width and fail the check.
    double left = symbol.size.width();
    double right = 0;
    double top = symbol.size.height();
    for (const QRectF& bar : symbol.bars) {
        left = std::min(left, bar.left());
        right = std::max(right, bar.right());
        top = std::min(top, bar.top());
    }
    QCOMPARE(left, quiet);
    // Linear kinds are checked on the left only, since their sides may differ: EAN-13 has 11 clear
    // modules on the left but 7 on the right. Matrix symbols must be square with the same zone at
    // the left, top and right. A QR symbol of 21 modules is 29 wide with its zones; its bars run
    // from 4 to 25, and 29 - 25 = 4.
    if (matrix) {
        QCOMPARE(symbol.size.width(), symbol.size.height());
        QCOMPARE(top, quiet);
        QCOMPARE(symbol.size.width() - right, quiet);
    }
}

QTEST_GUILESS_MAIN(TestBarcodeSymbol)
#include "tst_barcodesymbol.moc"
