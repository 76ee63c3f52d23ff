#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

// The status bar: the prompt pane, which shows "就绪" when nothing else is
// said, the stock sheet the layout is, the active view's sheet and zoom,
// and the CAP, NUM and SCRL indicators, lit while their key is on.
// Command prompts come as Qt's status tips and cover the prompt pane while
// a menu item or button is under the mouse.
class CMainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static inline const QString kCapsIndicator = QStringLiteral("CAP");
    static inline const QString kNumIndicator = QStringLiteral("NUM");
    static inline const QString kScrollIndicator = QStringLiteral("SCRL");

    explicit CMainStatusBar(QWidget* parent = nullptr);

    // A notice stays in the prompt pane, instead of "就绪", until ClearNotice().
    void ShowNotice(const QString& text);
    void ClearNotice();

    // What the prompt pane shows when no prompt covers it.
    [[nodiscard]] QString IdleText() const;

    // The active view's sheet ("第 s / S 页") and zoom; empty hides the panes.
    void ShowViewState(const QString& page, const QString& zoom);
    [[nodiscard]] QLabel* PagePane() const { return m_page; }
    [[nodiscard]] QLabel* ZoomPane() const { return m_zoom; }

    // The stock sheet the stored layout is ("标签纸：Avery L7160"); empty hides the pane.
    void ShowSheetName(const QString& text);
    [[nodiscard]] QLabel* SheetPane() const { return m_sheet; }

    // Reads the lock keys again; done on a timer and after key presses.
    void UpdateIndicators();

    [[nodiscard]] QLabel* Indicator(int index) const { return m_indicators[index]; }

Q_SIGNALS:
    // Shown or hidden by the user (not when the whole window is).
    void VisibleChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_prompt;
    QLabel* m_page;
    QLabel* m_zoom;
    QLabel* m_sheet;
    QLabel* m_indicators[3];
    QTimer* m_lockKeyTimer;
};
