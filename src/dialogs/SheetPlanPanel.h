#pragma once

#include "labels/SheetPlan.h"

#include <QWidget>

#include <cstdint>

class QSpinBox;

// The two choices of a print run: the cell to start at on the first sheet
// (1 to the sheet's cells, for a half-used sheet) and how many copies of
// each label follow one another (1 to 999). Shown as a tab of the print
// dialog and in the preview's tool bar. A roll has no used part to skip:
// there the start is hidden and stays 1.
class CSheetPlanPanel : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kStartText = QStringLiteral(QT_TRANSLATE_NOOP("CSheetPlanPanel", "从第 N 个标签开始"));
    static inline const QString kCopiesText = QStringLiteral(QT_TRANSLATE_NOOP("CSheetPlanPanel", "每个标签份数"));

    CSheetPlanPanel(std::uint32_t cellsPerSheet, const SheetPlan& plan, bool roll = false, QWidget* parent = nullptr);

    [[nodiscard]] SheetPlan Plan() const;
    [[nodiscard]] QSpinBox* StartBox() const { return m_start; }
    [[nodiscard]] QSpinBox* CopiesBox() const { return m_copies; }

Q_SIGNALS:
    void PlanChanged(const SheetPlan& plan);

private:
    QSpinBox* m_start;
    QSpinBox* m_copies;
};
