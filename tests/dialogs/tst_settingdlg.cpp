#include "dialogs/DialogUnits.h"
#include "dialogs/ColorShow.h"
#include "settings/LayoutSettings.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/UserDialogs.h"
#include "settings/SettingsAccessor.h"

#include "TempProfile.h"

#include <QApplication>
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
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QLineEdit* Box(const CSettingDlg& dlg, const QString& id)
{
    auto* box = dlg.findChild<QLineEdit*>(id);
    if (!box)
        qFatal("no edit box %s", qPrintable(id));
    return box;
}

void Click(const CSettingDlg& dlg, const QString& id)
{
    auto* button = dlg.findChild<QPushButton*>(id);
    if (!button)
        qFatal("no button %s", qPrintable(id));
    button->click();
}

// The member behind a few of the number boxes: floats and doubles.
double Member(const CSettingDlg& dlg, const QString& id)
{
    if (id == u"1013")
        return dlg.m_pageCx;
    if (id == u"1001")
        return dlg.m_idCx;
    if (id == u"1015")
        return dlg.ImageRect.x;
    if (id == u"1016")
        return dlg.ImageRect.y;
    qFatal("no member for box %s", qPrintable(id));
}

double Stored(const QString& id)
{
    const LayoutSettings stored = LoadLayoutSettings();
    if (id == u"1013")
        return stored.m_pageCx;
    if (id == u"1016")
        return stored.m_imageRect.y;
    qFatal("no stored value for box %s", qPrintable(id));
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
    void geometry_data();
    void geometry();
    void tabOrder();

private:
    struct Warning
    {
        QWidget* parent;
        QString caption;
        QString text;
    };

    [[nodiscard]] bool ProfileHasLayout() const;

    std::unique_ptr<CTempProfile> m_profile;
    QList<Warning> m_warnings;
    std::optional<QFont> m_fontAnswer;
    QList<QFont> m_fontAsked;
    std::optional<QColor> m_colorAnswer;
    QList<QColor> m_colorAsked;
    QString m_fileAnswer;
    QStringList m_fileAsked;
    QString m_fileCaption;
    QString m_fileFilter;
};

void TestSettingDlg::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Etikor"));
}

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
                                        const QString& text) { m_warnings.append({parent, caption, text}); };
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
        m_fileFilter = filters.join(QStringLiteral(";;"));
        return m_fileAnswer;
    };
}

void TestSettingDlg::cleanup()
{
    UserDialogs::UseStandardDialogs();
    m_profile.reset();
}

bool TestSettingDlg::ProfileHasLayout() const
{
    const QSettings file(m_profile->FilePath(), QSettings::IniFormat);
    return file.childGroups().contains(CSettingsAccessor::kSection);
}

void TestSettingDlg::opensWithDefaults()
{
    CSettingDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("设置"));

    const QList<std::pair<const char*, QString>> expected = {
        {"1013", "157"}, {"1014", "215"}, {"1000", "0"},  {"1002", "0"},
        {"1001", "77"},  {"1003", "25"},  {"1004", "2"},  {"1005", "1"},
        {"1012", ""},    {"1011", QStringLiteral("k71 张")}, {"1007", QStringLiteral("默认字体")},
    };
    for (const auto& [id, text] : expected)
        QCOMPARE(Box(dlg, id)->text(), text);
    for (int id : {1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1024, 1025, 1026, 1027})
        QCOMPARE(Box(dlg, QString::number(id))->text(), QStringLiteral("0"));

    const QImage swatch = dlg.m_colorShow->grab().toImage();
    QCOMPARE(swatch.pixelColor(swatch.rect().center()), QColor(Qt::black));
}

void TestSettingDlg::takesLeadingNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("letters after") << "1013" << "12abc" << 12.0;
    QTest::newRow("white space and sign") << "1013" << " \t-3.5" << -3.5;
    QTest::newRow("plus sign") << "1013" << "+7" << 7.0;
    QTest::newRow("exponent") << "1013" << "1e2mm" << 100.0;
    QTest::newRow("unfinished exponent") << "1013" << "2.5e+" << 2.5;
    QTest::newRow("point first") << "1013" << ".5" << 0.5;
    QTest::newRow("comma ends it") << "1013" << "1,5" << 1.0;
    QTest::newRow("hexadecimal") << "1013" << "0x1A" << 26.0;
    QTest::newRow("0x without digit") << "1013" << "0xg" << 0.0;
    QTest::newRow("narrowed to float") << "1013" << "0.1" << double(0.1f);
    QTest::newRow("float overflows") << "1001" << "1e39" << inf;
    QTest::newRow("double keeps 0.1") << "1015" << "0.1" << 0.1;
    QTest::newRow("double overflows") << "1015" << "-1e400" << -inf;
    QTest::newRow("double underflows") << "1015" << "1e-400" << 0.0;
    QTest::newRow("past long double") << "1016" << "1e99999" << inf;
    QTest::newRow("far past long double") << "1016" << "1e-99999" << 0.0;
}

void TestSettingDlg::takesLeadingNumber()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(double, expected);

    CSettingDlg dlg;
    Box(dlg, box)->setText(text);
    QVERIFY(dlg.UpdateData(true));
    QVERIFY(m_warnings.isEmpty());
    const double taken = Member(dlg, box);
    QVERIFY2(taken == expected, qPrintable(QString::number(taken, 'g', 17)));
}

void TestSettingDlg::refusesNonNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");

    QTest::newRow("letters, apply") << "abc" << "1023";
    QTest::newRow("empty, OK") << "" << "1";
    QTest::newRow("white space, browse") << "   " << "1010";
    QTest::newRow("sign alone, apply") << "-" << "1023";
    QTest::newRow("two signs, OK") << "+-1" << "1";
    QTest::newRow("point alone, apply") << "." << "1023";
    QTest::newRow("inf, apply") << "inf" << "1023";
    QTest::newRow("nan, OK") << "nan" << "1";
}

void TestSettingDlg::refusesNonNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, button);

    CSettingDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    // 1001 comes before 1003 in the exchange, 1013 after it.
    Box(dlg, "1001")->setText("55");
    Box(dlg, "1003")->setText(text);
    Box(dlg, "1013")->setText("66");
    Click(dlg, button);

    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(m_warnings[0].text, QStringLiteral("请输入一个数字。"));
    QCOMPARE(m_warnings[0].caption, QStringLiteral("Etikor"));
    QCOMPARE(m_warnings[0].parent, &dlg);

    QLineEdit* refused = Box(dlg, "1003");
    QCOMPARE(QApplication::focusWidget(), refused);
    QCOMPARE(refused->selectionStart(), text.isEmpty() ? -1 : 0);
    QCOMPARE(refused->selectedText(), text);

    QCOMPARE(dlg.m_idCx, 55.0f);
    QCOMPARE(dlg.m_pageCx, 157.0f);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(m_fileAsked.isEmpty());
    QVERIFY(!ProfileHasLayout());
}

void TestSettingDlg::showsSignificantDigits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("float, six digits") << "1013" << "25.123456" << "25.1235";
    QTest::newRow("float nearest 0.1") << "1013" << "0.1" << "0.1";
    QTest::newRow("float, exponent form") << "1013" << "1234567" << "1.23457e+06";
    QTest::newRow("float, whole") << "1013" << "157.000" << "157";
    QTest::newRow("double, fifteen digits") << "1016" << "0.33333333333333333" << "0.333333333333333";
    QTest::newRow("double 0.1") << "1016" << "0.1" << "0.1";
    QTest::newRow("double, large") << "1016" << "123456789.123456789" << "123456789.123457";
    QTest::newRow("double, tiny") << "1016" << "1.5e-7" << "1.5e-07";
}

void TestSettingDlg::showsSignificantDigits()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    {
        CSettingDlg dlg;
        Box(dlg, box)->setText(typed);
        Click(dlg, "1023");
    }
    // Floats are stored as the float nearest to what was typed.
    const double exact = typed.toDouble();
    QCOMPARE(Stored(box), box == u"1013" ? double(float(exact)) : exact);

    CSettingDlg reopened;
    QCOMPARE(Box(reopened, box)->text(), shown);
}

void TestSettingDlg::pointWhateverLocale()
{
    const QLocale previous;
    const QByteArray previousC = std::setlocale(LC_NUMERIC, nullptr);
    const auto restore = qScopeGuard([&] {
        QLocale::setDefault(previous);
        std::setlocale(LC_NUMERIC, previousC.constData());
    });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        qInfo("de_DE.UTF-8 is not installed: only Qt's default locale is German");

    LayoutSettings record;
    record.m_pageCx = 25.5f;
    record.m_imageRect.x = 2.25;
    SaveLayoutSettings(record);

    CSettingDlg dlg;
    QCOMPARE(Box(dlg, "1013")->text(), QStringLiteral("25.5"));
    QCOMPARE(Box(dlg, "1015")->text(), QStringLiteral("2.25"));

    Box(dlg, "1013")->setText("7.75");
    Box(dlg, "1015")->setText("1,5");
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

void TestSettingDlg::applyThenDismiss()
{
    QFETCH(QString, how);

    CSettingDlg dlg;
    QSignalSpy saved(&dlg, &CSettingDlg::SettingsSaved);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    Box(dlg, "1013")->setText("123");
    Box(dlg, "1011")->setText(QStringLiteral("新标题"));
    Click(dlg, "1023");
    QVERIFY(dlg.isVisible());
    QCOMPARE(saved.size(), 1);
    QVERIFY(ProfileHasLayout());
    QCOMPARE(LoadLayoutSettings().m_pageCx, 123.0f);

    Box(dlg, "1013")->setText("99");
    Box(dlg, "1011")->setText(QStringLiteral("丢弃"));
    if (how == u"cancel")
        Click(dlg, "2");
    else if (how == u"escape")
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else
        dlg.close();

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(saved.size(), 1);
    const LayoutSettings stored = LoadLayoutSettings();
    QCOMPARE(stored.m_pageCx, 123.0f);
    QCOMPARE(stored.m_strIDTitle, QStringLiteral("新标题"));
}

void TestSettingDlg::saveRepaintsActiveView_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("apply") << "1023" << int(QDialog::Rejected);
    QTest::newRow("OK") << "1" << int(QDialog::Accepted);
}

void TestSettingDlg::saveRepaintsActiveView()
{
    QFETCH(QString, button);
    QFETCH(int, result);

    CCountingView view;
    view.resize(100, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.paints > 0);

    // The dialog stays hidden so that nothing else gives the view a paint.
    CSettingDlg dlg([&view] { return &view; });
    QCoreApplication::processEvents();
    view.paints = 0;
    QCoreApplication::processEvents();
    QCOMPARE(view.paints, 0);

    Box(dlg, "1014")->setText("200");
    Click(dlg, button);
    QCOMPARE(dlg.result(), result);
    QCOMPARE(LoadLayoutSettings().m_pageCy, 200.0f);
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

    std::function<QWidget*()> activeView;
    if (hasFunction)
        activeView = [] { return nullptr; };
    CSettingDlg dlg(activeView);
    QSignalSpy saved(&dlg, &CSettingDlg::SettingsSaved);

    Box(dlg, "1013")->setText("42");
    Click(dlg, "1023");
    QCOMPARE(saved.size(), 1);
    QCOMPARE(LoadLayoutSettings().m_pageCx, 42.0f);

    Click(dlg, "1");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(saved.size(), 2);
}

void TestSettingDlg::failedSaveIsReported()
{
    QVERIFY(!m_profile->BlockProfileFolder().isEmpty());

    CSettingDlg dlg;
    QSignalSpy saved(&dlg, &CSettingDlg::SettingsSaved);
    Box(dlg, "1013")->setText("42");
    Click(dlg, "1");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(LoadLayoutSettings().m_pageCx, 42.0f); // in effect for this run
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY(m_warnings[0].text.contains(m_profile->FilePath()));
    QVERIFY(m_warnings[0].text.contains(QStringLiteral("下次启动时不会保留")));
}

void TestSettingDlg::browse_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("imageBox");
    QTest::addColumn<QString>("pageBox");

    QTest::newRow("cancelled") << "" << "typed.png" << "12abc";
    QTest::newRow("file chosen") << "/srv/images/logo.png" << "/srv/images/logo.png" << "12";
}

void TestSettingDlg::browse()
{
    QFETCH(QString, chosen);
    QFETCH(QString, imageBox);
    QFETCH(QString, pageBox);

    CSettingDlg dlg;
    Box(dlg, "1012")->setText("typed.png");
    Box(dlg, "1013")->setText("12abc");
    Box(dlg, "1011")->setText(QStringLiteral("输入的标题"));
    m_fileAnswer = chosen;
    Click(dlg, "1010");

    // The dialog starts from the path as typed, not as loaded.
    QCOMPARE(m_fileAsked, QStringList{"typed.png"});
    QVERIFY(m_fileCaption.isEmpty() || m_fileCaption == QStringLiteral("打开"));
    QCOMPARE(m_fileFilter, QStringLiteral("Image files(*.jpg *.png *.bmp *.jpeg);;All files(*)"));

    QCOMPARE(Box(dlg, "1012")->text(), imageBox);
    QCOMPARE(Box(dlg, "1013")->text(), pageBox);
    QCOMPARE(Box(dlg, "1011")->text(), QStringLiteral("输入的标题"));
    QCOMPARE(dlg.m_strIDImg, imageBox);
    QVERIFY(!ProfileHasLayout());
}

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
    QCOMPARE(dlg.m_fontNameEdit, Box(dlg, "1007"));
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
    const LOGFONTW loaded = dlg.m_logfont;

    Click(dlg, "1006"); // cancelled
    QCOMPARE(m_fontAsked.size(), 1);
    QCOMPARE(m_fontAsked[0].pixelSize(), 20);
    QCOMPARE(m_fontAsked[0].family(), QStringLiteral("SimSun"));
    QVERIFY(dlg.m_logfont == loaded);
    QCOMPARE(dlg.m_fontNameEdit->text(), QStringLiteral("SimSun, 20 像素"));

    QFont chosen(QStringLiteral("WenQuanYi Micro Hei"));
    chosen.setPixelSize(16);
    m_fontAnswer = chosen;
    Click(dlg, "1006");
    QCOMPARE(dlg.m_logfont.lfHeight, -16);
    QCOMPARE(dlg.m_logfont.FaceName(), QStringLiteral("WenQuanYi Micro Hei"));
    QCOMPARE(dlg.m_fontNameEdit->text(), QStringLiteral("WenQuanYi Micro Hei, 16 像素"));

    // Only Apply writes it.
    QCOMPARE(ReadLogFont().lfHeight, -20);
    Click(dlg, "1023");
    QCOMPARE(ReadLogFont().lfHeight, -16);
    QCOMPARE(ReadLogFont().FaceName(), QStringLiteral("WenQuanYi Micro Hei"));
}

void TestSettingDlg::colourChoice()
{
    LayoutSettings record;
    record.m_fontColor = 0x0000FF; // red: COLORREF keeps it in the lowest byte
    SaveLayoutSettings(record);

    CSettingDlg dlg;
    const auto swatch = [&dlg] { return dlg.m_colorShow->grab().toImage(); };
    QCOMPARE(swatch().pixelColor(swatch().rect().center()), QColor(255, 0, 0));

    Click(dlg, "1008"); // cancelled
    QCOMPARE(m_colorAsked, QList<QColor>{QColor(255, 0, 0)});
    QCOMPARE(dlg.m_fontColor, 0x0000FFu);

    // The shown swatch must repaint by itself, not only when grabbed.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    CPaintCounter swatchPaints;
    dlg.m_colorShow->installEventFilter(&swatchPaints);
    QCoreApplication::processEvents();
    swatchPaints.paints = 0;

    const QColor green(10, 200, 30);
    m_colorAnswer = green;
    Click(dlg, "1008");
    QCOMPARE(dlg.m_fontColor, 0x1EC80Au);
    QTRY_VERIFY(swatchPaints.paints > 0);

    const QImage image = swatch();
    const int middle = image.height() / 2;
    QCOMPARE(image.pixelColor(1, 1), green);
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), green);
    QVERIFY(image.pixelColor(0, middle) != green);
    QVERIFY(image.pixelColor(image.width() - 1, middle) != green);
    QCOMPARE(dlg.m_colorShow->m_pDlg, &dlg);
    QCOMPARE(dlg.m_colorShow->focusPolicy(), Qt::NoFocus);

    QCOMPARE(ReadFontColor(), 0x0000FFu);
    Click(dlg, "1023");
    QCOMPARE(ReadFontColor(), 0x1EC80Au);
}

void TestSettingDlg::geometry_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QRect>("units");

    QTest::newRow("page width") << "1013" << QRect(83, 18, 40, 14);
    QTest::newRow("font name") << "1007" << QRect(70, 56, 109, 14);
    QTest::newRow("swatch") << "1009" << QRect(255, 53, 20, 20);
    QTest::newRow("image path") << "1012" << QRect(24, 164, 223, 14);
    QTest::newRow("context height") << "1027" << QRect(205, 284, 40, 14);
    QTest::newRow("apply") << "1023" << QRect(148, 322, 50, 14);
    QTest::newRow("cancel") << "2" << QRect(213, 322, 50, 14);
}

void TestSettingDlg::geometry()
{
    QFETCH(QString, id);
    QFETCH(QRect, units);

    const CDialogUnits du(CDialogUnits::DialogFont(8));
    CSettingDlg dlg;
    QCOMPARE(dlg.size(), du.Size(349, 343));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    auto* control = dlg.findChild<QWidget*>(id);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &dlg);
    QCOMPARE(control->geometry(), du.Rect(units.x(), units.y(), units.width(), units.height()));
}

void TestSettingDlg::tabOrder()
{
    CSettingDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("1"));
    QVERIFY(dlg.findChild<QPushButton*>("1")->isDefault());

    QStringList expected = {"2"};
    for (int id = 1000; id <= 1022; ++id) {
        if (id != 1009) // the swatch takes no focus
            expected << QString::number(id);
    }
    expected << "1024" << "1025" << "1026" << "1027" << "1023" << "1";

    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

QTEST_MAIN(TestSettingDlg)
#include "tst_settingdlg.moc"
