/*
 * Copies runs of ordinary text whole and stops only at a character that needs an escape.
 */
#include "cli/JsonWriter.h"

void AppendJsonString(QByteArray& out, QStringView text)
{
    static const char kHex[] = "0123456789abcdef";
    out.append('"');
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            out.append(text.sliced(plainFrom, upTo - plainFrom).toUtf8());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // The run before the escape goes out first, which keeps the text in order. Converting
        // whole runs also keeps surrogate pairs together; halves converted one by one would be
        // lost.
        flushPlain(i);
        plainFrom = i + 1;
        switch (c) {
        case u'"':
            out.append("\\\"");
            break;
        case u'\\':
            out.append("\\\\");
            break;
        case u'\n':
            out.append("\\n");
            break;
        case u'\r':
            out.append("\\r");
            break;
        case u'\t':
            out.append("\\t");
            break;
        case u'\b':
            out.append("\\b");
            break;
        case u'\f':
            out.append("\\f");
            break;
        default:
            out.append("\\u00");
            out.append(kHex[(c >> 4) & 0xF]);
            out.append(kHex[c & 0xF]);
            break;
        }
    }
    flushPlain(text.size());
    out.append('"');
}
