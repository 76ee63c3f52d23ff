#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>

class CEtikorDoc;
class QMenu;

// The scrolling view of a document: its sheets one below the other, painted
// by the shared sheet painter at the screen's resolution. The scroll extent
// follows the settings and the document's sheet count at every paint.
class CEtikorView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The scroll bar's range is an int; a longer document is scrolled in
    // proportion, so every sheet stays reachable.
    static constexpr int kMaxScrollBarRange = 1 << 30;

    explicit CEtikorView(CEtikorDoc* document, QWidget* parent = nullptr);

    // The vertical scroll position in device pixels of the sheets.
    [[nodiscard]] std::int64_t ScrollPositionY() const;
    [[nodiscard]] std::int64_t ScrollExtentHeight() const { return m_extentHeight; }
    [[nodiscard]] int ScrollExtentWidth() const { return m_extentWidth; }

    // Sets the scroll extent from the screen's resolution, the settings and
    // the sheet count, as before every paint.
    void OnPrepareDC();

    [[nodiscard]] QMenu* ContextMenu() const { return m_contextMenu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CEtikorDoc* m_document;
    QMenu* m_contextMenu;
    std::int64_t m_extentHeight = 0;
    int m_extentWidth = 0;
    double m_barScale = 1.0; // sheet pixels per step of the vertical scroll bar
    QString m_barcodeNotice; // what the status bar was last told of barcodes in view
};
