#pragma once

#include "render/ZoomSteps.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>
#include <functional>

class CEtikorDoc;
class QMenu;

// The scrolling view of a document: its sheets one below the other, painted
// by the shared sheet painter at the screen's resolution times the view's
// zoom, over the screen-only aids (desk, sheet edges, cell outlines). The
// scroll extent follows the settings and the document's sheet count at
// every paint. Keys and the wheel move by screens, sheets, and a fixed
// distance on the screen (about three text lines) whatever the zoom.
class CEtikorView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The scroll bar's range is an int; a longer document is scrolled in
    // proportion, so every sheet stays reachable.
    static constexpr int kMaxScrollBarRange = 1 << 30;
    static constexpr double kMinZoom = ZoomSteps::kMin;
    static constexpr double kMaxZoom = ZoomSteps::kMax;

    explicit CEtikorView(CEtikorDoc* document, QWidget* parent = nullptr);

    // The vertical scroll position in device pixels of the sheets at this zoom.
    [[nodiscard]] std::int64_t ScrollPositionY() const;
    [[nodiscard]] std::int64_t ScrollExtentHeight() const { return m_extentHeight; }
    [[nodiscard]] int ScrollExtentWidth() const { return m_extentWidth; }
    // Scrolls so that this pixel row is at the top, within the scroll range.
    void ScrollToY(std::int64_t y);

    // Sets the scroll extent from the screen's resolution, the zoom, the
    // settings and the sheet count, as before every paint.
    void OnPrepareDC();

    [[nodiscard]] QMenu* ContextMenu() const { return m_contextMenu; }

    // 1.0 is the screen's own resolution, pixel for pixel as ever.
    [[nodiscard]] double Zoom() const { return m_zoom; }
    // Clamped to kMinZoom..kMaxZoom; the point of the sheets under anchor
    // (in the client area) stays where it is.
    void SetZoom(double zoom, const QPoint& anchor = {});
    void ZoomIn(const QPoint& anchor = {});
    void ZoomOut(const QPoint& anchor = {});
    // The sheet's width fills the client area; the whole sheet fits it.
    void FitWidth();
    void FitPage();

    // The sheet at the top of the client area (from 0), of SheetTotal().
    [[nodiscard]] std::int64_t CurrentSheet() const;
    [[nodiscard]] std::int64_t SheetTotal() const;
    // Scrolls the sheet's top to the top of the client area.
    void GoToSheet(std::int64_t sheet);
    // "第 s / S 页" and "100%", as the status bar shows them.
    [[nodiscard]] QString PageText() const;
    [[nodiscard]] QString ZoomText() const;

    // How far the arrow keys, a wheel notch and the scroll bars' arrows
    // move: the same distance on the screen at any zoom, up and down and
    // sideways. Page Up/Down move a screen less that.
    [[nodiscard]] std::int64_t LineStep() const;
    [[nodiscard]] int HorizontalStep() const;
    [[nodiscard]] std::int64_t PageStep() const;

    // What the view says when the label text rectangle is empty, or nothing.
    [[nodiscard]] static QString HintText();

    // The cells' outlines, in every view; the main window keeps the choice.
    static void SetCellOutlinesShown(bool shown);
    [[nodiscard]] static bool CellOutlinesShown();

Q_SIGNALS:
    // The sheet at the top or the zoom changed.
    void ViewStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::int64_t ScrollRange() const;
    // About three text lines, at most half of client pixels.
    [[nodiscard]] int ScreenStep(int client) const;
    // The whole notches in remainder plus eighths; the rest stays in remainder.
    static int WholeNotches(int& remainder, int eighths);
    // Scrolls by the whole notches turned so far, up and down and sideways.
    void TurnWheel(const QPoint& angle);
    [[nodiscard]] std::int64_t SheetHeight() const;
    [[nodiscard]] int ToBar(std::int64_t y) const;
    [[nodiscard]] std::int64_t FromBar(int value) const;
    void SyncBar();
    // Zoom that makes the sheet's width (or height) this many client pixels.
    [[nodiscard]] double ZoomForWidth(int pixels) const;
    [[nodiscard]] double ZoomForHeight(int pixels) const;
    // The zoom at which length(zoom), a length of mm millimetres at dpi, is
    // at most pixels.
    [[nodiscard]] double ZoomToFit(float mm, int dpi, int pixels, const std::function<int(double zoom)>& length) const;
    void PaintHint(QPainter& painter, const QString& hint) const;
    // Tells ViewStateChanged when the sheet at the top, the count or the zoom moved.
    void NotifyState();

    CEtikorDoc* m_document;
    QMenu* m_contextMenu;
    std::int64_t m_extentHeight = 0;
    int m_extentWidth = 0;
    std::int64_t m_positionY = 0; // the truth; the scroll bar shows it in proportion
    double m_barScale = 1.0;      // sheet pixels per step of the vertical scroll bar
    double m_zoom = 1.0;
    int m_wheelRemainder = 0;  // eighths of a degree not yet turned into steps
    int m_wheelRemainderX = 0; // the same sideways
    bool m_syncing = false;    // the bar is being set from m_positionY
    QString m_barcodeNotice;   // what the status bar was last told of barcodes in view
    QString m_lastState;       // the page and zoom texts last told
};
