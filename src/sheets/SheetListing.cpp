#include "sheets/SheetListing.h"

#include "sheets/SheetLibrary.h"

#include <QCollator>

#include <algorithm>

namespace {

QString Millimetres(double value) { return QString::number(value, 'g', 6); }

QString Paper(const StockSheet& sheet)
{
    if (sheet.roll)
        return QStringLiteral("卷纸 %1 mm").arg(Millimetres(sheet.paperWidth));
    const QString size = Millimetres(sheet.paperWidth) + u'×' + Millimetres(sheet.paperHeight) + QStringLiteral(" mm");
    return sheet.paperName.isEmpty() ? size : sheet.paperName;
}

} // namespace

QString SheetListing::Line(const StockSheet& sheet)
{
    QString line = sheet.FullName() + u'\t' + Millimetres(sheet.labelWidth) + u'×' + Millimetres(sheet.labelHeight)
        + QStringLiteral(" mm\t") + QString::number(sheet.columns) + u'×' + QString::number(sheet.rows) + u'\t'
        + Paper(sheet);
    if (!sheet.Usable())
        line += QStringLiteral("\t不可用：") + sheet.unusableWhy;
    return line;
}

QStringList SheetListing::Lines(const CSheetLibrary& library, const QString& text)
{
    QList<const StockSheet*> found = library.Search(text);
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(found.begin(), found.end(), [&](const StockSheet* a, const StockSheet* b) {
        const int maker = collator.compare(a->maker, b->maker);
        return maker != 0 ? maker < 0 : collator.compare(a->part, b->part) < 0;
    });
    QStringList lines;
    for (const StockSheet* sheet : found)
        lines.append(Line(*sheet));
    return lines;
}
