#include "labels/SheetPlanOptions.h"

#include "core/OptionNumber.h"
#include "labels/PageGrid.h"

#include <QCoreApplication>

#include <limits>

namespace {

const QString kStart = QStringLiteral("--start");
const QString kCopies = QStringLiteral("--copies");

} // namespace

QString ReadSheetStart(const std::optional<QString>& value, std::uint32_t perPage, SheetPlan& plan)
{
    QString error;
    // Without cells on the sheet any start gives the same blank sheet.
    const std::optional<std::int64_t> start =
        ReadOptionNumber(kStart, value, 1, std::numeric_limits<int>::max(),
                         QCoreApplication::translate("SheetPlanOptions", "--start 后面缺少标签位置。"), &error,
                         perPage > 0 ? std::optional<std::int64_t>(perPage) : std::nullopt);
    if (start)
        plan.start = *start;
    return error;
}

QString ReadSheetCopies(const std::optional<QString>& value, SheetPlan& plan)
{
    QString error;
    const std::optional<std::int64_t> copies =
        ReadOptionNumber(kCopies, value, 1, SheetPlan::kMaxCopies,
                         QCoreApplication::translate("SheetPlanOptions", "--copies 后面缺少份数。"), &error);
    if (copies)
        plan.copies = int(*copies);
    return error;
}

std::uint32_t CellsPerSheet() { return ComputePageGrid(GridSettings::FromProfile()).perPage; }

QString StartBeyondSheet(const SheetPlan& plan, std::uint32_t perPage)
{
    if (perPage == 0 || plan.start <= std::int64_t(perPage))
        return {};
    return QCoreApplication::translate("SheetPlanOptions",
                                       "--start %1 超出了一张纸的标签数：每张纸只有 %2 个标签位置。")
        .arg(plan.start)
        .arg(perPage);
}

QString StartOnRoll(const SheetPlan& plan, bool roll)
{
    if (!roll || plan.start <= 1)
        return {};
    return QCoreApplication::translate(
               "SheetPlanOptions", "--start %1 不能用于卷标：卷标从打印机上的下一个标签开始打印，没有可跳过的位置。")
        .arg(plan.start);
}
