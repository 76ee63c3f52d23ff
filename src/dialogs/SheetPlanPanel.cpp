/*
 * Holds the start cell and the copy count in two spin boxes, which are the only place the plan is
 * kept. Plan reads them afresh, and a change in either sends the whole plan through PlanChanged.
 */
#include "dialogs/SheetPlanPanel.h"
#include "core/Translation.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>

CSheetPlanPanel::CSheetPlanPanel(std::uint32_t cellsPerSheet, const SheetPlan& plan, bool roll, QWidget* parent)
    : QWidget(parent), m_start(new QSpinBox(this)), m_copies(new QSpinBox(this))
{
    // At least 1, so a count of 0 still gives a valid range, and at most INT_MAX, the most a spin
    // box can hold.
    const int cells = roll ? 1 : int(std::clamp<std::uint32_t>(cellsPerSheet, 1, INT_MAX));
    m_start->setRange(1, cells);
    // A start beyond the sheet is pulled back: 30 on a sheet of 24 cells becomes 24.
    m_start->setValue(int(std::clamp<std::int64_t>(plan.start, 1, cells)));
    m_start->setToolTip(tr("第一张纸前面的 N−1 个标签位置留空，用于已经用过一部分的标签纸"));
    m_copies->setRange(1, SheetPlan::kMaxCopies);
    m_copies->setValue(std::clamp(plan.copies, 1, SheetPlan::kMaxCopies));
    m_copies->setToolTip(tr("每个标签连续印几份"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* startLabel = new QLabel(Translation::Of("CSheetPlanPanel", kStartText), this);
    layout->addWidget(startLabel);
    layout->addWidget(m_start);
    if (roll) {
        startLabel->hide();
        m_start->hide();
    } else {
        layout->addSpacing(12);
    }
    layout->addWidget(new QLabel(Translation::Of("CSheetPlanPanel", kCopiesText), this));
    layout->addWidget(m_copies);
    layout->addStretch();

    // A number being typed ("999") counts once it is entered, not at each digit:
    // each change redraws the whole preview.
    m_start->setKeyboardTracking(false);
    m_copies->setKeyboardTracking(false);
    // Connected after the initial values are set, so building the panel sends no PlanChanged.
    const auto changed = [this] { Q_EMIT PlanChanged(Plan()); };
    connect(m_start, &QSpinBox::valueChanged, this, changed);
    connect(m_copies, &QSpinBox::valueChanged, this, changed);
}

SheetPlan CSheetPlanPanel::Plan() const
{
    SheetPlan plan;
    plan.start = m_start->value();
    plan.copies = m_copies->value();
    return plan;
}
