/*
 * Turns stock sheets into the tab-separated text lines of a listing. Lines asks the library for
 * the matching sheets, sorts the pointers it gets back, then formats them one by one through Line,
 * which draws on SizeText and PaperText. The sort rests on NaturalCompare, which walks two names
 * together and returns a negative, zero or positive result. No state is kept between calls.
 */
#include "sheets/SheetListing.h"

#include "sheets/SheetLibrary.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Case ignored, runs of digits compared as numbers: "5160" before "22807".
int NaturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype si = i, sj = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            // Both runs are cut out before leading zeros go, and one digit is always left, so
            // "000" becomes "0". "L07" and "L7" therefore compare equal.
            QStringView na = a.mid(si, i - si), nb = b.mid(sj, j - sj);
            while (na.size() > 1 && na.front() == u'0')
                na = na.mid(1);
            while (nb.size() > 1 && nb.front() == u'0')
                nb = nb.mid(1);
            // The longer number without leading zeros is the larger.
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            // With equal lengths, comparing character by character gives the numeric order, and no
            // run is too long for an integer type.
            if (const int c = na.compare(nb); c != 0)
                return c < 0 ? -1 : 1;
            // Both indexes already stand past their runs and may be at the end, so the character
            // step below must not run.
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up here, and the one with text left sorts later: "L7160" against "L7160X"
    // gives 0 - 1 = -1.
    return (a.size() - i > 0) - (b.size() - j > 0);
}

// To the thousandth: sizes given in inches or points come out as 69.9999 otherwise.
QString Millimetres(double value) { return QString::number(std::round(value * 1000) / 1000, 'g', 9); }

} // namespace

QString SheetListing::PaperText(const StockSheet& sheet)
{
    // Tested before the plain roll, which would otherwise catch continuous paper too.
    if (sheet.roll && sheet.continuous)
        return QCoreApplication::translate("SheetListing", "连续卷纸 %1 mm").arg(Millimetres(sheet.paperWidth));
    if (sheet.roll)
        return QCoreApplication::translate("SheetListing", "卷纸 %1 mm").arg(Millimetres(sheet.paperWidth));
    const QString size = Millimetres(sheet.paperWidth) + u'×' + Millimetres(sheet.paperHeight) + QStringLiteral(" mm");
    return sheet.paperName.isEmpty() ? size : sheet.paperName;
}

QString SheetListing::SizeText(const StockSheet& sheet)
{
    return Millimetres(sheet.labelWidth) + u'×' + Millimetres(sheet.labelHeight) + QStringLiteral(" mm");
}

QString SheetListing::Line(const StockSheet& sheet)
{
    QString line = sheet.FullName() + u'\t' + SizeText(sheet) + u'\t' + QString::number(sheet.columns) + u'×'
        + QString::number(sheet.rows) + u'\t' + PaperText(sheet);
    // The added text starts with its own tab, so the reason becomes a fifth field that usable
    // sheets lack.
    if (!sheet.Usable())
        line += QCoreApplication::translate("SheetListing", "\t不可用：") + sheet.unusableWhy;
    return line;
}

void SheetListing::SortByName(QList<const StockSheet*>& sheets)
{
    // Names differing only in case or leading zeros compare equal; the stable sort keeps those in
    // the order they came.
    std::stable_sort(sheets.begin(), sheets.end(), [](const StockSheet* a, const StockSheet* b) {
        const int maker = NaturalCompare(a->maker, b->maker);
        return maker != 0 ? maker < 0 : NaturalCompare(a->part, b->part) < 0;
    });
}

QStringList SheetListing::Lines(const CSheetLibrary& library, const QString& text)
{
    // The default filter passes unusable sheets as well, so they can be listed with their reason.
    QList<const StockSheet*> found = library.Search(text);
    SortByName(found);
    QStringList lines;
    for (const StockSheet* sheet : found)
        lines.append(Line(*sheet));
    return lines;
}
