/*
 * Turns template text into lines of pieces once, then puts those pieces together again for each
 * record asked for. Compile scans the text from left to right and settles names, positions and
 * formats against the table, so a bad template fails there with a position and a good one needs no
 * name lookup later. Expand walks the lines and asks ExpandField for each piece, using the flags
 * Compile set on a line to decide whether it may vanish. Cell pieces hold column indexes, so
 * Expand needs a table with the same column layout as the one given to Compile.
 */
#include "records/RecordTemplate.h"

#include "records/RecordTable.h"

#include <QCoreApplication>

namespace {

const QString kSerial = QStringLiteral("序号");
const QString kDate = QStringLiteral("日期");

QString At(qsizetype position, const QString& what)
{
    // The detail goes in last, so a percent sequence inside it, say from a quoted column name, is
    // not taken for a place marker.
    return QCoreApplication::translate("RecordTemplate", "模板第 %1 个字符处：%2").arg(position).arg(what);
}

// Nine digits at most, so the number (up to 999999999) fits an int and toInt cannot overflow; a
// longer run of digits is looked up as a column name.
bool AllAsciiDigits(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

std::optional<CRecordTemplate> CRecordTemplate::Compile(const QString& text, const CRecordTable& table,
                                                        TemplateError* error)
{
    // Position 0 stands for the template as a whole, and its message then gets no position in
    // front.
    const auto fail = [&](qsizetype position, const QString& message) -> std::optional<CRecordTemplate> {
        if (error)
            *error = TemplateError{position, position > 0 ? At(position, message) : message};
        return std::nullopt;
    };
    if (text.size() > kMaxLength)
        return fail(0, QCoreApplication::translate("RecordTemplate", "模板太长：超过 %1 个字符。").arg(kMaxLength));

    CRecordTemplate compiled;
    // There is at least one line from the start, so back() is valid throughout; an empty template
    // is one empty line.
    compiled.m_lines.emplace_back();
    // Adjoining text joins the last Text piece: a$$b arrives as three parts but ends as the single
    // piece a$b.
    const auto addText = [&](QStringView piece) {
        Line& line = compiled.m_lines.back();
        if (line.pieces.empty() || line.pieces.back().kind != Piece::Kind::Text)
            line.pieces.push_back(Piece{});
        line.pieces.back().text += piece;
        line.hasText = true;
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\n') {
            compiled.m_lines.emplace_back();
            ++i;
            continue;
        }
        // A $ that begins neither $$ nor ${ is text too. The search for the end starts one
        // character on, so the loop advances even when c is that $: $5$$ gives $5 first, then the
        // escaped dollar sign.
        if (c != u'$' || i + 1 >= text.size() || (text[i + 1] != u'$' && text[i + 1] != u'{')) {
            // Plain text up to the next $ or line break, in one piece.
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != u'$' && text[end] != u'\n')
                ++end;
            addText(QStringView(text).mid(i, end - i));
            i = end;
            continue;
        }
        if (text[i + 1] == u'$') {
            addText(u"$");
            i += 2;
            continue;
        }
        const qsizetype open = i;
        qsizetype close = i + 2;
        // The first } ends the field, so a default cannot contain one, and a line break stops the
        // search, so a field must close on the line it opens on.
        while (close < text.size() && text[close] != u'}' && text[close] != u'\n') {
            if (text[close] == u'$')
                return fail(close + 1,
                            QCoreApplication::translate("RecordTemplate", "${…} 里不能再有 $：字段不嵌套。"));
            ++close;
        }
        if (close >= text.size() || text[close] != u'}')
            return fail(open + 1, QCoreApplication::translate("RecordTemplate", "${ 没有配对的 }。"));
        const QString body = text.mid(open + 2, close - open - 2);
        i = close + 1;

        // Whichever of : and = comes first decides how the rest is read: 规格=a:b has the default
        // a:b, while 单价:%.2f=0 has the format %.2f and the default 0. Only the name is trimmed;
        // spaces in a default stay.
        const qsizetype stop = [&] {
            for (qsizetype k = 0; k < body.size(); ++k) {
                if (body[k] == u':' || body[k] == u'=')
                    return k;
            }
            return body.size();
        }();
        const QString name = body.left(stop).trimmed();
        QString formatText;
        QString defaultText;
        if (stop < body.size() && body[stop] == u':') {
            const qsizetype equals = body.indexOf(u'=', stop + 1);
            formatText = body.mid(stop + 1, equals < 0 ? -1 : equals - stop - 1);
            if (equals >= 0)
                defaultText = body.mid(equals + 1);
        } else if (stop < body.size()) {
            defaultText = body.mid(stop + 1);
        }

        Piece piece;
        if (name.isEmpty())
            return fail(open + 1, QCoreApplication::translate("RecordTemplate", "字段 ${} 没有列名。"));
        // Indexing just past the prefix is in range because a name equal to it was accepted
        // before. A longer name without a sign there, such as 日期码, is an ordinary column name.
        const bool isDate =
            name == kDate || (name.startsWith(kDate) && (name[kDate.size()] == u'+' || name[kDate.size()] == u'-'));
        if (isDate) {
            piece.kind = Piece::Kind::Date;
            const QString offset = name.mid(kDate.size()).trimmed();
            if (!offset.isEmpty()) {
                bool ok = false;
                const int days = offset.toInt(&ok);
                if (!ok || (offset[0] != u'+' && offset[0] != u'-') || days < -100000 || days > 100000)
                    return fail(
                        open + 1,
                        QCoreApplication::translate("RecordTemplate", "“%1”：日期后只能加减天数，如 ${日期+30}。")
                            .arg(name));
                piece.days = days;
            }
            piece.text = formatText;
        } else {
            // Reserved names and digits are tried before the header's names, so a column itself
            // called 序号 or 日期 can be reached only by its position.
            if (name == kSerial) {
                piece.kind = Piece::Kind::Serial;
            } else if (AllAsciiDigits(name)) {
                const int position = name.toInt();
                if (position < 1 || position > table.ColumnCount())
                    return fail(open + 1,
                                QCoreApplication::translate("RecordTemplate", "表中没有第 %1 列（共 %2 列）。")
                                    .arg(name)
                                    .arg(table.ColumnCount()));
                piece.kind = Piece::Kind::Cell;
                piece.column = position - 1;
            } else if (const std::optional<int> column = table.ColumnIndex(name)) {
                piece.kind = Piece::Kind::Cell;
                piece.column = *column;
            } else {
                return fail(open + 1,
                            QCoreApplication::translate("RecordTemplate", "表中没有名为“%1”的列。").arg(name));
            }
            piece.text = defaultText;
            if (stop < body.size() && body[stop] == u':') {
                piece.format = CNumberFormat::Parse(formatText);
                if (!piece.format)
                    return fail(open + 1,
                                QCoreApplication::translate("RecordTemplate",
                                                            "不认识的数字格式“%1”（可用 %d、%.2f、%06d、%'.2f）。")
                                    .arg(formatText));
            }
        }
        Line& line = compiled.m_lines.back();
        // A field leaves hasText alone; that is how Expand tells a line of fields only from one
        // with text of its own.
        line.pieces.push_back(std::move(piece));
        line.hasFields = true;
    }
    return compiled;
}

// Gives one piece's text for the record; an empty result counts as an empty field when Expand
// decides whether to leave the line out.
QString CRecordTemplate::ExpandField(const Piece& piece, const CRecordTable& table, std::int64_t record,
                                     const TemplateContext& context, std::atomic<std::uint64_t>* notNumbers) const
{
    switch (piece.kind) {
    case Piece::Kind::Text:
        return piece.text;
    case Piece::Kind::Serial: {
        long long serial = 0;
        long long step = 0;
        // The number is serialStart + serialStep * record with record from 0: start 10 and step 5
        // give 20 for record 2. If it does not fit 64 bits the field is empty rather than a
        // wrapped number.
        if (__builtin_mul_overflow(context.serialStep, record, &step)
            || __builtin_add_overflow(context.serialStart, step, &serial))
            return {};
        return piece.format ? piece.format->Format(serial) : QString::number(serial);
    }
    case Piece::Kind::Date:
        return context.today.addDays(piece.days).toString(piece.text.isEmpty() ? context.dateFormat : piece.text);
    case Piece::Kind::Cell:
        break;
    }
    QString cell = table.Cell(record, piece.column);
    // The default steps in before formatting, so it passes through the number format as a cell
    // would. A cell empty without a default returns early and is not counted as a non-number.
    if (cell.isEmpty())
        cell = piece.text;
    if (!piece.format || cell.isEmpty())
        return cell;
    if (std::optional<QString> formatted = piece.format->Format(cell))
        return *formatted;
    // Relaxed order is enough for a plain tally: increments are not lost, and no other data is
    // published through it.
    if (notNumbers)
        notNumbers->fetch_add(1, std::memory_order_relaxed);
    return cell;
}

QString CRecordTemplate::Expand(const CRecordTable& table, std::int64_t record, const TemplateContext& context,
                                std::atomic<std::uint64_t>* notNumbers) const
{
    QString out;
    // A flag rather than a test for empty output, because a kept first line may itself be empty: a
    // template of a line break and A must still give the break before A.
    bool first = true;
    for (const Line& line : m_lines) {
        QString text;
        bool allEmpty = true;
        for (const Piece& piece : line.pieces) {
            const QString part = ExpandField(piece, table, record, context, notNumbers);
            if (piece.kind != Piece::Kind::Text && !part.isEmpty())
                allEmpty = false;
            text += part;
        }
        // Blank template lines have no fields and so stay. Even one space beside a field is text
        // and keeps the line. A line left out takes its line break with it.
        if (line.hasFields && !line.hasText && allEmpty)
            continue;
        if (!first)
            out += u'\n';
        out += text;
        first = false;
    }
    return out;
}
