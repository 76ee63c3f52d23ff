/*
 * Decides which sheets a search keeps. CSheetQuery splits the typed text once into an optional
 * size and a list of words, and Matches then tests sheets against both. SheetFilter is independent
 * of the text and checks usability, label count and paper.
 */
#include "sheets/SheetQuery.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

bool SheetFilter::Passes(const StockSheet& sheet) const
{
    if (usableOnly && !sheet.Usable())
        return false;
    const int labels = sheet.LabelsPerSheet();
    // Both bounds are inclusive, and a bound of 0 or less is off.
    if ((minLabels > 0 && labels < minLabels) || (maxLabels > 0 && labels > maxLabels))
        return false;
    switch (paper) {
    case PaperFilter::Any:
        return true;
    case PaperFilter::A4:
        return !sheet.roll && sheet.paperName == u"A4";
    case PaperFilter::Letter:
        return !sheet.roll && sheet.paperName == u"US-Letter";
    case PaperFilter::Roll:
        return sheet.roll;
    case PaperFilter::Other:
        return !sheet.roll && sheet.paperName != u"A4" && sheet.paperName != u"US-Letter";
    }
    return true;
}

CSheetQuery::CSheetQuery(const QString& text)
{
    // In "L7160 63.5x38.1 mm" this captures 63.5 and 38.1 and leaves "L7160" as a word. Only the
    // first size is taken.
    static const QRegularExpression size(
        QStringLiteral(R"((\d+(?:\.\d+)?)\s*(?:mm)?\s*[x×X*]\s*(\d+(?:\.\d+)?)\s*(?:mm)?)"),
        QRegularExpression::CaseInsensitiveOption);
    QString rest = text;
    const QRegularExpressionMatch match = size.match(rest);
    if (match.hasMatch()) {
        // The C locale reads "." as the decimal point whatever the user's locale.
        m_size = std::pair(QLocale::c().toDouble(match.capturedView(1)), QLocale::c().toDouble(match.capturedView(2)));
        // Left in place, the size would also be required as words in the text fields.
        rest.remove(match.capturedStart(), match.capturedLength());
    }
    m_words = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool CSheetQuery::Matches(const StockSheet& sheet) const
{
    if (m_size) {
        const auto near = [](double a, double b) { return std::fabs(a - b) <= kSizeToleranceMm; };
        const auto [w, h] = *m_size;
        // Both sides must fit in the same orientation: 70x37 accepts a label of 37×70 or 70.4×37,
        // but not 70×70.
        if (!(near(w, sheet.labelWidth) && near(h, sheet.labelHeight))
            && !(near(h, sheet.labelWidth) && near(w, sheet.labelHeight)))
            return false;
    }
    // Each word may be found in a different field. With no words and no size, every sheet matches.
    for (const QString& word : m_words) {
        const auto has = [&](const QString& field) { return field.contains(word, Qt::CaseInsensitive); };
        if (!has(sheet.maker) && !has(sheet.part) && !has(sheet.description) && !has(sheet.paperName)
            && std::none_of(sheet.aliases.begin(), sheet.aliases.end(), has))
            return false;
    }
    return true;
}
