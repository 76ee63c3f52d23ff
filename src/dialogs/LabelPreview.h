#pragma once

#include "labels/EtikorDoc.h"
#include "settings/SheetLayout.h"

#include <QWidget>

// One label as it prints, drawn by the sheet painter on a one-cell sheet
// scaled to the widget: the document's first label (a sample when there is
// none), under the layout it is given.
class CLabelPreview : public QWidget
{
    Q_OBJECT

public:
    explicit CLabelPreview(const CEtikorDoc* document, QWidget* parent = nullptr);

    void SetLayout(const SheetLayout& layout);
    // The label as painted now, at the widget's size; also what paintEvent shows.
    [[nodiscard]] QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CEtikorDoc* m_document;
    CEtikorDoc m_sample;
    SheetLayout m_layout;
};
