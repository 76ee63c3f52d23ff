/*
 * Splits a file name pattern at its "%d" once, so that naming a sheet is only joining two parts
 * around a number. "a%%b-%d.png" gives "a%b-" and ".png", and sheet 3 becomes "a%b-3.png".
 */
#include "cli/SheetFilePattern.h"

#include <QCoreApplication>

std::optional<CSheetFilePattern> CSheetFilePattern::Parse(const QString& pattern, QString* error)
{
    CSheetFilePattern result;
    int numbers = 0;
    // Points at the half being filled and moves to m_after at "%d".
    QString* part = &result.m_before;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%') {
            part->append(c);
            continue;
        }
        // A null character marks a "%" at the very end and picks the first message below.
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        if (next == u'%') {
            part->append(u'%');
        } else if (next == u'd') {
            ++numbers;
            part = &result.m_after;
        } else {
            if (error) {
                *error = next.isNull()
                    ? QCoreApplication::translate("SheetFilePattern",
                                                  "文件名模式“%1”以单独的 % 结尾；百分号本身要写成 %%。")
                          .arg(pattern)
                    : QCoreApplication::translate(
                          "SheetFilePattern",
                          "文件名模式“%1”中有不支持的“%%2”：只能有一个 %d（页码），百分号本身写成 %%。")
                          .arg(pattern, QString(next));
            }
            return std::nullopt;
        }
        // Skips the second character of the pair, so "%%d" is a percent sign and a plain d.
        ++i;
    }
    if (numbers != 1) {
        // One arg call fills both markers, so a "%2" inside the pattern is not replaced.
        if (error)
            *error = QCoreApplication::translate("SheetFilePattern",
                                                 "文件名模式“%1”中必须恰好有一个 %d（页码），现在有 %2 个。")
                         .arg(pattern, QString::number(numbers));
        return std::nullopt;
    }
    return result;
}

QString CSheetFilePattern::FileName(std::int64_t sheetNumber) const
{
    return m_before + QString::number(sheetNumber) + m_after;
}
