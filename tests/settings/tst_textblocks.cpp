/*
 * Checks text blocks at two levels: single fields, set and read as words with SetTextBlockField
 * and TextBlockField, and whole lists, kept in the profile with SaveTextBlocks and LoadTextBlocks.
 * The field tests work on a default block alone, while the list tests go through the store bound
 * to CSettingsAccessor, on a temporary profile made anew for each row. The levels treat bad input
 * differently: setting a field refuses it and gives a reason, while loading keeps the default for
 * that field and still reads the rest of the block.
 */
#include "TempProfile.h"

#include "settings/ProfileStore.h"
#include "settings/TextBlocks.h"

#include <QtTest>

#include <memory>

class TestTextBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_profile = std::make_unique<CTempProfile>(); }
    void cleanup() { m_profile.reset(); }

    void fieldWords_data();
    void fieldWords();
    void refusedValuesLeaveTheBlock_data();
    void refusedValuesLeaveTheBlock();
    void profileRoundTrip();
    void badStoredValuesKeepDefaults();

private:
    std::unique_ptr<CTempProfile> m_profile;
};

void TestTextBlocks::fieldWords_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written"); // as the field reads back

    QTest::newRow("x negative") << "x"
                                << "-2.5"
                                << "-2.5";
    // A number loses the spaces around it, while the text field in the next row keeps its own,
    // line break included.
    QTest::newRow("width") << "width"
                           << " 30 "
                           << "30";
    QTest::newRow("text keeps spaces and lines") << "text"
                                                 << " ${单价:%.2f}\n元 "
                                                 << " ${单价:%.2f}\n元 ";
    QTest::newRow("font trimmed") << "font"
                                  << " Noto Sans CJK SC "
                                  << "Noto Sans CJK SC";
    QTest::newRow("size") << "size"
                          << "28"
                          << "28";
    // Reading back gives one fixed spelling, not the one typed: true becomes 1, just as Right
    // becomes right further down.
    QTest::newRow("bold word") << "bold"
                               << "true"
                               << "1";
    // The three colour bytes differ, so swapping red and blue would show, as #0080ff.
    QTest::newRow("color order") << "color"
                                 << "#FF8000"
                                 << "#ff8000";
    QTest::newRow("align any case") << "align"
                                    << "Right"
                                    << "right";
    QTest::newRow("valign") << "valign"
                            << "bottom"
                            << "bottom";
    QTest::newRow("rotation") << "rotation"
                              << "270"
                              << "270";
    QTest::newRow("fit") << "fit"
                         << "line"
                         << "line";
    QTest::newRow("minsize") << "minsize"
                             << "4.5"
                             << "4.5";
}

void TestTextBlocks::fieldWords()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, written);
    TextBlock block;
    // std::nullopt means that the value was taken; a refusal returns a text with the reason.
    QCOMPARE(SetTextBlockField(block, field, value), std::nullopt);
    QCOMPARE(TextBlockField(block, field), written);
    // This holds only if the row's value differs from the field's default, so a new row must not
    // use a default value.
    QVERIFY(block != TextBlock());
}

void TestTextBlocks::refusedValuesLeaveTheBlock_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // The field's word is color, as in the rows above, so here the name is refused and not the
    // value.
    QTest::newRow("unknown field") << "colour"
                                   << "#000000";
    // 1e30 is a valid finite number, so only a check of its range can refuse it.
    QTest::newRow("absurd length") << "x"
                                   << "1e30";
    // A position may be negative, as the x of -2.5 above shows, but a width may not.
    QTest::newRow("negative width") << "width"
                                    << "-1";
    // The whole text has to be a number: 12mm is refused and not read as 12.
    QTest::newRow("not a number") << "height"
                                  << "12mm";
    QTest::newRow("nan") << "y"
                         << "nan";
    QTest::newRow("size 0") << "size"
                            << "0";
    QTest::newRow("size huge") << "size"
                               << "100000";
    // Other tests here set 90 and 270; 45 is refused and not rounded to a quarter turn.
    QTest::newRow("rotation 45") << "rotation"
                                 << "45";
    QTest::newRow("align word") << "align"
                                << "justify";
    QTest::newRow("short colour") << "color"
                                  << "#fff";
    QTest::newRow("named colour") << "color"
                                  << "red";
    QTest::newRow("switch 2") << "shrink"
                              << "2";
}

void TestTextBlocks::refusedValuesLeaveTheBlock()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    TextBlock block;
    const std::optional<QString> why = SetTextBlockField(block, field, value);
    QVERIFY(why.has_value());
    QVERIFY(!why->isEmpty());
    // A refusal must come without side effects, so the block still equals a freshly made one.
    QCOMPARE(block, TextBlock());
}

void TestTextBlocks::profileRoundTrip()
{
    // Nothing has been saved yet, and a profile without blocks must load as an empty list.
    QVERIFY(LoadTextBlocks().empty());
    TextBlock name;
    name.rect = {2, 19.0 / 3, 40, 8}; // needs all 17 digits to come back
    name.text = QStringLiteral("${品名}");
    name.family = QStringLiteral("Noto Sans CJK SC");
    name.pointSize = 12;
    // This block sets many fields that the first leaves alone, so a value carried over from one
    // block to the other would fail a compare below.
    TextBlock price;
    price.rect = {20, 10, 25, 12};
    price.text = QStringLiteral("¥${单价:%.2f}");
    price.pointSize = 28;
    price.bold = true;
    price.color = 0x0000C0;
    price.hAlign = BlockHAlign::Right;
    price.vAlign = BlockVAlign::Bottom;
    price.rotation = 90;
    price.fit = BlockFit::OneLine;
    price.shrink = true;
    price.minPointSize = 8;
    SaveTextBlocks({name, price});
    QVERIFY(m_profile->Store().Flush());

    CProfileStore reread(m_profile->FilePath());
    CSettingsAccessor::Bind(&reread);
    const std::vector<TextBlock> loaded = LoadTextBlocks();
    // Bound back before the compares, because a failed QCOMPARE returns at once and reread is
    // destroyed on return.
    CSettingsAccessor::Bind(&m_profile->Store());
    // Checked first, so that a short list ends the test here and loaded[1] is not read past the
    // end.
    QCOMPARE(loaded.size(), size_t(2));
    QCOMPARE(loaded[0], name);
    QCOMPARE(loaded[1], price);

    // Saving an empty list must also remove the keys of the two earlier blocks. The section's keys
    // are checked directly, since an empty result from LoadTextBlocks would not reveal leftovers.
    SaveTextBlocks({});
    QVERIFY(LoadTextBlocks().empty());
    QVERIFY(m_profile->Store().Keys(TextBlockKeys::kSection).isEmpty());
}

void TestTextBlocks::badStoredValuesKeepDefaults()
{
    CProfileStore& store = m_profile->Store();
    const QString& section = TextBlockKeys::kSection;
    // A count one past the limit empties the whole list; it is not cut down to the limit.
    store.WriteProfileInt(section, TextBlockKeys::kCount, kMaxTextBlocks + 1);
    QVERIFY(LoadTextBlocks().empty());

    store.WriteProfileInt(section, TextBlockKeys::kCount, 1);
    // Block numbers in the keys start at 1, so this key belongs to loaded[0]. The size of 0 and
    // the width of 1e300 each fall back to their default on their own, and the text stored beside
    // them still loads.
    store.WriteProfileString(section, TextBlockKeys::FieldKey(1, QStringLiteral("size")), QStringLiteral("0"));
    store.WriteProfileString(section, TextBlockKeys::FieldKey(1, QStringLiteral("width")), QStringLiteral("1e300"));
    store.WriteProfileString(section, TextBlockKeys::FieldKey(1, QStringLiteral("text")), QStringLiteral("特价"));
    const std::vector<TextBlock> loaded = LoadTextBlocks();
    QCOMPARE(loaded.size(), size_t(1));
    QCOMPARE(loaded[0].pointSize, TextBlock().pointSize);
    QCOMPARE(loaded[0].rect.width, 0.0);
    QCOMPARE(loaded[0].text, QStringLiteral("特价"));
}

QTEST_GUILESS_MAIN(TestTextBlocks)
#include "tst_textblocks.moc"
