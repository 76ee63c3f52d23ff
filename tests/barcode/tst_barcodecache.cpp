// What the symbol cache keeps and what it drops.

#include "barcode/BarcodeCache.h"

#include <QtTest>

#include <memory>

namespace {

// A request for text, and a symbol of bars rectangles made for it without
// the barcode library: only its size in memory matters here.
BarcodeRequest Request(const QString& text) { return {text, BarcodeType::Qr, BarcodeLevel::M, true}; }

BarcodeResult Symbol(std::size_t bars)
{
    auto symbol = std::make_shared<BarcodeSymbol>();
    symbol->matrix = true;
    symbol->size = QSizeF(1000, 1000);
    symbol->bars.assign(bars, QRectF(0, 0, 1, 1));
    return {std::move(symbol), BarcodeRefusal::None};
}

} // namespace

class TestBarcodeCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { CBarcodeCache::ForThread().Clear(); }
    void cleanup() { CBarcodeCache::ForThread().Clear(); }
    void largeSymbolsDropTheOldest();
};

// Symbols of some 6 MB each (200,000 rectangles), far fewer than the few
// thousand the cache counts: the oldest go once the bytes pass its bound
// of some tens of megabytes, and one found again is kept as the newest,
// outliving one of its age that was not.
void TestBarcodeCache::largeSymbolsDropTheOldest()
{
    CBarcodeCache& cache = CBarcodeCache::ForThread();
    const QStringList names{"a", "b", "c", "d", "e", "f", "g", "h"};
    std::vector<const BarcodeSymbol*> made;
    for (const QString& name : names) {
        const BarcodeResult symbol = Symbol(200000);
        made.push_back(symbol.symbol.get());
        cache.Insert(Request(name), symbol);
    }
    QVERIFY(cache.Contains(Request("h")));
    QVERIFY(cache.Contains(Request("g")));
    QVERIFY(!cache.Contains(Request("a")));
    QVERIFY(!cache.Contains(Request("b")));

    qsizetype oldest = 0;
    while (oldest < names.size() && !cache.Contains(Request(names[oldest])))
        ++oldest;
    QVERIFY(oldest + 1 < names.size());
    QCOMPARE(cache.Find(Request(names[oldest])).symbol.get(), made[size_t(oldest)]);
    cache.Insert(Request("x"), Symbol(200000));
    QVERIFY(cache.Contains(Request(names[oldest])));
    QVERIFY(!cache.Contains(Request(names[oldest + 1])));
    QVERIFY(cache.Contains(Request("x")));
}

QTEST_GUILESS_MAIN(TestBarcodeCache)
#include "tst_barcodecache.moc"
