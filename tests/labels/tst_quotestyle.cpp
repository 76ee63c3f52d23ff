/*
 * Checks which quote style is in force when a stored word, an override and the default compete.
 * Rows put a raw word into a temporary profile and read the result twice: Current lets the
 * override win, Stored ignores it. A second test goes through Store and reads the word back.
 * Profile and override are state shared by the tests, so both are reset around every row.
 */
#include "TempProfile.h"

#include "labels/QuoteStyle.h"

#include <QtTest>

#include <memory>
#include <optional>

class TestQuoteStyle : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CTempProfile> m_profile;

private Q_SLOTS:
    void init() { m_profile = std::make_unique<CTempProfile>(); }
    void cleanup()
    {
        // The override belongs to the class, not to the profile, so without this a row that sets
        // one would decide the next row too.
        CQuoteStyle::SetOverride(std::nullopt);
        m_profile.reset();
    }

    void current_data()
    {
        QTest::addColumn<QString>("stored"); // a null string: nothing stored
        QTest::addColumn<int>("override");   // -1: none
        QTest::addColumn<QuoteStyle>("current");
        QTest::addColumn<QuoteStyle>("storedStyle");

        const QuoteStyle label = QuoteStyle::Label;
        const QuoteStyle standard = QuoteStyle::Standard;
        QTest::newRow("nothing stored") << QString() << -1 << label << label;
        QTest::newRow("label") << QStringLiteral("label") << -1 << label << label;
        QTest::newRow("standard") << QStringLiteral("standard") << -1 << standard << standard;
        QTest::newRow("hand-edited case and blanks") << QStringLiteral(" Standard ") << -1 << standard << standard;
        QTest::newRow("unknown word") << QStringLiteral("excel") << -1 << label << label;
        QTest::newRow("empty") << QStringLiteral("") << -1 << label << label;
        QTest::newRow("override beats stored") << QStringLiteral("label") << int(standard) << standard << label;
        QTest::newRow("override to label") << QStringLiteral("standard") << int(label) << label << standard;
    }

    void current()
    {
        QFETCH(QString, stored);
        QFETCH(int, override);
        QFETCH(QuoteStyle, current);
        QFETCH(QuoteStyle, storedStyle);

        // Asks for null, not for empty: an empty value is a case of its own and has to reach the
        // store.
        if (!stored.isNull())
            m_profile->Store().WriteProfileString(CQuoteStyle::kSection, CQuoteStyle::kKey, stored);
        QVERIFY(m_profile->Store().Flush());
        if (override >= 0)
            CQuoteStyle::SetOverride(QuoteStyle(override));
        QCOMPARE(CQuoteStyle::Current(), current);
        QCOMPARE(CQuoteStyle::Stored(), storedStyle);
    }

    // What Store writes reads back, in this run and from the file.
    void storeReadsBack()
    {
        // Label is also the answer for an empty profile, so it comes second, where it has to
        // replace a stored Standard.
        for (QuoteStyle style : {QuoteStyle::Standard, QuoteStyle::Label}) {
            QVERIFY(CQuoteStyle::Store(style));
            QCOMPARE(CQuoteStyle::Current(), style);
            // A second store opened on the same path shows what reached the file.
            CProfileStore fresh(m_profile->FilePath());
            QCOMPARE(CQuoteStyle::Parse(fresh.GetProfileString(CQuoteStyle::kSection, CQuoteStyle::kKey)), style);
        }
    }
};

QTEST_GUILESS_MAIN(TestQuoteStyle)
#include "tst_quotestyle.moc"
