/*
 * Lays out the status bar as a stretching prompt label, three text panes that hide while empty,
 * and three lock-key indicators. Callers push the texts in through the Show methods, whereas the
 * lock keys are polled. The constructor only sets the timer up; showEvent() starts it and
 * hideEvent() stops it, so the timer does not run while the bar is hidden.
 */
#include "app/MainStatusBar.h"

#include "app/LockKeyState.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int kLockKeyPollMs = 300;

} // namespace

CMainStatusBar::CMainStatusBar(QWidget* parent)
    : QStatusBar(parent), m_prompt(new QLabel(tr("就绪"), this)), m_page(new QLabel(this)), m_zoom(new QLabel(this)),
      m_sheet(new QLabel(this)), m_lockKeyTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("59393"));
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setTextFormat(Qt::PlainText);
    addWidget(m_prompt, 1);

    m_page->setObjectName(QStringLiteral("page"));
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_sheet->setObjectName(QStringLiteral("sheet"));
    // The loop order is the order on screen: sheet, page, zoom, then the indicators added further
    // down. hide() comes before the add so that a pane stays out of sight until it gets a text.
    for (QLabel* pane : {m_sheet, m_page, m_zoom}) {
        pane->setTextFormat(Qt::PlainText);
        pane->setAlignment(Qt::AlignCenter);
        pane->hide();
        addPermanentWidget(pane);
    }
    // Room for the widest zoom, so the panes do not jump as it changes.
    m_zoom->setMinimumWidth(m_zoom->fontMetrics().horizontalAdvance(QStringLiteral("800%")) + 12);

    const QString texts[3] = {kCapsIndicator, kNumIndicator, kScrollIndicator};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(texts[i], this);
        label->setObjectName(texts[i]);
        label->setAlignment(Qt::AlignCenter);
        // Room for the text whether it is lit or not, so the panes never jump.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(texts[i]) + 12);
        label->setEnabled(false);
        addPermanentWidget(label);
        m_indicators[i] = label;
    }

    m_lockKeyTimer->setInterval(kLockKeyPollMs);
    connect(m_lockKeyTimer, &QTimer::timeout, this, &CMainStatusBar::UpdateIndicators);
}

void CMainStatusBar::ShowNotice(const QString& text)
{
    m_prompt->setText(text);
    m_prompt->setToolTip(text);
}

void CMainStatusBar::ClearNotice()
{
    m_prompt->setText(tr("就绪"));
    m_prompt->setToolTip({});
}

// Reads the label and not currentMessage(), so a status tip covering the pane does not change the
// result.
QString CMainStatusBar::IdleText() const { return m_prompt->text(); }

void CMainStatusBar::ShowSheetName(const QString& text)
{
    m_sheet->setText(text);
    m_sheet->setVisible(!text.isEmpty());
}

void CMainStatusBar::ShowViewState(const QString& page, const QString& zoom)
{
    m_page->setText(page);
    m_page->setVisible(!page.isEmpty());
    m_zoom->setText(zoom);
    m_zoom->setVisible(!zoom.isEmpty());
}

void CMainStatusBar::UpdateIndicators()
{
    // Same order as the texts in the constructor, since one index picks both the key and its
    // label.
    static constexpr LockKeyState::Key kKeys[3] = {LockKeyState::Key::Caps, LockKeyState::Key::Num,
                                                   LockKeyState::Key::Scroll};
    for (int i = 0; i < 3; ++i) {
        const std::optional<bool> on = LockKeyState::IsOn(kKeys[i]);
        // Where the platform cannot tell, the indicator stays greyed.
        m_indicators[i]->setEnabled(on.value_or(false));
    }
}

void CMainStatusBar::showEvent(QShowEvent* event)
{
    QStatusBar::showEvent(event);
    // Read at once, because the first timeout comes only after kLockKeyPollMs, 300 ms.
    UpdateIndicators();
    m_lockKeyTimer->start();
    Q_EMIT VisibleChanged(true);
}

void CMainStatusBar::hideEvent(QHideEvent* event)
{
    m_lockKeyTimer->stop();
    QStatusBar::hideEvent(event);
    // isVisibleTo() stays true when only the parent window is hidden, as the bar itself was not;
    // no signal is sent then.
    if (!isVisibleTo(parentWidget()))
        Q_EMIT VisibleChanged(false);
}
