#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "records/RecordLabels.h"
#include "records/RecordsDocument.h"
#include "render/SheetExport.h"
#include "render/SheetPainter.h"
#include "settings/SheetLayout.h"

#include "InkBounds.h"
#include "PdfText.h"
#include "RecordingSink.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Text blocks painted on a one-cell sheet at 300 dpi: the ink stays in the
// block's rectangle and sits at the side its alignment names, turned with
// its rotation, shrunk when asked; what is cut is counted.
class TestTextBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void inkAtAlignedSide_data();
    void inkAtAlignedSide();
    void shrinkFitsWhatWouldBeCut_data();
    void shrinkFitsWhatWouldBeCut();
    void cutAtSmallestSizeIsCountedAndTold();
    void wordsFromTheLabel();
    void wordsFromTheRecord();
    void withoutBlocksPaintsAsBefore();
    void pdfTextReadsBack();

private:
    // One 60 x 30 mm label on paper of its size, nothing but the blocks.
    static SheetLayout OneCell(const std::vector<TextBlock>& blocks);
    void Open(const QStringList& labels, const SheetLayout& layout);
    QImage Paint(const SheetLayout& layout, CSheetPainter** keep = nullptr);
    static QRect DeviceRect(const LabelRect& mm);
    static void Save(const QImage& image);

    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CEtikorDoc> m_doc;
};

namespace {

constexpr int kDpi = 300;
const LabelRect kRect{8, 4, 44, 22};

TextBlock Block(const QString& text)
{
    TextBlock block;
    block.rect = kRect;
    block.text = text;
    block.family = QStringLiteral("WenQuanYi Micro Hei");
    block.pointSize = 14;
    return block;
}

// The distances of the ink from the rectangle's sides as the text sees
// them: its start, its end, its top and its foot, whichever way it is turned.
struct Margins
{
    int start = 0;
    int end = 0;
    int top = 0;
    int foot = 0;
};

Margins TextMargins(const QRect& ink, const QRect& rect, int rotation)
{
    const int left = ink.left() - rect.left();
    const int right = rect.right() - ink.right();
    const int top = ink.top() - rect.top();
    const int bottom = rect.bottom() - ink.bottom();
    switch (rotation) {
    case 90:
        return {top, bottom, right, left};
    case 180:
        return {right, left, bottom, top};
    case 270:
        return {bottom, top, left, right};
    default:
        return {left, right, top, bottom};
    }
}

} // namespace

void TestTextBlocks::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_doc = std::make_unique<CEtikorDoc>();
}

void TestTextBlocks::cleanup()
{
    m_doc.reset();
    m_dir.reset();
    m_profile.reset();
}

SheetLayout TestTextBlocks::OneCell(const std::vector<TextBlock>& blocks)
{
    SheetLayout layout;
    LayoutSettings& sheet = layout.sheet;
    sheet.m_nOffx = sheet.m_nOffy = 0;
    sheet.m_idCx = sheet.m_pageCx = 60;
    sheet.m_idCy = sheet.m_pageCy = 30;
    sheet.m_idOffCx = sheet.m_idOffCy = 0;
    sheet.m_strIDTitle.clear();
    sheet.m_contextRect = LabelRect{};
    sheet.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    layout.blocks = blocks;
    return layout;
}

void TestTextBlocks::Open(const QStringList& labels, const SheetLayout& layout)
{
    QByteArray bytes;
    for (const QString& label : labels)
        bytes += '"' + label.toUtf8() + "\"\n";
    const QString path = m_dir->filePath(QStringLiteral("labels.etk"));
    ReplaceFile(path, bytes);
    m_doc = std::make_unique<CEtikorDoc>();
    QVERIFY(m_doc->ImportLabelFile(path).ok());
    m_doc->FollowLayout(layout.sheet);
    QCOMPARE(m_doc->m_nPerPage, 1u);
}

QImage TestTextBlocks::Paint(const SheetLayout& layout, CSheetPainter** keep)
{
    const int dotsPerMetre = qRound(kDpi / 0.0254);
    QImage image(qRound(60 / 25.4 * kDpi), qRound(30 / 25.4 * kDpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    auto* sheets = new CSheetPainter(*m_doc, layout);
    {
        QPainter painter(&image);
        sheets->PaintSheet(painter, 0);
    }
    if (keep)
        *keep = sheets;
    else
        delete sheets;
    return image;
}

QRect TestTextBlocks::DeviceRect(const LabelRect& mm)
{
    // As the painter places text: right and bottom from the truncated left and top.
    const auto px = [](double v) { return int(v * kDpi / 25.4); };
    const int left = px(mm.x);
    const int top = px(mm.y);
    return QRect(left, top, int(left + mm.width * kDpi / 25.4) - left, int(top + mm.height * kDpi / 25.4) - top);
}

void TestTextBlocks::Save(const QImage& image)
{
    const QString path = QDir::temp().filePath(
        QStringLiteral("etikor-%1-%2.png")
            .arg(QTest::currentTestFunction(), QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
    image.save(path);
    qWarning("image saved as %s", qPrintable(path));
}

void TestTextBlocks::inkAtAlignedSide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hAlign");
    QTest::addColumn<int>("vAlign");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("shrink");

    // Short words fit at 14 pt whichever way they are turned; the long ones
    // only when shrunk, and must keep their place as they shrink.
    const QList<std::pair<const char*, QString>> texts = {
        {"latin", QStringLiteral("Price 12.50")},
        {"chinese", QStringLiteral("特价苹果")},
        {"long latin", QStringLiteral("Organic Granny Smith apples from the valley, crisp and sour, per kilogram")},
        {"long chinese", QStringLiteral("新疆阿克苏冰糖心红富士苹果特级大果每公斤装产地直发当季新鲜")},
    };
    const char* hNames[] = {"left", "center", "right"};
    const char* vNames[] = {"top", "middle", "bottom"};
    for (const auto& [name, text] : texts) {
        const bool shrink = QByteArray(name).startsWith("long");
        for (int rotation : {0, 90, 180, 270})
            for (int h = 0; h < 3; ++h)
                for (int v = 0; v < 3; ++v)
                    QTest::addRow("%s %s %s %d", name, hNames[h], vNames[v], rotation)
                        << text << h << v << rotation << shrink;
    }
}

void TestTextBlocks::inkAtAlignedSide()
{
    QFETCH(QString, text);
    QFETCH(int, hAlign);
    QFETCH(int, vAlign);
    QFETCH(int, rotation);
    QFETCH(bool, shrink);

    TextBlock block = Block(text);
    block.hAlign = BlockHAlign(hAlign);
    block.vAlign = BlockVAlign(vAlign);
    block.rotation = rotation;
    block.shrink = shrink;
    block.minPointSize = 4;
    const SheetLayout layout = OneCell({block});
    Open({QStringLiteral("label")}, layout);
    CSheetPainter* painter = nullptr;
    const QImage image = Paint(layout, &painter);
    const std::unique_ptr<CSheetPainter> sheets(painter);

    const QRect rect = DeviceRect(block.rect);
    const QRect ink = InkBounds(image, image.rect());
    QVERIFY(!ink.isEmpty());
    if (!rect.contains(ink) || sheets->TextBlockFailures().Cut() != 0)
        Save(image);
    QVERIFY2(rect.contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside the rectangle")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
    QCOMPARE(sheets->TextBlockFailures().Cut(), 0);

    // Turned a quarter, a line runs down the rectangle.
    if (!shrink && text.startsWith(u'P'))
        QCOMPARE(ink.height() > ink.width(), rotation == 90 || rotation == 270);

    // Within the gaps a font leaves around its letters (side bearings,
    // ascent over capitals, descent under the base line).
    const int slack = qRound(0.35 * 14 * kDpi / 72.0);
    const Margins m = TextMargins(ink, rect, rotation);
    const auto near = [&](int a, int b, BlockHAlign along) {
        switch (along) {
        case BlockHAlign::Left:
            return a <= slack;
        case BlockHAlign::Right:
            return b <= slack;
        case BlockHAlign::Center:
            return std::abs(a - b) <= slack;
        }
        return false;
    };
    if (!near(m.start, m.end, block.hAlign) || !near(m.top, m.foot, BlockHAlign(vAlign)))
        Save(image);
    QVERIFY2(near(m.start, m.end, block.hAlign),
             qPrintable(QStringLiteral("start %1, end %2").arg(m.start).arg(m.end)));
    QVERIFY2(near(m.top, m.foot, BlockHAlign(vAlign)),
             qPrintable(QStringLiteral("top %1, foot %2").arg(m.top).arg(m.foot)));
}

void TestTextBlocks::shrinkFitsWhatWouldBeCut_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("hAlign");

    QTest::newRow("one line, right") << int(BlockFit::OneLine) << int(BlockHAlign::Right);
    QTest::newRow("one line, left") << int(BlockFit::OneLine) << int(BlockHAlign::Left);
    QTest::newRow("wrapped, center") << int(BlockFit::Wrap) << int(BlockHAlign::Center);
}

void TestTextBlocks::shrinkFitsWhatWouldBeCut()
{
    QFETCH(int, fit);
    QFETCH(int, hAlign);
    TextBlock block = Block(QStringLiteral("苹果 Granny Smith 每公斤 12.50 元，产地直发，新鲜脆甜，当季上市"));
    block.fit = BlockFit(fit);
    block.hAlign = BlockHAlign(hAlign);
    block.pointSize = 28;
    block.minPointSize = 3;
    const QRect rect = DeviceRect(block.rect);

    int cutHeight = 0;
    for (const bool shrink : {false, true}) {
        block.shrink = shrink;
        const SheetLayout layout = OneCell({block});
        Open({QStringLiteral("label")}, layout);
        CSheetPainter* painter = nullptr;
        const QImage image = Paint(layout, &painter);
        const std::unique_ptr<CSheetPainter> sheets(painter);
        const QRect ink = InkBounds(image, image.rect());
        QVERIFY(rect.contains(ink));
        // Cut, the words are counted; shrunk, they all show, in a smaller font.
        QCOMPARE(sheets->TextBlockFailures().Cut(), shrink ? 0 : 1);
        if (block.fit == BlockFit::Wrap) {
            // Cut lines run on past the foot; shrunk ones end above it.
            QCOMPARE(rect.bottom() - ink.bottom() <= 1, !shrink);
        } else if (!shrink) {
            cutHeight = ink.height();
        } else {
            QVERIFY2(ink.height() < cutHeight / 2,
                     qPrintable(QStringLiteral("%1 of %2").arg(ink.height()).arg(cutHeight)));
            const int start = ink.left() - rect.left();
            const int end = rect.right() - ink.right();
            QVERIFY2(block.hAlign == BlockHAlign::Right ? end <= 6 && start > end : start <= 6 && end > start,
                     qPrintable(QStringLiteral("start %1, end %2").arg(start).arg(end)));
        }
    }
}

void TestTextBlocks::cutAtSmallestSizeIsCountedAndTold()
{
    TextBlock block = Block(QStringLiteral("${1}"));
    block.fit = BlockFit::OneLine;
    block.shrink = true;
    block.minPointSize = 12;
    TextBlock fixed = Block(QStringLiteral("特价"));
    fixed.rect = LabelRect{0, 0, 30, 8};
    const SheetLayout layout = OneCell({block, fixed});
    // Labels 2 and 3 are too long at 12 pt; each is told once, not once a block or a paint.
    Open({QStringLiteral("短"), QString(40, u'长'), QString(60, u'长'), QStringLiteral("短")}, layout);
    CRecordingSink sink;
    const QString out = m_dir->filePath(QStringLiteral("cut.pdf"));
    QVERIFY(ExportPdf(*m_doc, layout, out));
    QCOMPARE(
        sink.notices,
        QStringList{QStringLiteral("2 个标签的文字块在最小字号下仍放不下，超出部分已裁去；第一个是第 2 个标签。")});
}

void TestTextBlocks::wordsFromTheLabel()
{
    // Each block shows its part of the label; the first line is the name,
    // the second the price. Painted on its own, each gives the same ink as
    // its words written as fixed ones.
    const QString label = QStringLiteral("苹果\r\n12.50");
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("${行1}"), QStringLiteral("苹果")},
        {QStringLiteral("￥${行2}"), QStringLiteral("￥12.50")},
        {QStringLiteral("${行3}x"), QStringLiteral("x")},
        {QStringLiteral("$$${文本}"), QStringLiteral("$苹果\r\n12.50")},
        {QStringLiteral("${1}"), label},
    };
    for (const auto& [words, shown] : cases) {
        const SheetLayout fromLabel = OneCell({Block(words)});
        Open({label}, fromLabel);
        const QImage made = Paint(fromLabel);
        const QImage fixed = Paint(OneCell({Block(shown)}));
        QVERIFY2(made == fixed, qPrintable(words));
        QVERIFY(!InkBounds(made, made.rect()).isEmpty());
    }
}

void TestTextBlocks::wordsFromTheRecord()
{
    const QString csv = m_dir->filePath(QStringLiteral("products.csv"));
    ReplaceFile(csv, QStringLiteral("品名,单价\n苹果,3.5\n梨,12\n").toUtf8());
    TextBlock price = Block(QStringLiteral("￥${单价:%.2f}"));
    const SheetLayout layout = OneCell({Block(QStringLiteral("${品名}")), price});
    m_doc = std::make_unique<CEtikorDoc>();
    QCOMPARE(OpenRecordsDocument(*m_doc, csv, RecordsOpenChoice{}), RecordsOpenStatus::Ok);
    const auto labels = CRecordLabels::Make(m_doc->SharedRecords(), layout.records, layout.blocks);
    QVERIFY(labels);
    QCOMPARE(labels->Block(0, 1), QStringLiteral("梨"));
    QCOMPARE(labels->Block(1, 1), QStringLiteral("￥12.00"));

    // Painted two to a sheet, each label shows its own record's name: the
    // halves are the names drawn as fixed words.
    SheetLayout two = layout;
    two.sheet.m_idCy = 15;
    two.blocks = {Block(QStringLiteral("${品名}"))};
    two.blocks[0].rect = LabelRect{0, 0, 60, 15};
    m_doc->FollowLayout(two.sheet);
    QCOMPARE(m_doc->m_nPerPage, 2u);
    const QImage both = Paint(two);
    const int half = qRound(15 / 25.4 * kDpi);
    for (const auto& [name, top] : {std::pair{QStringLiteral("苹果"), 0}, std::pair{QStringLiteral("梨"), half}}) {
        SheetLayout fixed = two;
        fixed.blocks[0].text = name;
        const QImage alone = Paint(fixed);
        const QRect part(0, top, both.width(), half);
        QVERIFY(!InkBounds(alone, part).isEmpty());
        QCOMPARE(both.copy(part), alone.copy(part));
    }

    // A block naming a column the table lacks is refused as the text template is.
    SheetLayout missing = layout;
    missing.blocks[1].text = QStringLiteral("${产地}");
    QString error;
    QVERIFY(!CRecordLabels::Make(m_doc->SharedRecords(), missing.records, missing.blocks, &error));
    QVERIFY2(error.startsWith(QStringLiteral("文字块 2 的模板有误")), qPrintable(error));
    // A block without width is not drawn, so not read either.
    missing.blocks[1].rect.width = 0;
    QVERIFY(CRecordLabels::Make(m_doc->SharedRecords(), missing.records, missing.blocks));
}

void TestTextBlocks::withoutBlocksPaintsAsBefore()
{
    // The label text and title as they always were; blocks with no width
    // or no words add nothing.
    SheetLayout layout = OneCell({});
    layout.sheet.m_contextRect = LabelRect{2, 2, 50, 20};
    layout.sheet.m_strIDTitle = QStringLiteral("标题");
    layout.sheet.m_titleRect = LabelRect{2, 22, 50, 6};
    Open({QStringLiteral("苹果 12.50")}, layout);
    const QImage plain = Paint(layout);
    QVERIFY(!InkBounds(plain, plain.rect()).isEmpty());
    TextBlock noWidth = Block(QStringLiteral("看不见"));
    noWidth.rect.width = 0;
    TextBlock noWords = Block(QString());
    layout.blocks = {noWidth, noWords};
    QVERIFY(Paint(layout) == plain);
}

void TestTextBlocks::pdfTextReadsBack()
{
    TextBlock name = Block(QStringLiteral("${行1}"));
    name.rect = LabelRect{2, 2, 56, 10};
    TextBlock price = Block(QStringLiteral("￥${行2}"));
    price.rect = LabelRect{20, 14, 38, 14};
    price.hAlign = BlockHAlign::Right;
    price.pointSize = 24;
    TextBlock turned = Block(QStringLiteral("特价"));
    turned.rect = LabelRect{2, 14, 8, 14};
    turned.rotation = 90;
    const SheetLayout layout = OneCell({name, price, turned});
    Open({QStringLiteral("一号苹果\n12.50")}, layout);
    const QString out = m_dir->filePath(QStringLiteral("blocks.pdf"));
    QVERIFY(ExportPdf(*m_doc, layout, out));
    const QList<PdfPage> pages = ReadPdfWords(out);
    QCOMPARE(pages.size(), 1);
    QStringList words;
    for (const PdfWord& word : pages[0].words)
        words.append(word.text);
    QVERIFY2(words.contains(QStringLiteral("一号苹果")), qPrintable(words.join(u'|')));
    QVERIFY2(words.contains(QStringLiteral("￥12.50")), qPrintable(words.join(u'|')));
    // The price sits right, in its own rectangle: its left edge past the name's start.
    for (const PdfWord& word : pages[0].words) {
        if (word.text == QStringLiteral("￥12.50"))
            QVERIFY(word.x > 20 / 25.4 * 72 && word.y > 14 / 25.4 * 72 - 1);
    }
}

QTEST_MAIN(TestTextBlocks)
#include "tst_textblockpaint.moc"
