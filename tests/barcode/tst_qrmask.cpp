// The QR mask chosen here must give the very symbol the barcode library
// would make with that mask, and be the one the standard's rules score
// lowest.

#include "barcode/QrMask.h"

#include <zint.h>

#include <QString>
#include <QtTest>

#include <climits>
#include <cstring>
#include <memory>

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// The library's symbol for the data with the given mask (-1: its own
// choice), without quiet zone.
QrModules LibrarySymbol(const QByteArray& data, int level, int mask)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = UNICODE_MODE;
    symbol->option_1 = level;
    symbol->option_3 = mask < 0 ? 0 : (mask + 1) << 8;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()))
        >= ZINT_ERROR)
        return {};
    QrModules modules{symbol->width, std::vector<std::uint8_t>(size_t(symbol->width) * symbol->width)};
    for (int r = 0; r < symbol->rows; ++r) {
        for (int c = 0; c < symbol->width; ++c)
            modules.dark[size_t(r) * symbol->width + c] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    }
    return modules;
}

} // namespace

class TestQrMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void remaskedIsTheLibrarysSymbol_data();
    void remaskedIsTheLibrarysSymbol();
    void bestMaskScoresLowest_data();
    void bestMaskScoresLowest();
    void sameMaskAsTheLibrarysOwnChoice();
    void penaltyRules_data();
    void penaltyRules();
    void notAQrSymbolIsLeftAlone();
};

namespace {

// Data of every size class the function patterns change with: version 1,
// alignment patterns (2+), version information (7+), several alignment rows
// (14+, 21+, 28+, 35+), and the largest symbols the bit path does not take.
void SymbolRows()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("level");
    const QByteArray chinese = QStringLiteral("物料号 MAT-0000001 价格 12.90元").toUtf8();
    QTest::newRow("v1 L") << QByteArray("A") << 1;
    QTest::newRow("v1 H") << QByteArray("12345") << 4;
    QTest::newRow("chinese M") << chinese << 2;
    QTest::newRow("chinese Q") << chinese << 3;
    for (const int length : {60, 150, 300, 600, 900, 1300, 1800, 2300})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes M").arg(length))) << QByteArray(length, 'x') << 2;
    QTest::newRow("2900 bytes L") << QByteArray(2900, 'x') << 1;
}

} // namespace

void TestQrMask::remaskedIsTheLibrarysSymbol_data() { SymbolRows(); }

void TestQrMask::remaskedIsTheLibrarysSymbol()
{
    QFETCH(QByteArray, data);
    QFETCH(int, level);
    const QrModules zero = LibrarySymbol(data, level, 0);
    QVERIFY(zero.size > 0);
    for (int mask = 0; mask < 8; ++mask) {
        const QrModules library = LibrarySymbol(data, level, mask);
        QCOMPARE(library.size, zero.size);
        QVERIFY2(RemaskQr(zero, mask).dark == library.dark, qPrintable(QStringLiteral("mask %1").arg(mask)));
    }
}

void TestQrMask::bestMaskScoresLowest_data() { SymbolRows(); }

void TestQrMask::bestMaskScoresLowest()
{
    QFETCH(QByteArray, data);
    QFETCH(int, level);
    const QrModules zero = LibrarySymbol(data, level, 0);
    QVERIFY(zero.size > 0);
    int best = 0;
    int bestPenalty = INT_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        if (const int penalty = QrPenalty(RemaskQr(zero, mask)); penalty < bestPenalty) {
            bestPenalty = penalty;
            best = mask;
        }
    }
    QVERIFY(WithBestQrMask(zero).dark == RemaskQr(zero, best).dark);
}

void TestQrMask::sameMaskAsTheLibrarysOwnChoice()
{
    // Price labels of every version the bit rows take, each level.
    for (int i = 0; i < 240; ++i) {
        const QByteArray data = QStringLiteral("物料号 MAT-%1 价格 %2.90元 %3")
                                    .arg(i * 7919, 7, 10, QChar(u'0'))
                                    .arg(1 + i % 997)
                                    .arg(QString(i % 60 * 3, QChar(u'a' + i % 26)))
                                    .toUtf8();
        const int level = 1 + i % 4;
        const QrModules zero = LibrarySymbol(data, level, 0);
        QVERIFY(zero.size > 0 && zero.size <= 113);
        QVERIFY2(WithBestQrMask(zero).dark == LibrarySymbol(data, level, -1).dark, data.constData());
    }
}

void TestQrMask::penaltyRules_data()
{
    QTest::addColumn<QList<QByteArray>>("rows"); // '#' dark, '.' light
    QTest::addColumn<int>("penalty");
    // A 21 x 21 grid; each row scores rule 1 along the rows and columns, rule 2,
    // rule 3 and rule 4 (the dark share's distance from half in steps of 5 %).
    const QByteArray checker = QByteArray("#.").repeated(10) + "#";
    const QByteArray checker2 = QByteArray(".#").repeated(10) + ".";
    QList<QByteArray> board;
    for (int r = 0; r < 21; ++r)
        board.append(r % 2 ? checker2 : checker);
    // 221 dark of 441: 50.1 %, rule 4 scores 0; nothing else scores.
    QTest::newRow("checkerboard") << board << 0;
    QList<QByteArray> light(21, QByteArray(21, '.'));
    // Each of the 21 rows and 21 columns is one run of 21 (19 points), 400
    // blocks of 2 x 2 (3 each), no dark at all: 10 x 10 for rule 4.
    QTest::newRow("all light") << light << 42 * 19 + 400 * 3 + 100;
    QList<QByteArray> finder = board;
    // A run of six dark modules in row 0: rule 1 scores 4 along the row; no
    // column run or 2 x 2 block comes of it; 3 more dark modules (224 of
    // 441, 50.8 %) keep rule 4 at 0.
    finder[0] = QByteArray("######.") + checker.mid(7);
    QTest::newRow("one run of six") << finder << 4;
    QList<QByteArray> lookalike = board;
    // A finder-like 1:1:3:1:1 at the start of row 10, light before it (the
    // edge) and four light after: 40, once; the five light modules after it
    // are a run (3). 220 dark: rule 4 scores 0.
    lookalike[10] = QByteArray("#.###.#....") + checker.mid(11);
    QTest::newRow("finder lookalike") << lookalike << 43;
}

void TestQrMask::penaltyRules()
{
    QFETCH(QList<QByteArray>, rows);
    QFETCH(int, penalty);
    QrModules symbol{int(rows.size()), {}};
    for (const QByteArray& row : rows) {
        for (const char module : row)
            symbol.dark.push_back(module == '#');
    }
    QCOMPARE(QrPenalty(symbol), penalty);
}

void TestQrMask::notAQrSymbolIsLeftAlone()
{
    // Not a QR size, and a QR size whose format information names no level with mask 0.
    for (const int size : {20, 25}) {
        const QrModules grid{size, std::vector<std::uint8_t>(size_t(size) * size, 1)};
        QVERIFY(WithBestQrMask(grid).dark == grid.dark);
    }
}

QTEST_GUILESS_MAIN(TestQrMask)
#include "tst_qrmask.moc"
