/*
 * Tests the settings dialog through three places where a value lives: the boxes, the dialog's
 * members and the stored profile. UpdateData(true) takes the boxes into the members, Apply and OK
 * write the members to the profile, and a newly made dialog fills its boxes from there. Message,
 * font, colour and file dialogs are replaced by functions that record the question and return a
 * prepared answer, so nothing waits for a user. These functions and the profile are set up before
 * each test and taken down after it.
 */
#include "dialogs/ColorShow.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/UserDialogs.h"
#include "settings/LayoutSettings.h"
#include "settings/SettingsAccessor.h"

#include "TempProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Stands for the document view: counts its paints.
class CCountingView : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Counts the paint events of the widget it filters.
class CPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget. Returning true would swallow the paint
    // that the test is waiting for.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

using namespace SettingControl;

// The run ends if no line edit has this id, so callers can chain calls on the result.
QLineEdit* Box(const CSettingDlg& dlg, int id)
{
    auto* box = dlg.findChild<QLineEdit*>(ControlId::Name(id));
    if (!box)
        qFatal("no edit box %d", id);
    return box;
}

// click() runs the connected code before it returns, so tests can check members, profile and
// result on the next line. On a disabled button it does nothing.
void Click(const CSettingDlg& dlg, int id)
{
    auto* button = dlg.findChild<QPushButton*>(ControlId::Name(id));
    if (!button)
        qFatal("no button %d", id);
    button->click();
}

// The member behind a few of the number boxes: floats and doubles.
double Member(const CSettingDlg& dlg, int id)
{
    switch (id) {
    case kPageWidth:
        // Widening a float changes nothing in its value, so a box typed as 0.1 gives double(0.1f)
        // here and not 0.1.
        return dlg.m_pageCx;
    case kLabelWidth:
        return dlg.m_idCx;
    case kImageX:
        return dlg.ImageRect.x;
    case kImageY:
        return dlg.ImageRect.y;
    }
    qFatal("no member for box %d", id);
}

// Covers the two boxes that showsSignificantDigits uses, one kept as float and one as double. A
// new row there with another box needs a case here, or the run ends in qFatal.
double Stored(int id)
{
    const LayoutSettings stored = LoadLayoutSettings();
    switch (id) {
    case kPageWidth:
        return stored.m_pageCx;
    case kImageY:
        return stored.m_imageRect.y;
    }
    qFatal("no stored value for box %d", id);
}

} // namespace

class TestSettingDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithDefaults();
    void takesLeadingNumber_data();
    void takesLeadingNumber();
    void refusesNonNumber_data();
    void refusesNonNumber();
    void showsSignificantDigits_data();
    void showsSignificantDigits();
    void pointWhateverLocale();
    void applyThenDismiss_data();
    void applyThenDismiss();
    void saveRepaintsActiveView_data();
    void saveRepaintsActiveView();
    void saveWithoutView_data();
    void saveWithoutView();
    void failedSaveIsReported();
    void browse_data();
    void browse();
    void fontName_data();
    void fontName();
    void fontChoice();
    void colourChoice();
    void rollMedia_data();
    void rollMedia();
    void rollProfileOpensAsRoll();
    void geometry_data();
    void geometry();
    void tabOrder();

private:
    // One call of the replaced message function. The parent is kept to check that the message
    // belongs to the dialog that caused it.
    struct Warning
    {
        QWidget* parent;
        QString caption;
        QString text;
    };

    // Tells whether anything was saved at all, which LoadLayoutSettings can't, since it gives
    // defaults for an empty profile.
    [[nodiscard]] bool ProfileHasLayout() const;

    std::unique_ptr<CTempProfile> m_profile;
    QList<Warning> m_warnings;
    // Without a value it stands for a cancelled font dialog. The colour answer below works the
    // same way.
    std::optional<QFont> m_fontAnswer;
    QList<QFont> m_fontAsked;
    std::optional<QColor> m_colorAnswer;
    QList<QColor> m_colorAsked;
    QString m_fileAnswer;
    QStringList m_fileAsked;
    QString m_fileCaption;
    QString m_fileFilter;
};

// refusesNonNumber expects this name as the caption of the message.
void TestSettingDlg::initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Etikor")); }

// A real dialog opened by a click would block the test, so all four functions are replaced before
// any dialog is made. The answers are reset to cancelled; a test that wants a choice sets one.
void TestSettingDlg::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_warnings.clear();
    m_fontAnswer.reset();
    m_fontAsked.clear();
    m_colorAnswer.reset();
    m_colorAsked.clear();
    m_fileAnswer.clear();
    m_fileAsked.clear();

    UserDialogs::s_showMessage = [this](QWidget* parent, QMessageBox::Icon, const QString& caption,
                                        const QString& text) {
        m_warnings.append({parent, caption, text});
    };
    // The answer is read when the function is called and not when it is installed, so a test can
    // cancel once, then set an answer and click again.
    UserDialogs::s_chooseFont = [this](QWidget*, const QFont& initial) {
        m_fontAsked.append(initial);
        return m_fontAnswer;
    };
    UserDialogs::s_chooseColor = [this](QWidget*, const QColor& initial) {
        m_colorAsked.append(initial);
        return m_colorAnswer;
    };
    UserDialogs::s_chooseOpenFile = [this](QWidget*, const QString& caption, const QString& file,
                                           const QStringList& filters) {
        m_fileAsked.append(file);
        m_fileCaption = caption;
        // ";;" is the mark Qt puts between file filters, so the list can be compared as one
        // string.
        m_fileFilter = filters.join(QStringLiteral(";;"));
        return m_fileAnswer;
    };
}

void TestSettingDlg::cleanup()
{
    // The functions are static and hold a pointer to this object, so they must not stay installed
    // after it is gone.
    UserDialogs::UseStandardDialogs();
    m_profile.reset();
}

bool TestSettingDlg::ProfileHasLayout() const
{
    // Opens the file itself. A value that is only in effect for this run, as in
    // failedSaveIsReported, would not be found here.
    const QSettings file(m_profile->FilePath(), QSettings::IniFormat);
    return file.childGroups().contains(CSettingsAccessor::kSection);
}

void TestSettingDlg::opensWithDefaults()
{
    CSettingDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("设置"));

    // What an empty profile shows. Whole numbers appear without a decimal point, and the title and
    // font name have texts of their own.
    const QList<std::pair<int, QString>> expected = {
        {kPageWidth, "157"},
        {kPageHeight, "215"},
        {kOffsetX, "0"},
        {kOffsetY, "0"},
        {kLabelWidth, "77"},
        {kLabelHeight, "25"},
        {kLabelGapX, "2"},
        {kLabelGapY, "1"},
        {kImagePath, ""},
        {kTitle, QStringLiteral("k71 张")},
        {kFontName, QStringLiteral("默认字体")},
    };
    for (const auto& [id, text] : expected)
        QCOMPARE(Box(dlg, id)->text(), text);
    for (int id : {kImageX, kImageY, kImageWidth, kImageHeight, kTitleX, kTitleY, kTitleWidth, kTitleHeight, kContextX,
                   kContextY, kContextWidth, kContextHeight})
        QCOMPARE(Box(dlg, id)->text(), QStringLiteral("0"));

    // grab() paints the widget into a picture even while it is hidden, so the colour can be
    // checked without showing the dialog.
    const QImage swatch = dlg.m_colorShow->grab().toImage();
    QCOMPARE(swatch.pixelColor(swatch.rect().center()), QColor(Qt::black));

    // A profile from before rolls opens as a sheet, unturned.
    QCOMPARE(dlg.findChild<QComboBox*>(ControlId::Name(kMedia))->currentIndex(), 0);
    // Turning applies to rolls only, so on a sheet its box is greyed while the page height can be
    // typed.
    QVERIFY(!dlg.findChild<QComboBox*>(ControlId::Name(kFeedRotation))->isEnabled());
    QVERIFY(Box(dlg, kPageHeight)->isEnabled());
}

// A box takes the longest number at the start of its text, after white space and a sign, and
// ignores the rest. The column holds the value found in the member, so for float boxes it is the
// rounded one.
void TestSettingDlg::takesLeadingNumber_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("letters after") << kPageWidth << "12abc" << 12.0;
    QTest::newRow("white space and sign") << kPageWidth << " \t-3.5" << -3.5;
    QTest::newRow("plus sign") << kPageWidth << "+7" << 7.0;
    QTest::newRow("exponent") << kPageWidth << "1e2mm" << 100.0;
    // An exponent without digits doesn't belong to the number, so only 2.5 is taken.
    QTest::newRow("unfinished exponent") << kPageWidth << "2.5e+" << 2.5;
    QTest::newRow("point first") << kPageWidth << ".5" << 0.5;
    QTest::newRow("comma ends it") << kPageWidth << "1,5" << 1.0;
    // The digits 1 and A give 16 + 10 = 26. In the next row no hexadecimal digit follows the x, so
    // the number ends after the 0.
    QTest::newRow("hexadecimal") << kPageWidth << "0x1A" << 26.0;
    QTest::newRow("0x without digit") << kPageWidth << "0xg" << 0.0;
    QTest::newRow("narrowed to float") << kPageWidth << "0.1" << double(0.1f);
    // The largest float is about 3.4e38, so 1e39 becomes infinity and is not refused. The same
    // text would fit a double.
    QTest::newRow("float overflows") << kLabelWidth << "1e39" << inf;
    QTest::newRow("double keeps 0.1") << kImageX << "0.1" << 0.1;
    // A double ends near 1.8e308 and the sign is kept. In the other direction, 1e-400 is smaller
    // than the smallest double and becomes 0.
    QTest::newRow("double overflows") << kImageX << "-1e400" << -inf;
    QTest::newRow("double underflows") << kImageX << "1e-400" << 0.0;
    // Parsing at a higher precision first must not change the outcome when the exponent is beyond
    // that type as well.
    QTest::newRow("past long double") << kImageY << "1e99999" << inf;
    QTest::newRow("far past long double") << kImageY << "1e-99999" << 0.0;
}

void TestSettingDlg::takesLeadingNumber()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(double, expected);

    CSettingDlg dlg;
    Box(dlg, box)->setText(text);
    // Copies the boxes to the members without storing. It returns true because each row starts
    // with something that can be read as a number.
    QVERIFY(dlg.UpdateData(true));
    QVERIFY(m_warnings.isEmpty());
    // Compared exactly, not roughly: infinities are equal to themselves, and a float that wasn't
    // narrowed would be found out. 17 digits on failure tell any two doubles apart.
    const double taken = Member(dlg, box);
    QVERIFY2(taken == expected, qPrintable(QString::number(taken, 'g', 17)));
}

// Each text has no number at its start. The rows vary the button because Apply, OK and Browse all
// read the boxes first and must all stop there. Words like inf and nan are refused although
// overflow may give infinity.
void TestSettingDlg::refusesNonNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button");

    QTest::newRow("letters, apply") << "abc" << kApply;
    QTest::newRow("empty, OK") << "" << ControlId::kOk;
    QTest::newRow("white space, browse") << "   " << kBrowse;
    QTest::newRow("sign alone, apply") << "-" << kApply;
    QTest::newRow("two signs, OK") << "+-1" << ControlId::kOk;
    QTest::newRow("point alone, apply") << "." << kApply;
    QTest::newRow("inf, apply") << "inf" << kApply;
    QTest::newRow("nan, OK") << "nan" << ControlId::kOk;
}

void TestSettingDlg::refusesNonNumber()
{
    QFETCH(QString, text);
    QFETCH(int, button);

    CSettingDlg dlg;
    // Keyboard focus exists only in an active window, and the refused box must receive it.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    // The label width comes before the label height in the exchange, the page width after it.
    Box(dlg, kLabelWidth)->setText("55");
    Box(dlg, kLabelHeight)->setText(text);
    Box(dlg, kPageWidth)->setText("66");
    Click(dlg, button);

    // One bad box gives one message. The exchange must not go on and complain again.
    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(m_warnings[0].text, QStringLiteral("请输入一个数字。"));
    QCOMPARE(m_warnings[0].caption, QStringLiteral("Etikor"));
    QCOMPARE(m_warnings[0].parent, &dlg);

    QLineEdit* refused = Box(dlg, kLabelHeight);
    QCOMPARE(QApplication::focusWidget(), refused);
    // selectionStart() is -1 when nothing is selected, which is the case for an empty text.
    // Otherwise the selection starts at 0 and covers the text, ready to be typed over.
    QCOMPARE(refused->selectionStart(), text.isEmpty() ? -1 : 0);
    QCOMPARE(refused->selectedText(), text);

    // The exchange stops at the refused box. The label width before it has already been taken as
    // 55, while the page width keeps its loaded 157 although 66 was typed.
    QCOMPARE(dlg.m_idCx, 55.0f);
    QCOMPARE(dlg.m_pageCx, 157.0f);
    QVERIFY(dlg.isVisible());
    // Rejected is also the result of a dialog not yet finished. Together with isVisible() it shows
    // that OK neither accepted nor closed the dialog.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(m_fileAsked.isEmpty());
    QVERIFY(!ProfileHasLayout());
}

// Floats are shown with six significant digits and doubles with fifteen, trailing zeros dropped,
// and with an exponent when the number is too large or too small for that.
void TestSettingDlg::showsSignificantDigits_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("float, six digits") << kPageWidth << "25.123456"
                                       << "25.1235";
    QTest::newRow("float nearest 0.1") << kPageWidth << "0.1"
                                       << "0.1";
    // Seven digits before the point don't fit into six, so 1234567 appears as 1.23457e+06.
    QTest::newRow("float, exponent form") << kPageWidth << "1234567"
                                          << "1.23457e+06";
    QTest::newRow("float, whole") << kPageWidth << "157.000"
                                  << "157";
    QTest::newRow("double, fifteen digits") << kImageY << "0.33333333333333333"
                                            << "0.333333333333333";
    QTest::newRow("double 0.1") << kImageY << "0.1"
                                << "0.1";
    // Nine digits stand before the point, which leaves six after it: .123456789 is rounded to
    // .123457.
    QTest::newRow("double, large") << kImageY << "123456789.123456789"
                                   << "123456789.123457";
    QTest::newRow("double, tiny") << kImageY << "1.5e-7"
                                  << "1.5e-07";
}

void TestSettingDlg::showsSignificantDigits()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    {
        // Closed before the next dialog opens, so the text read back below comes from the profile
        // and not from this box.
        CSettingDlg dlg;
        Box(dlg, box)->setText(typed);
        Click(dlg, kApply);
    }
    // Floats are stored as the float nearest to what was typed.
    const double exact = typed.toDouble();
    // Only the display is shortened. 25.123456 is stored as its nearest float, not as 25.1235.
    QCOMPARE(Stored(box), box == kPageWidth ? double(float(exact)) : exact);

    CSettingDlg reopened;
    // Shortening happens on the way from the stored value to the box.
    QCOMPARE(Box(reopened, box)->text(), shown);
}

// Numbers in the boxes use a point even when both Qt and the C library are set to a locale with a
// decimal comma.
void TestSettingDlg::pointWhateverLocale()
{
    const QLocale previous;
    // With nullptr the function only asks for the current setting. The answer is copied, since a
    // later call may overwrite the buffer it points to.
    const QByteArray previousC = std::setlocale(LC_NUMERIC, nullptr);
    // Both settings hold for the whole process. The guard puts them back even if a check fails and
    // returns early; otherwise the tests after this one would run in German.
    const auto restore = qScopeGuard([&] {
        QLocale::setDefault(previous);
        std::setlocale(LC_NUMERIC, previousC.constData());
    });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale gives null when the locale isn't installed. The test still runs then, with Qt's
    // half of the change only.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        qInfo("de_DE.UTF-8 is not installed: only Qt's default locale is German");

    LayoutSettings record;
    record.m_pageCx = 25.5f;
    record.m_imageRect.x = 2.25;
    SaveLayoutSettings(record);

    CSettingDlg dlg;
    QCOMPARE(Box(dlg, kPageWidth)->text(), QStringLiteral("25.5"));
    QCOMPARE(Box(dlg, kImageX)->text(), QStringLiteral("2.25"));

    Box(dlg, kPageWidth)->setText("7.75");
    // The comma ends the number, so this gives 1. Read the German way it would give 1.5.
    Box(dlg, kImageX)->setText("1,5");
    QVERIFY(dlg.UpdateData(true));
    QCOMPARE(dlg.m_pageCx, 7.75f);
    QCOMPARE(dlg.ImageRect.x, 1.0);
}

void TestSettingDlg::applyThenDismiss_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
}

// Apply stores and leaves the dialog open. What is typed after that is dropped by each of the
// three ways to leave, and what Apply stored remains.
void TestSettingDlg::applyThenDismiss()
{
    QFETCH(QString, how);

    CSettingDlg dlg;
    QSignalSpy saved(&dlg, &CSettingDlg::SettingsSaved);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    Box(dlg, kPageWidth)->setText("123");
    Box(dlg, kTitle)->setText(QStringLiteral("新标题"));
    Click(dlg, kApply);
    QVERIFY(dlg.isVisible());
    QCOMPARE(saved.size(), 1);
    QVERIFY(ProfileHasLayout());
    QCOMPARE(LoadLayoutSettings().m_pageCx, 123.0f);

    // Differs from the applied 123, so a save on closing would be seen in the profile.
    Box(dlg, kPageWidth)->setText("99");
    Box(dlg, kTitle)->setText(QStringLiteral("丢弃"));
    if (how == u"cancel")
        Click(dlg, ControlId::kCancel);
    else if (how == u"escape")
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else
        dlg.close();

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // Still the one signal from Apply: leaving the dialog must not announce a save.
    QCOMPARE(saved.size(), 1);
    const LayoutSettings stored = LoadLayoutSettings();
    QCOMPARE(stored.m_pageCx, 123.0f);
    QCOMPARE(stored.m_strIDTitle, QStringLiteral("新标题"));
}

void TestSettingDlg::saveRepaintsActiveView_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    // Apply doesn't finish the dialog, so its result stays at the initial value, which equals
    // Rejected.
    QTest::newRow("apply") << kApply << int(QDialog::Rejected);
    QTest::newRow("OK") << ControlId::kOk << int(QDialog::Accepted);
}

void TestSettingDlg::saveRepaintsActiveView()
{
    QFETCH(int, button);
    QFETCH(int, result);

    CCountingView view;
    view.resize(100, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits for the first paint, so that it can't arrive later and be taken for the repaint after
    // saving.
    QTRY_VERIFY(view.paints > 0);

    // The dialog stays hidden so that nothing else gives the view a paint.
    CSettingDlg dlg([&view] { return &view; });
    QCoreApplication::processEvents();
    // Events already queued are handled first, then the count is cleared and checked to stay at 0.
    // Only after that does a new paint prove anything.
    view.paints = 0;
    QCoreApplication::processEvents();
    QCOMPARE(view.paints, 0);

    Box(dlg, kPageHeight)->setText("200");
    Click(dlg, button);
    QCOMPARE(dlg.result(), result);
    QCOMPARE(LoadLayoutSettings().m_pageCy, 200.0f);
    // The repaint may be queued and not done at once, so the check runs the event loop until it
    // comes or the time is up.
    QTRY_VERIFY(view.paints > 0);
}

void TestSettingDlg::saveWithoutView_data()
{
    QTest::addColumn<bool>("hasFunction");
    QTest::newRow("no function") << false;
    QTest::newRow("no view open") << true;
}

void TestSettingDlg::saveWithoutView()
{
    QFETCH(bool, hasFunction);

    // Left empty in the first row, where calling it would throw. In the second row it can be
    // called but gives null. Saving must work in both cases.
    std::function<QWidget*()> activeView;
    if (hasFunction)
        activeView = [] { return nullptr; };
    CSettingDlg dlg(activeView);
    QSignalSpy saved(&dlg, &CSettingDlg::SettingsSaved);

    Box(dlg, kPageWidth)->setText("42");
    Click(dlg, kApply);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(LoadLayoutSettings().m_pageCx, 42.0f);

    Click(dlg, ControlId::kOk);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Each save sends its signal: the first came from Apply, the second from OK, though nothing
    // was typed between them.
    QCOMPARE(saved.size(), 2);
}

void TestSettingDlg::failedSaveIsReported()
{
    // From here on the profile file can't be written.
    QVERIFY(!m_profile->BlockProfileFolder().isEmpty());

    CSettingDlg dlg;
    QSignalSpy saved(&dlg, &CSettingDlg::SettingsSaved);
    Box(dlg, kPageWidth)->setText("42");
    Click(dlg, ControlId::kOk);
    // A failed write doesn't hold the user in the dialog. It is accepted and the signal is sent as
    // after a good save.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(LoadLayoutSettings().m_pageCx, 42.0f); // in effect for this run
    QCOMPARE(m_warnings.size(), 1);
    // The message has to name the file and say that the values won't be there at the next start.
    QVERIFY(m_warnings[0].text.contains(m_profile->FilePath()));
    QVERIFY(m_warnings[0].text.contains(QStringLiteral("下次启动时不会保留")));
}

void TestSettingDlg::browse_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("imageBox");
    QTest::addColumn<QString>("pageBox");

    // Browse reads the boxes into the members first. On cancel the boxes are left as typed, so
    // 12abc stays. After a choice they are filled again from the members, which turns 12abc into
    // 12.
    QTest::newRow("cancelled") << ""
                               << "typed.png"
                               << "12abc";
    QTest::newRow("file chosen") << "/srv/images/logo.png"
                                 << "/srv/images/logo.png"
                                 << "12";
}

void TestSettingDlg::browse()
{
    QFETCH(QString, chosen);
    QFETCH(QString, imageBox);
    QFETCH(QString, pageBox);

    CSettingDlg dlg;
    Box(dlg, kImagePath)->setText("typed.png");
    Box(dlg, kPageWidth)->setText("12abc");
    Box(dlg, kTitle)->setText(QStringLiteral("输入的标题"));
    // Set before the click, because the replaced file function reads it during the click.
    m_fileAnswer = chosen;
    Click(dlg, kBrowse);

    // The dialog starts from the path as typed, not as loaded.
    QCOMPARE(m_fileAsked, QStringList{"typed.png"});
    QVERIFY(m_fileCaption.isEmpty() || m_fileCaption == QStringLiteral("打开"));
    QCOMPARE(m_fileFilter, QStringLiteral("Image files(*.jpg *.png *.bmp *.jpeg);;All files(*)"));

    QCOMPARE(Box(dlg, kImagePath)->text(), imageBox);
    QCOMPARE(Box(dlg, kPageWidth)->text(), pageBox);
    // The typed title must survive the refill, which it does only because the boxes were read
    // before.
    QCOMPARE(Box(dlg, kTitle)->text(), QStringLiteral("输入的标题"));
    // Holds for the cancelled row too: the typed path has reached the member even though no file
    // was chosen.
    QCOMPARE(dlg.m_strIDImg, imageBox);
    QVERIFY(!ProfileHasLayout());
}

// A negative height in a LOGFONT is the character height in pixels, and it is shown without its
// sign. A height of 0 means the default size and adds nothing to the name.
void TestSettingDlg::fontName_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing stored") << "" << 0 << QStringLiteral("默认字体");
    QTest::newRow("face, default size") << "SimSun" << 0 << "SimSun";
    QTest::newRow("face and height") << "WenQuanYi Micro Hei" << -16 << QStringLiteral("WenQuanYi Micro Hei, 16 像素");
    QTest::newRow("height only") << "" << -20 << QStringLiteral("默认字体, 20 像素");
}

void TestSettingDlg::fontName()
{
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(QString, shown);

    LayoutSettings record;
    record.m_logfont.SetFaceName(face);
    record.m_logfont.lfHeight = height;
    SaveLayoutSettings(record);

    CSettingDlg dlg;
    // The member must be the very box found by id, so that a new font name appears where the user
    // looks.
    QCOMPARE(dlg.m_fontNameEdit, Box(dlg, kFontName));
    QVERIFY(dlg.m_fontNameEdit->isReadOnly());
    QCOMPARE(dlg.m_fontNameEdit->text(), shown);
}

void TestSettingDlg::fontChoice()
{
    LayoutSettings record;
    record.m_logfont.SetFaceName("SimSun");
    record.m_logfont.lfHeight = -20;
    SaveLayoutSettings(record);

    CSettingDlg dlg;
    // A copy taken before the click, to compare the whole record after the cancel and not just its
    // height.
    const LOGFONTW loaded = dlg.m_logfont;

    Click(dlg, kFontButton); // cancelled
    QCOMPARE(m_fontAsked.size(), 1);
    // The stored -20 reaches the font dialog as a pixel size of 20; on the way back, 16 pixels
    // become -16.
    QCOMPARE(m_fontAsked[0].pixelSize(), 20);
    QCOMPARE(m_fontAsked[0].family(), QStringLiteral("SimSun"));
    QVERIFY(dlg.m_logfont == loaded);
    QCOMPARE(dlg.m_fontNameEdit->text(), QStringLiteral("SimSun, 20 像素"));

    QFont chosen(QStringLiteral("WenQuanYi Micro Hei"));
    chosen.setPixelSize(16);
    m_fontAnswer = chosen;
    Click(dlg, kFontButton);
    QCOMPARE(dlg.m_logfont.lfHeight, -16);
    QCOMPARE(dlg.m_logfont.FaceName(), QStringLiteral("WenQuanYi Micro Hei"));
    QCOMPARE(dlg.m_fontNameEdit->text(), QStringLiteral("WenQuanYi Micro Hei, 16 像素"));

    // Only Apply writes it.
    QCOMPARE(ReadLogFont().lfHeight, -20);
    Click(dlg, kApply);
    QCOMPARE(ReadLogFont().lfHeight, -16);
    QCOMPARE(ReadLogFont().FaceName(), QStringLiteral("WenQuanYi Micro Hei"));
}

void TestSettingDlg::colourChoice()
{
    LayoutSettings record;
    record.m_fontColor = 0x0000FF; // red: COLORREF keeps it in the lowest byte
    SaveLayoutSettings(record);

    CSettingDlg dlg;
    // Paints a new picture at each call, so later calls show the colour of that moment.
    const auto swatch = [&dlg] { return dlg.m_colorShow->grab().toImage(); };
    QCOMPARE(swatch().pixelColor(swatch().rect().center()), QColor(255, 0, 0));

    Click(dlg, kColorButton); // cancelled
    // The dialog is offered the current colour as its start, converted from the stored order of
    // bytes.
    QCOMPARE(m_colorAsked, QList<QColor>{QColor(255, 0, 0)});
    QCOMPARE(dlg.m_fontColor, 0x0000FFu);

    // The shown swatch must repaint by itself, not only when grabbed.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    CPaintCounter swatchPaints;
    // The filter is installed once the window is up, and the count is cleared after pending
    // events, so paints from the opening don't count.
    dlg.m_colorShow->installEventFilter(&swatchPaints);
    QCoreApplication::processEvents();
    swatchPaints.paints = 0;

    const QColor green(10, 200, 30);
    m_colorAnswer = green;
    Click(dlg, kColorButton);
    // Red is in the lowest byte: 10 is 0A, 200 is C8 and 30 is 1E, which read from the top gives
    // 1EC80A.
    QCOMPARE(dlg.m_fontColor, 0x1EC80Au);
    // Checked before the next grab, since grabbing paints the widget too and would raise the count
    // by itself.
    QTRY_VERIFY(swatchPaints.paints > 0);

    const QImage image = swatch();
    const int middle = image.height() / 2;
    // Pixels one step in from two corners have the chosen colour, while the outermost columns have
    // another. So the fill reaches right up to a frame one pixel wide.
    QCOMPARE(image.pixelColor(1, 1), green);
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), green);
    QVERIFY(image.pixelColor(0, middle) != green);
    QVERIFY(image.pixelColor(image.width() - 1, middle) != green);
    QCOMPARE(dlg.m_colorShow->Color(), dlg.FontColor());
    QCOMPARE(dlg.m_colorShow->focusPolicy(), Qt::NoFocus);

    QCOMPARE(ReadFontColor(), 0x0000FFu);
    Click(dlg, kApply);
    QCOMPARE(ReadFontColor(), 0x1EC80Au);
}

// On a roll the paper's length is the label's, greyed and kept in step as
// it is typed; a continuous roll's gap is 0 and greyed; the rotation is
// for rolls only. What is stored follows.
void TestSettingDlg::rollMedia_data()
{
    QTest::addColumn<int>("media");
    QTest::addColumn<QString>("pageHeight"); // shown after top 2.5 and label height 30 are typed
    QTest::addColumn<float>("gapDown");      // stored, after 3 is typed where it can be
    QTest::addColumn<int>("rotation");       // stored, after 270° is chosen where it can be

    QTest::newRow("sheet") << int(MediaKind::Sheet) << "215" << 3.0f << 0;
    // The length is the top offset and the label height together: 2.5 + 30 = 32.5. The sheet row
    // keeps 215, as its length doesn't depend on the label.
    QTest::newRow("roll with gaps") << int(MediaKind::Roll) << "32.5" << 3.0f << 270;
    QTest::newRow("continuous roll") << int(MediaKind::Continuous) << "32.5" << 0.0f << 270;
}

void TestSettingDlg::rollMedia()
{
    QFETCH(int, media);
    QFETCH(QString, pageHeight);
    QFETCH(float, gapDown);
    QFETCH(int, rotation);
    CSettingDlg dlg;
    auto* mediaBox = dlg.findChild<QComboBox*>(ControlId::Name(kMedia));
    auto* rotationBox = dlg.findChild<QComboBox*>(ControlId::Name(kFeedRotation));
    QVERIFY(mediaBox && rotationBox);
    QCOMPARE(mediaBox->count(), 3);
    // The entries of the box are in the order of MediaKind, so the enum value is also the index.
    mediaBox->setCurrentIndex(media);
    const bool roll = media != int(MediaKind::Sheet);
    QCOMPARE(rotationBox->isEnabled(), roll);
    QCOMPARE(Box(dlg, kPageHeight)->isEnabled(), !roll);
    QCOMPARE(Box(dlg, kLabelGapY)->isEnabled(), media != int(MediaKind::Continuous));
    // Typed as keys and not with setText, because QLineEdit sends textEdited only for what a user
    // enters. The 0 already in the box does no harm: 02.5 is read as 2.5.
    QTest::keyClicks(Box(dlg, kOffsetY), QStringLiteral("2.5"), Qt::NoModifier);
    // Here the old text has to go, or 30 would be added to the 25 and make 2530.
    Box(dlg, kLabelHeight)->clear();
    QTest::keyClicks(Box(dlg, kLabelHeight), QStringLiteral("30"));
    QCOMPARE(Box(dlg, kPageHeight)->text(), pageHeight);
    // setText would work on a greyed box as well. The test asks first, as a user couldn't type
    // there.
    if (Box(dlg, kLabelGapY)->isEnabled())
        Box(dlg, kLabelGapY)->setText(QStringLiteral("3"));
    if (rotationBox->isEnabled())
        rotationBox->setCurrentIndex(3);
    Click(dlg, kApply);

    const LayoutSettings stored = LoadLayoutSettings();
    QCOMPARE(int(stored.m_media), media);
    QCOMPARE(stored.m_feedRotation, rotation);
    QCOMPARE(stored.m_idOffCy, gapDown);
    // The stored length must equal the sum of the stored parts, not merely look right in the box.
    // Values like 2.5 and 30 are exact as floats, so == holds.
    if (roll)
        QCOMPARE(stored.m_pageCy, stored.m_nOffy + stored.m_idCy);
    // Back to a sheet: its own paper length again, unturned.
    mediaBox->setCurrentIndex(int(MediaKind::Sheet));
    QVERIFY(Box(dlg, kPageHeight)->isEnabled());
    // The turn chosen for the roll doesn't stay behind in the greyed box.
    QCOMPARE(rotationBox->currentIndex(), 0);
}

void TestSettingDlg::rollProfileOpensAsRoll()
{
    // Starts from the defaults and changes two fields, so the gap is still 1 in this record. The
    // dialog nevertheless has to show 0, as a continuous roll has no gap.
    LayoutSettings roll = LoadLayoutSettings();
    roll.m_media = MediaKind::Continuous;
    roll.m_feedRotation = 90;
    QVERIFY(SaveLayoutSettings(roll));
    CSettingDlg dlg;
    QCOMPARE(dlg.findChild<QComboBox*>(ControlId::Name(kMedia))->currentIndex(), int(MediaKind::Continuous));
    // 90° is the first quarter turn and so index 1.
    QCOMPARE(dlg.findChild<QComboBox*>(ControlId::Name(kFeedRotation))->currentIndex(), 1);
    QVERIFY(!Box(dlg, kLabelGapY)->isEnabled());
    QCOMPARE(Box(dlg, kLabelGapY)->text(), QStringLiteral("0"));
}

// Positions are in dialog units, which depend on the font, so one table of numbers holds for any
// screen.
void TestSettingDlg::geometry_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("units");

    QTest::newRow("page width") << kPageWidth << QRect(83, 18, 40, 14);
    QTest::newRow("font name") << kFontName << QRect(70, 56, 109, 14);
    QTest::newRow("swatch") << kColorSwatch << QRect(255, 53, 20, 20);
    QTest::newRow("image path") << kImagePath << QRect(24, 164, 223, 14);
    QTest::newRow("context height") << kContextHeight << QRect(205, 284, 40, 14);
    QTest::newRow("apply") << kApply << QRect(148, 322, 50, 14);
    QTest::newRow("cancel") << ControlId::kCancel << QRect(213, 322, 50, 14);
    QTest::newRow("media") << kMedia << QRect(356, 20, 72, 14);
    QTest::newRow("feed rotation") << kFeedRotation << QRect(356, 51, 72, 14);
}

void TestSettingDlg::geometry()
{
    QFETCH(int, id);
    QFETCH(QRect, units);

    // Must use the same font size as the dialog, or the units convert to other pixels.
    const CDialogUnits du(CDialogUnits::DialogFont(8));
    CSettingDlg dlg;
    QCOMPARE(dlg.size(), du.Size(441, 343));
    // Equal limits mean that the dialog can't be resized, so the fixed positions stay right.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    auto* control = dlg.findChild<QWidget*>(ControlId::Name(id));
    QVERIFY(control);
    // Geometry is relative to the parent. Only for a direct child can it be compared with
    // positions in the dialog.
    QCOMPARE(control->parentWidget(), &dlg);
    QCOMPARE(control->geometry(), du.Rect(units.x(), units.y(), units.width(), units.height()));
}

void TestSettingDlg::tabOrder()
{
    CSettingDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The walk starts at OK, and the list ends with OK, so a full match proves that the tab order
    // is one closed ring.
    QCOMPARE(QApplication::focusWidget()->objectName(), ControlId::Name(ControlId::kOk));
    QVERIFY(dlg.findChild<QPushButton*>(ControlId::Name(ControlId::kOk))->isDefault());

    // The swatch takes no focus.
    const QList<int> order = {
        ControlId::kCancel,
        kOffsetX,
        kLabelWidth,
        kOffsetY,
        kLabelHeight,
        kLabelGapX,
        kLabelGapY,
        kChooseSheet,
        kFontButton,
        kFontName,
        kColorButton,
        kBrowse,
        kTitle,
        kImagePath,
        kPageWidth,
        kPageHeight,
        kMedia, // the feed rotation, greyed on a sheet, is passed over
        kImageX,
        kImageY,
        kImageWidth,
        kImageHeight,
        kTitleX,
        kTitleY,
        kTitleWidth,
        kTitleHeight,
        kContextX,
        kContextY,
        kContextWidth,
        kContextHeight,
        kApply,
        ControlId::kOk,
    };
    QStringList expected;
    for (int id : order)
        expected << ControlId::Name(id);

    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus at that moment, so one wrong step shifts
        // the names after it, and the first difference marks the place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

QTEST_MAIN(TestSettingDlg)
#include "tst_settingdlg.moc"
