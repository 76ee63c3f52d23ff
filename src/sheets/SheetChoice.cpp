/*
 * Puts a stock sheet into a layout and words the outcome for the user. ApplyNamed() finds the
 * sheet in the library and hands it to ApplyTo(), which has FitSheet() work out lengths the page
 * grid can hold, then stores them with the sheet's record and medium. The record keeps the label's
 * real size, while the layout holds the fitted one, and FitNote() tells the user where the two
 * differ.
 */
#include "sheets/SheetChoice.h"

#include "settings/LayoutSettings.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetLibrary.h"
#include "sheets/SheetNames.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Rounds to two decimals without trailing zeros, so the float 27.4, really 27.3999996, prints as
// 27.4.
QString Millimetres(double value) { return QString::number(std::round(value * 100) / 100, 'g', 8); }

// "标签高度记为 27.4 毫米（实际 12.7 毫米）" when the stored length is not the label's.
QString Changed(const QString& what, float stored, double real)
{
    if (std::fabs(double(stored) - real) < 0.005)
        return {};
    return QCoreApplication::translate("SheetChoice", "%1记为 %2 毫米（实际 %3 毫米）")
        .arg(what, Millimetres(stored), Millimetres(real));
}

// SheetLookup's own nearest list is drawn from the whole library; this one leaves out unusable
// sheets, which ApplyNamed() would refuse again.
QString Nearest(const CSheetLibrary& library, const QString& name)
{
    QList<StockSheet> usable;
    for (const StockSheet& sheet : library.Sheets()) {
        if (sheet.Usable())
            usable.append(sheet);
    }
    const QStringList nearest = SheetNames::Nearest(name, usable, CSheetLibrary::kNearestCount);
    if (nearest.isEmpty())
        return {};
    return QCoreApplication::translate("SheetChoice", "\n相近的标签纸：\n  ") + nearest.join(QStringLiteral("\n  "));
}

} // namespace

namespace SheetChoice {

ChosenSheet Of(const StockSheet& sheet)
{
    return ChosenSheet{sheet.FullName(), float(sheet.cornerRadius), float(sheet.labelWidth), float(sheet.labelHeight)};
}

bool ApplyTo(const StockSheet& sheet, LayoutSettings& layout)
{
    const std::optional<SheetFit> fit = FitSheet(sheet);
    if (!fit)
        return false;
    fit->ApplyTo(layout);
    layout.m_sheet = Of(sheet);
    // A roll keeps the way it was fed; a sheet is never turned.
    const MediaKind media =
        !sheet.roll ? MediaKind::Sheet : (sheet.continuous ? MediaKind::Continuous : MediaKind::Roll);
    // Asked before m_media is replaced, so it concerns the layout as it was: the rotation survives
    // only from one roll to another.
    if (media == MediaKind::Sheet || !layout.IsRoll())
        layout.m_feedRotation = 0;
    layout.m_media = media;
    return true;
}

QString FitNote(const StockSheet& sheet, const SheetFit& fit)
{
    if (!fit.adjusted)
        return {};
    QStringList changes;
    for (const QString& change :
         {Changed(QCoreApplication::translate("SheetChoice", "标签宽度"), fit.m_idCx, sheet.labelWidth),
          Changed(QCoreApplication::translate("SheetChoice", "标签高度"), fit.m_idCy, sheet.labelHeight)}) {
        if (!change.isEmpty())
            changes.append(change);
    }
    // Adjusted, yet neither label side moved by 0.005 mm or more: the change lies in gaps and
    // offsets.
    if (changes.isEmpty())
        return QCoreApplication::translate("SheetChoice",
                                           "按 Etikor 的排列规则，间距和偏移略有调整；标签位置相差不到 %1 毫米。")
            .arg(SheetFit::kToleranceMm);
    return QCoreApplication::translate("SheetChoice", "按 Etikor 的排列规则，%1；标签位置不变。")
        .arg(changes.join(QCoreApplication::translate("SheetChoice", "，")));
}

QString ApplyNamed(const CSheetLibrary& library, const QString& name, LayoutSettings& layout)
{
    // The result points into the library's list, so the library must stay alive and unloaded while
    // it is used.
    const SheetLookup lookup = library.Find(name);
    if (!lookup.sheet)
        return QCoreApplication::translate("SheetChoice", "找不到标签纸“%1”。").arg(name) + Nearest(library, name);
    // Fails either because the sheet is marked unusable or because no fit exists; Usable() is
    // asked again below to pick the reason.
    if (!lookup.sheet->Usable() || !ApplyTo(*lookup.sheet, layout))
        return QCoreApplication::translate("SheetChoice", "标签纸“%1”不能使用：%2。")
                   .arg(lookup.sheet->FullName(),
                        lookup.sheet->Usable()
                            ? QCoreApplication::translate("SheetChoice", "无法按 Etikor 的排列规则排出")
                            : lookup.sheet->unusableWhy)
            + Nearest(library, name);
    return {};
}

QString ApplyNamed(const QString& name, LayoutSettings& layout)
{
    CSheetLibrary library;
    library.Load(SheetSources::Default());
    return ApplyNamed(library, name, layout);
}

} // namespace SheetChoice
