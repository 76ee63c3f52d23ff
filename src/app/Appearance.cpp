#include "app/Appearance.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

struct Look
{
    int command;
    const char* style;
    QRgb window, windowText, base, alternateBase, text, button, buttonText;
    QRgb highlight, highlightedText, toolTipBase, toolTipText, link, linkVisited;
};

// Every text colour keeps a contrast ratio of at least 4.5 to its background.
constexpr std::array kLooks{
    Look{CAppearance::Windows2000, "Windows", 0xD4D0C8, 0x000000, 0xFFFFFF, 0xF2F1EE, 0x000000, 0xD4D0C8, 0x000000,
         0x0A246A, 0xFFFFFF, 0xFFFFE1, 0x000000, 0x0000FF, 0x800080},
    Look{CAppearance::OfficeXP, "Fusion", 0xF4F3EE, 0x000000, 0xFFFFFF, 0xF7F7F4, 0x000000, 0xEBE9E1, 0x000000,
         0xB6BDD2, 0x000000, 0xFFFFE1, 0x000000, 0x0A246A, 0x6A1B6A},
    Look{CAppearance::WindowsXP, "Fusion", 0xECE9D8, 0x000000, 0xFFFFFF, 0xF6F5EC, 0x000000, 0xF4F3EE, 0x000000,
         0x316AC5, 0xFFFFFF, 0xFFFFE1, 0x000000, 0x0046D5, 0x7B2C8F},
    Look{CAppearance::Office2003, "Fusion", 0xDCE8F9, 0x000000, 0xFFFFFF, 0xEEF4FD, 0x000000, 0xC3DAF9, 0x000000,
         0xFFD47F, 0x000000, 0xFFFFE1, 0x000000, 0x0046D5, 0x7B2C8F},
    Look{CAppearance::VisualStudio2005, "Fusion", 0xEEEDE5, 0x000000, 0xFFFFFF, 0xF7F6F1, 0x000000, 0xF3F2EC, 0x000000,
         0xEF9F4B, 0x000000, 0xFFFFE1, 0x000000, 0x0B5CAD, 0x7B2C8F},
    Look{CAppearance::VisualStudio2008, "Fusion", 0xE2E8F2, 0x1E1E1E, 0xFFFFFF, 0xF3F6FA, 0x000000, 0xEEF1F6, 0x1E1E1E,
         0xC1D2EE, 0x000000, 0xFFFFFF, 0x1E1E1E, 0x0E5CA8, 0x6A3D9A},
    Look{CAppearance::Office2007Blue, "Fusion", 0xD4E3F6, 0x15428B, 0xFFFFFF, 0xEEF4FC, 0x000000, 0xE3EDFB, 0x15428B,
         0xFFC86E, 0x000000, 0xFFFFFF, 0x15428B, 0x15428B, 0x6A3D9A},
    Look{CAppearance::Office2007Black, "Fusion", 0x353535, 0xF0F0F0, 0x252526, 0x2E2E2E, 0xF0F0F0, 0x454545, 0xF0F0F0,
         0xD9A441, 0x000000, 0x454545, 0xF0F0F0, 0x8AB4F8, 0xC58AF9},
    Look{CAppearance::Office2007Silver, "Fusion", 0xDFE1E5, 0x2E3238, 0xFFFFFF, 0xF2F3F5, 0x000000, 0xEEEFF1, 0x2E3238,
         0xA9B8CC, 0x000000, 0xFFFFFF, 0x2E3238, 0x1F4F8F, 0x6A3D9A},
    Look{CAppearance::Office2007Aqua, "Fusion", 0xD2E8E8, 0x1F4E55, 0xFFFFFF, 0xEDF6F6, 0x000000, 0xE3F1F2, 0x1F4E55,
         0x7FC9C9, 0x000000, 0xFFFFFF, 0x1F4E55, 0x0B6270, 0x6A3D9A},
    Look{CAppearance::Windows7, "Fusion", 0xF0F0F0, 0x000000, 0xFFFFFF, 0xF7F7F7, 0x000000, 0xE9E9E9, 0x000000,
         0xCCE8FF, 0x000000, 0xFFFFFF, 0x000000, 0x0066CC, 0x800080},
};

const Look* FindLook(int command)
{
    const auto it =
        std::find_if(kLooks.begin(), kLooks.end(), [command](const Look& l) { return l.command == command; });
    return it == kLooks.end() ? nullptr : &*it;
}

QColor Mix(QRgb a, QRgb b, double weightOfA)
{
    const auto channel = [weightOfA](int x, int y) { return int(x * weightOfA + y * (1.0 - weightOfA) + 0.5); };
    return QColor(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

// Every role of every group is set, so nothing of the platform's palette
// shows through in any look.
QPalette MakePalette(const Look& l)
{
    const QColor button(l.button);
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, QColor(l.window));
        p.setColor(group, QPalette::WindowText, QColor(l.windowText));
        p.setColor(group, QPalette::Base, QColor(l.base));
        p.setColor(group, QPalette::AlternateBase, QColor(l.alternateBase));
        p.setColor(group, QPalette::Text, QColor(l.text));
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, QColor(l.buttonText));
        p.setColor(group, QPalette::Highlight, QColor(l.highlight));
        p.setColor(group, QPalette::HighlightedText, QColor(l.highlightedText));
        p.setColor(group, QPalette::ToolTipBase, QColor(l.toolTipBase));
        p.setColor(group, QPalette::ToolTipText, QColor(l.toolTipText));
        p.setColor(group, QPalette::Link, QColor(l.link));
        p.setColor(group, QPalette::LinkVisited, QColor(l.linkVisited));
        p.setColor(group, QPalette::BrightText, QColor(Qt::red));
        p.setColor(group, QPalette::PlaceholderText, Mix(l.text, l.base, 0.55));
        // The bevels Fusion and Windows draw come from these five.
        p.setColor(group, QPalette::Light, button.lighter(150));
        p.setColor(group, QPalette::Midlight, button.lighter(115));
        p.setColor(group, QPalette::Mid, button.darker(130));
        p.setColor(group, QPalette::Dark, button.darker(160));
        p.setColor(group, QPalette::Shadow, QColor(Qt::black));
    }
    // Greyed text stands back from its background on purpose.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Mix(l.windowText, l.window, 0.45));
    p.setColor(QPalette::Disabled, QPalette::Text, Mix(l.text, l.base, 0.45));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Mix(l.buttonText, l.button, 0.45));
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(l.highlight, l.window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, Mix(l.highlightedText, l.window, 0.6));
    // The styles etch greyed text with a copy in this colour a pixel off;
    // on a dark look that reads as the text twice. A clear colour leaves the
    // greyed text drawn once, on whatever ground it lies.
    p.setColor(QPalette::Disabled, QPalette::Light, QColor(Qt::transparent));
    return p;
}

// Restores the cursor on every way out of Apply().
class CWaitCursor
{
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

} // namespace

const QList<CAppearance::MenuEntry>& CAppearance::MenuEntries()
{
    static const QList<MenuEntry> entries{
        {Windows2000, QStringLiteral("Windows 2000(&2)"), QString()},
        {OfficeXP, QStringLiteral("Office XP(&X)"), QString()},
        {WindowsXP, QStringLiteral("Windows XP(&W)"), QString()},
        {Office2003, QStringLiteral("Office 2003(&3)"), QString()},
        {VisualStudio2005, QStringLiteral("Visual Studio 200&5"), QString()},
        {VisualStudio2008, QStringLiteral("Visual Studio 200&8"), QString()},
        {Office2007Blue, tr("蓝色样式(&B)"), kOffice2007Menu},
        {Office2007Black, tr("黑色样式(&L)"), kOffice2007Menu},
        {Office2007Silver, tr("银色样式(&S)"), kOffice2007Menu},
        {Office2007Aqua, tr("水绿色样式(&A)"), kOffice2007Menu},
    };
    return entries;
}

CAppearance::CAppearance(QObject* parent) : QObject(parent) { }

int CAppearance::ReadStored() { return CSettingsAccessor::Store().GetProfileInt(kSection, kKey, kDefault); }

void CAppearance::Apply(int id)
{
    Q_ASSERT_X(qobject_cast<QApplication*>(QCoreApplication::instance()), "CAppearance::Apply", "needs a QApplication");
    CWaitCursor wait;

    m_current = id;
    if (id >= Office2007Blue && id <= Office2007Aqua)
        m_office2007Tint = id;
    const Look* look = FindLook(id);
    if (!look)
        look = FindLook(m_office2007Tint);

    // A new style object repolishes every widget; only a change of style is worth that.
    const QString styleName = QString::fromLatin1(look->style);
    if (QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0) {
        QStyle* style = QStyleFactory::create(styleName);
        if (!style)
            style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style)
            QApplication::setStyle(style); // the application owns it from here
    }
    // After the style: a style change may hand out its own standard palette.
    QApplication::setPalette(MakePalette(*look));
    // Qt posts the palette change to the widgets; delivered now, the windows
    // and the receivers of Changed() see the new look at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->update();

    CProfileStore& store = CSettingsAccessor::Store();
    store.WriteProfileInt(kSection, kKey, id);
    store.Flush();

    Q_EMIT Changed(id);
}
