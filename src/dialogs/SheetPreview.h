#pragma once

#include "sheets/StockSheet.h"

#include <QWidget>

#include <optional>

// A drawing of one stock sheet, scaled to fit: the paper and its labels as
// sold, with their rounded corners. A roll shows one row of labels.
class CSheetPreview : public QWidget
{
    Q_OBJECT

public:
    explicit CSheetPreview(QWidget* parent = nullptr);

    // Nothing: an empty frame.
    void SetSheet(const std::optional<StockSheet>& sheet);
    [[nodiscard]] const std::optional<StockSheet>& Sheet() const { return m_sheet; }

    // Where the paper is drawn in the widget; empty without a sheet.
    [[nodiscard]] QRectF PaperRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<StockSheet> m_sheet;
};
