#include "render/PdfTextMap.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

// Glyphs that would not read back from a PDF are drawn from fonts made of
// their outlines (CPdfTextMap): the line must look as its own glyphs do.
// What reads back is checked on real exports (tst_exportcommands).
class TestPdfTextMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksAsLaidOut_data();
    void looksAsLaidOut();

private:
    // The glyphs' outlines, filled without antialiasing.
    static QImage Fill(const QList<QGlyphRun>& runs, const QSize& size);
};

QImage TestPdfTextMap::Fill(const QList<QGlyphRun>& runs, const QSize& size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QGlyphRun& run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            painter.fillPath(run.rawFont().pathForGlyph(glyphs[i]).translated(positions[i] + QPointF(10, 10)),
                             Qt::black);
    }
    return image;
}

void TestPdfTextMap::looksAsLaidOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits in Latin text") << QStringLiteral("MAT-000123");
    QTest::newRow("glyphs shared with radicals") << QStringLiteral("一级大米");
    QTest::newRow("ligatures") << QStringLiteral("office fifty");
    QTest::newRow("mixed") << QStringLiteral("L32 价格 ¥12.99");
}

void TestPdfTextMap::looksAsLaidOut()
{
    QFETCH(QString, text);
    // Debian's standard Chinese font: shaping and its cmap give glyphs Qt's
    // PDF writer cannot read back.
    const QString face = QStringLiteral("Noto Sans CJK SC");
    if (!QFontDatabase::families().contains(face))
        QSKIP("Noto Sans CJK SC is not installed");
    QFont font(face);
    font.setPixelSize(120);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    const std::optional<QList<QGlyphRun>> mapped = CPdfTextMap::ForThread().Mapped(layout, text);
    QVERIFY2(mapped, "the line needs no other glyphs");
    const QList<QGlyphRun> own = layout.lineAt(0).glyphRuns();
    QVERIFY(std::any_of(mapped->begin(), mapped->end(), [&](const QGlyphRun& run) {
        return run.rawFont().familyName() != own.first().rawFont().familyName();
    }));

    const QSize size(int(layout.lineAt(0).naturalTextWidth()) + 20, int(layout.lineAt(0).height()) + 20);
    const QImage expected = Fill(own, size);
    const QImage actual = Fill(*mapped, size);
    // The copies' curves are quadratic: a pixel may turn at an edge, no more
    // (a glyph a pixel off turns several percent).
    qint64 ink = 0;
    qint64 differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        const uchar* e = expected.constScanLine(y);
        const uchar* a = actual.constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            ink += e[x] == 0;
            differing += e[x] != a[x];
        }
    }
    QVERIFY(ink > 1000);
    if (differing * 100 > ink) {
        expected.save(QDir::temp().filePath(QStringLiteral("pdftextmap-expected.png")));
        actual.save(QDir::temp().filePath(QStringLiteral("pdftextmap-actual.png")));
        QFAIL(qPrintable(
            QStringLiteral("%1 of %2 ink pixels differ; images in %3").arg(differing).arg(ink).arg(QDir::tempPath())));
    }
}

QTEST_MAIN(TestPdfTextMap)
#include "tst_pdftextmap.moc"
