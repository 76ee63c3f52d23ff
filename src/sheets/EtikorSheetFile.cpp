/*
 * Reads and writes a text catalogue of label sheets, one sheet a line with fields separated by
 * '|'. Read decodes the bytes, passes over comments and blank lines, and gives each other line to
 * ReadLine, which parses the fields, derives what a roll leaves out and finally has the sheet
 * check its own geometry. A line that fails is counted and noted while reading goes on. FormatLine
 * writes the same fields in the same order, so the two must change together.
 */
#include "sheets/EtikorSheetFile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

struct NamedPaper
{
    QStringView name;
    QStringView id;
    double width;
    double height;
};

// "Letter" and "US-Letter" share one id, so both are read as the same paper. PaperText takes the
// first row that fits, so the order here makes it write "Letter".
constexpr NamedPaper kPapers[] = {
    {u"A4", u"A4", 210, 297},
    {u"A5", u"A5", 148, 210},
    {u"A3", u"A3", 297, 420},
    {u"Letter", u"US-Letter", 215.9, 279.4},
    {u"US-Letter", u"US-Letter", 215.9, 279.4},
};

// Group separators are refused so that "1,234" does not pass as 1234. The trimming allows spaces
// around a number, as in "210 × 297".
std::optional<double> Number(QStringView text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "a×b", "a x b", "a*b", or "a,b" when comma is set.
std::optional<std::pair<double, double>> Pair(QStringView text, bool comma)
{
    static const QRegularExpression times(QStringLiteral("[×xX*]"));
    static const QRegularExpression separator(QStringLiteral(","));
    const QList<QStringView> parts = text.split(comma ? separator : times);
    // "1x2x3" splits into three parts and is refused, as is a single number.
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> a = Number(parts[0]);
    const std::optional<double> b = Number(parts[1]);
    if (!a || !b)
        return std::nullopt;
    return std::pair(*a, *b);
}

QString Short(double value)
{
    // The shortest text of the single-precision value when that is what it
    // holds (a layout saved as a sheet), else of the double.
    char buffer[64];
    // A float 38.1 widened to double is 38.09999847..., but since it equals its own
    // single-precision value it is written as "38.1". The double 38.1 differs from its float and
    // is written from the double, again as "38.1".
    const float single = float(value);
    const auto end = double(single) == value ? std::to_chars(buffer, buffer + sizeof buffer, single).ptr
                                             : std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, end - buffer);
}

// A roll's paper: its liner's width after the word.
constexpr QStringView kRollWord = u"卷纸";
constexpr QStringView kContinuousWord = u"连续卷纸";

// A roll's height is not written, because ReadLine works it out from the label. A named paper is
// written by name only if its size matches exactly too; otherwise the size is written, and reading
// it back leaves the name empty.
QString PaperText(const StockSheet& sheet)
{
    if (sheet.roll)
        return (sheet.continuous ? kContinuousWord : kRollWord).toString() + u' ' + Short(sheet.paperWidth);
    for (const NamedPaper& paper : kPapers) {
        if (paper.id == sheet.paperName && paper.width == sheet.paperWidth && paper.height == sheet.paperHeight)
            return paper.name.toString();
    }
    return Short(sheet.paperWidth) + u'×' + Short(sheet.paperHeight);
}

// The field as stored: '|' and line ends cannot be in one.
QString Field(const QString& text)
{
    // simplified turns line ends into spaces and also shrinks inner runs of white space, so "A|B",
    // a line end and "C" become "A/B C".
    QString field = text.simplified();
    field.replace(u'|', u'/');
    return field;
}

} // namespace

// Each line starts with '#', so Read passes over the header when the file is loaded again.
QString EtikorSheetFile::Header()
{
    return QStringLiteral(
        "# Etikor 标签纸：每行一种，字段以 | 分隔，长度单位为毫米。\n"
        "# 厂家 | 型号 | 说明 | 纸张 | 标签宽×高 | 列×行 | 首个标签左上角 x,y | 标签间距（左上角到下一个左上角）x,y | 圆角半径 [| 别名,别名]\n"
        "# 纸张写 A4、A5、A3、Letter 或 宽×高；× 也可写作 x 或 *。以 # 开头的行和空行不读。\n"
        "# 卷标的纸张写“卷纸 底纸宽”，连续卷标写“连续卷纸 底纸宽”：只有一行，间距 y 为标签高加间隙。\n");
}

// Stops at the first problem and puts its text in why; on success why ends up empty. The source is
// left for Read to fill in.
std::optional<StockSheet> EtikorSheetFile::ReadLine(QStringView line, QString& why)
{
    const QList<QStringView> fields = line.split(u'|');
    // The tenth field, the aliases, is optional; a trailing '|' just makes it empty.
    if (fields.size() != 9 && fields.size() != 10) {
        why = QCoreApplication::translate("EtikorSheetFile", "应有 9 或 10 个字段，实有 %1 个").arg(fields.size());
        return std::nullopt;
    }
    StockSheet sheet;
    sheet.maker = fields[0].trimmed().toString();
    sheet.part = fields[1].trimmed().toString();
    sheet.description = fields[2].trimmed().toString();
    if (sheet.maker.isEmpty() || sheet.part.isEmpty()) {
        why = QCoreApplication::translate("EtikorSheetFile", "没有厂家或型号");
        return std::nullopt;
    }
    const QStringView paper = fields[3].trimmed();
    for (const QStringView word : {kContinuousWord, kRollWord}) {
        // The roll test ends the search after a match, so the second word cannot overwrite the
        // first one's result.
        if (!sheet.roll && paper.startsWith(word)) {
            sheet.roll = true;
            sheet.continuous = word == kContinuousWord;
            // Number trims what follows the word, so the space before the width is optional.
            const std::optional<double> width = Number(paper.sliced(word.size()));
            if (!width) {
                why = QCoreApplication::translate("EtikorSheetFile", "纸张“%1”无法识别").arg(paper);
                return std::nullopt;
            }
            sheet.paperWidth = *width;
        }
    }
    // Names match in any case: "letter" gives the id "US-Letter" and 215.9 by 279.4.
    for (const NamedPaper& named : kPapers) {
        if (paper.compare(named.name, Qt::CaseInsensitive) == 0) {
            sheet.paperName = named.id.toString();
            sheet.paperWidth = named.width;
            sheet.paperHeight = named.height;
        }
    }
    // An empty name means that no known paper matched, so the text has to be a size. A roll
    // already has its width and gets its height further down.
    if (!sheet.roll && sheet.paperName.isEmpty()) {
        const auto size = Pair(paper, false);
        if (!size) {
            why = QCoreApplication::translate("EtikorSheetFile", "纸张“%1”无法识别").arg(paper);
            return std::nullopt;
        }
        std::tie(sheet.paperWidth, sheet.paperHeight) = *size;
    }
    const auto label = Pair(fields[4], false);
    const auto grid = Pair(fields[5], false);
    // Positions and pitches are split at the comma, sizes and the grid at the times sign.
    const auto first = Pair(fields[6], true);
    const auto pitch = Pair(fields[7], true);
    const std::optional<double> radius = Number(fields[8]);
    if (!label || !grid || !first || !pitch || !radius) {
        why = QCoreApplication::translate("EtikorSheetFile", "数字无法识别");
        return std::nullopt;
    }
    std::tie(sheet.labelWidth, sheet.labelHeight) = *label;
    const auto [columns, rows] = *grid;
    // Checked before they become ints: a double out of the int range cannot.
    if (columns != std::floor(columns) || rows != std::floor(rows) || columns < 1 || rows < 1
        || columns > StockSheet::kMaxCells || rows > StockSheet::kMaxCells) {
        why =
            QCoreApplication::translate("EtikorSheetFile", "列数和行数应是 1 至 %1 的整数").arg(StockSheet::kMaxCells);
        return std::nullopt;
    }
    sheet.columns = int(columns);
    sheet.rows = int(rows);
    std::tie(sheet.x0, sheet.y0) = *first;
    std::tie(sheet.dx, sheet.dy) = *pitch;
    sheet.cornerRadius = *radius;
    if (sheet.roll) {
        // A page is one row as it comes off the roll.
        if (sheet.rows != 1) {
            why = QCoreApplication::translate("EtikorSheetFile", "卷纸只能有一行");
            return std::nullopt;
        }
        // With the label starting at 2 and 30 high, the page is 32 high. The gap to the next label
        // is not part of it; that stays in dy.
        sheet.paperHeight = sheet.y0 + sheet.labelHeight;
        // A continuous roll has no gap, so the pitch in the line is replaced, though it must still
        // be a readable number.
        if (sheet.continuous)
            sheet.dy = sheet.labelHeight;
    }
    if (fields.size() == 10) {
        for (const QStringView alias : fields[9].split(u',', Qt::SkipEmptyParts)) {
            if (!alias.trimmed().isEmpty())
                sheet.aliases.append(alias.trimmed().toString());
        }
    }
    // Comes last because a roll's paperHeight and dy are settled just above.
    why = sheet.GeometryProblem();
    if (!why.isEmpty())
        return std::nullopt;
    return sheet;
}

SheetFileResult EtikorSheetFile::Read(const QByteArray& bytes, const QString& source)
{
    SheetFileResult result;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Bytes that are not UTF-8 refuse the file as a whole, unlike a bad line, which costs only
    // itself.
    if (utf8.hasError()) {
        result.problem = QCoreApplication::translate("EtikorSheetFile", "不是 UTF-8 文本");
        return result;
    }
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also drops the carriage return left by Windows line ends. The views point into
        // text, which has to live as long as the loop.
        const QStringView line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QString why;
        if (std::optional<StockSheet> sheet = ReadLine(line, why)) {
            sheet->source = source;
            result.sheets.append(std::move(*sheet));
        } else {
            ++result.skipped;
            // i counts blank and comment lines too, so i + 1 is the line's number in the file.
            result.Note(QCoreApplication::translate("EtikorSheetFile", "第 %1 行：%2").arg(i + 1).arg(why));
        }
    }
    return result;
}

QString EtikorSheetFile::FormatLine(const StockSheet& s)
{
    QStringList fields{Field(s.maker),
                       Field(s.part),
                       Field(s.description),
                       PaperText(s),
                       Short(s.labelWidth) + u'×' + Short(s.labelHeight),
                       QString::number(s.columns) + u'×' + QString::number(s.rows),
                       Short(s.x0) + u',' + Short(s.y0),
                       Short(s.dx) + u',' + Short(s.dy),
                       Short(s.cornerRadius)};
    if (!s.aliases.isEmpty()) {
        QStringList aliases;
        // A comma separates aliases, so one inside an alias is removed: "A,1" is written as "A1".
        for (const QString& alias : s.aliases)
            aliases.append(Field(alias).remove(u','));
        fields.append(aliases.join(u','));
    }
    return fields.join(QStringLiteral(" | "));
}
