// A template that compiles must expand, for every record of a small table,
// to what a plain one-pass reading of the template gives; one that is
// refused must be refused by that reading too, at the same position.
//
// The input is the template's UTF-8 text.

#include "FuzzSupport.h"

#include "records/NumberFormat.h"
#include "records/RecordTable.h"
#include "records/RecordTemplate.h"

#include <optional>

namespace {

// Header of five columns and three records. The cells cover a plain number, text where a number
// may be formatted, a number with spaces around it and empty cells. The fourth header only begins
// with the serial field's name, and the fifth equals the date field's name, so it can be read by
// its number 5 but not by name.
const char kTable[] = "品名,规格,单价,序号x,日期\n苹果,500g,3.5,7,\n梨,,abc,,x\n,, 12 ,,\n";

// What the direct reading gives for one record: the lines to expect, or ok false with the position
// of the refusal and no lines.
struct Reading
{
    bool ok = true;
    qsizetype position = 0;
    QStringList lines;
};

// Reads the template directly, field by field, for one record.
Reading Reference(const QString& t, const CRecordTable& table, std::int64_t record, const TemplateContext& context)
{
    Reading out;
    // Checked before any scanning, so an overlong template is refused at position 0 whatever else
    // is wrong in it.
    if (t.size() > CRecordTemplate::kMaxLength)
        return Reading{false, 0, {}};
    QString line;
    bool hasText = false, hasFields = false, allEmpty = true;
    const auto endLine = [&] {
        // A line is dropped when it has fields, no literal text and only empty values: "${2}"
        // vanishes for the second record, whose second cell is empty. A blank line without fields
        // stays, and a single space counts as text.
        if (!(hasFields && !hasText && allEmpty))
            out.lines.append(line);
        line.clear();
        hasText = hasFields = false;
        allEmpty = true;
    };
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == u'\n') {
            endLine();
            ++i;
        } else if (t[i] == u'$' && i + 1 < t.size() && t[i + 1] == u'$') {
            line += u'$';
            hasText = true;
            i += 2;
        } else if (t[i] == u'$' && i + 1 < t.size() && t[i + 1] == u'{') {
            const qsizetype close = t.indexOf(u'}', i + 2);
            const qsizetype dollar = t.indexOf(u'$', i + 2);
            const qsizetype newline = t.indexOf(u'\n', i + 2);
            // A dollar inside the field is tested before the missing brace, so it decides the
            // position. Positions count from 1: "${a$}" has its second dollar at index 3 and is
            // refused at 4.
            if (dollar >= 0 && (close < 0 || dollar < close) && (newline < 0 || dollar < newline))
                return Reading{false, dollar + 1, {}};
            // A field must close on its own line; otherwise the position is that of its opening
            // dollar.
            if (close < 0 || (newline >= 0 && newline < close))
                return Reading{false, i + 1, {}};
            const QString body = t.mid(i + 2, close - i - 2);
            const qsizetype colon = body.indexOf(u':');
            const qsizetype equals = body.indexOf(u'=');
            // Whichever of colon and equals comes first decides the form. "3:0.00=none" has format
            // "0.00" and fallback "none", while "3=a:b" has no format and the fallback "a:b".
            const qsizetype stop = colon >= 0 && (equals < 0 || colon < equals) ? colon : equals;
            const QString name = (stop < 0 ? body : body.left(stop)).trimmed();
            const bool formatted = stop >= 0 && stop == colon;
            const qsizetype formatEnd = formatted ? body.indexOf(u'=', colon + 1) : -1;
            const QString format =
                formatted ? body.mid(colon + 1, formatEnd < 0 ? -1 : formatEnd - colon - 1) : QString();
            const QString fallback = formatted ? (formatEnd < 0 ? QString() : body.mid(formatEnd + 1))
                                               : (stop < 0 ? QString() : body.mid(stop + 1));
            QString value;
            if (name.isEmpty())
                return Reading{false, i + 1, {}};
            // Tested before the table's columns, so the date wins over a header of the same name.
            // A bare sign without digits fails toInt and is refused.
            if (name == u"日期" || name.startsWith(u"日期+") || name.startsWith(u"日期-")) {
                bool ok = true;
                const int days = name.size() > 2 ? name.mid(2).toInt(&ok) : 0;
                if (!ok || days < -100000 || days > 100000)
                    return Reading{false, i + 1, {}};
                value = context.today.addDays(days).toString(format.isEmpty() ? context.dateFormat : format);
            } else {
                std::optional<CNumberFormat> number;
                // Even an empty format after the colon goes to Parse, which decides whether it is
                // accepted.
                if (formatted) {
                    number = CNumberFormat::Parse(format);
                    if (!number)
                        return Reading{false, i + 1, {}};
                }
                if (name == u"序号") {
                    const long long n = context.serialStart + context.serialStep * record;
                    value = number ? number->Format(n) : QString::number(n);
                } else {
                    int column = -1;
                    // At most nine digits, so toInt cannot overflow; a longer run of digits is
                    // looked up as a header instead. Column numbers start at 1, so "0" becomes -1
                    // and is refused below.
                    bool digits = !name.isEmpty() && name.size() <= 9;
                    for (const QChar c : name)
                        digits = digits && c >= u'0' && c <= u'9';
                    if (digits)
                        column = name.toInt() - 1;
                    else if (const std::optional<int> found = table.ColumnIndex(name))
                        column = *found;
                    if (column < 0 || column >= table.ColumnCount())
                        return Reading{false, i + 1, {}};
                    value = table.Cell(record, column);
                    // The fallback replaces an empty cell before formatting, so it is formatted as
                    // well. Where the format gives no result, the value stays as it was.
                    if (value.isEmpty())
                        value = fallback;
                    if (number && !value.isEmpty())
                        value = number->Format(value).value_or(value);
                }
            }
            line += value;
            hasFields = true;
            allEmpty = allEmpty && value.isEmpty();
            i = close + 1;
        } else {
            line += t[i++];
            hasText = true;
        }
    }
    // The last line has no line feed to end it.
    endLine();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto table = CRecordTable::FromText(kTable, {}, QStringLiteral("fuzz.csv"));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TemplateContext context;
    // A fixed day keeps a failing input repeatable; being a leap day, it also lets day offsets
    // cross the end of February.
    context.today = QDate(2024, 2, 29);
    TemplateError error;
    const std::optional<CRecordTemplate> compiled = CRecordTemplate::Compile(text, *table, &error);
    for (std::int64_t record = 0; record < table->RecordCount(); ++record) {
        const Reading expected = Reference(text, *table, record, context);
        // Refusal depends on the template and the headers, not on the record, so the first record
        // settles it.
        FUZZ_CHECK(compiled.has_value() == expected.ok);
        if (!compiled) {
            FUZZ_CHECK(error.position == expected.position);
            return 0;
        }
        FUZZ_CHECK(compiled->Expand(*table, record, context) == expected.lines.join(u'\n'));
    }
    return 0;
}
