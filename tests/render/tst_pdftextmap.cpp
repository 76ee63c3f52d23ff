#include "PdfText.h"
#include "render/PdfTextMap.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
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
    void qtWriterStillReadsBackWrong_data();
    void qtWriterStillReadsBackWrong();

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

void TestPdfTextMap::qtWriterStillReadsBackWrong_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("latin"); // what reads back right all the same
    QTest::newRow("digits in Latin text") << QStringLiteral("MAT-000123") << QStringLiteral("MAT-");
    QTest::newRow("glyphs shared with radicals") << QStringLiteral("ABC 一级大米") << QStringLiteral("ABC");
}

// The reason CPdfTextMap and OutlineFont exist, checked on Qt itself: text
// drawn straight through QPdfWriter in Noto Sans CJK SC does not read back
// as drawn. When this test fails, Qt's PDF writer maps glyphs back to the
// characters that shaped them, and the text map can go.
void TestPdfTextMap::qtWriterStillReadsBackWrong()
{
    QFETCH(QString, text);
    QFETCH(QString, latin);
    const QString face = QStringLiteral("Noto Sans CJK SC");
    if (!QFontDatabase::families().contains(face))
        QSKIP("Noto Sans CJK SC is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("qt.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        QFont font(face);
        font.setStyleStrategy(QFont::NoFontMerging);
        font.setPixelSize(200);
        painter.setFont(font);
        painter.drawText(QPointF(200, 400), text);
    }
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    QStringList words;
    for (const PdfWord& word : pages.first().words)
        words.append(word.text);
    const QString read = words.join(u' ');
    // The text layer is there: the part no shaping touches reads back.
    QVERIFY2(read.startsWith(latin), qPrintable(QStringLiteral("read back: \"%1\"").arg(read)));
    QVERIFY2(read != text,
             "Qt's PDF writer now reads this text back as drawn: once it does so for every row here and Qt is "
             "the oldest the program builds with, CPdfTextMap and OutlineFont (src/render) can be removed and "
             "LabelTextPainter can draw every line with drawText (see ARCHITECTURE.md, The PDF text map)");
}

QTEST_MAIN(TestPdfTextMap)
#include "tst_pdftextmap.moc"
