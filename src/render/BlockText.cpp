#include "render/BlockText.h"

#include <QStringView>

namespace {

// The field's line: 0 for the whole text, n for ${行n}, -1 for no field of ours.
int FieldLine(QStringView name)
{
    if (name == u"1" || name == u"文本")
        return 0;
    if (!name.startsWith(u'行'))
        return -1;
    const QStringView digits = name.sliced(1);
    // Nine digits at most: a line past that is never there anyway.
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    int line = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        line = line * 10 + (c.unicode() - u'0');
    }
    return line > 0 ? line : -1;
}

// The nth line (from 1) of text, as the label text painter splits it.
QStringView LineOf(QStringView text, int n)
{
    qsizetype start = 0;
    for (int index = 1;; ++index) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (index == n)
            return text.sliced(start, end - start);
        if (end == text.size())
            return {};
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
}

} // namespace

CBlockText::CBlockText(const QString& words)
{
    QString pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            m_pieces.push_back(Piece{pending, -1});
        pending.clear();
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] != u'$' || i + 1 == words.size()) {
            pending += words[i];
            continue;
        }
        if (words[i + 1] == u'$') {
            pending += u'$';
            ++i;
            continue;
        }
        const qsizetype close = words[i + 1] == u'{' ? words.indexOf(u'}', i + 2) : -1;
        const int line = close < 0 ? -1 : FieldLine(QStringView(words).sliced(i + 2, close - i - 2));
        if (line < 0) {
            // Not ours: kept as written, up to its end.
            const qsizetype end = close < 0 ? i + 1 : close + 1;
            pending += QStringView(words).sliced(i, end - i);
            i = end - 1;
            continue;
        }
        flush();
        m_pieces.push_back(Piece{{}, line});
        m_fixed = false;
        i = close;
    }
    flush();
}

QString CBlockText::Expand(const QString& label) const
{
    if (m_pieces.size() == 1 && m_pieces.front().line < 0)
        return m_pieces.front().text;
    QString out;
    for (const Piece& piece : m_pieces) {
        if (piece.line < 0)
            out += piece.text;
        else if (piece.line == 0)
            out += label;
        else
            out += LineOf(label, piece.line);
    }
    return out;
}
