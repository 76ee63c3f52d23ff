// A text block's words, expanded for a label from a label file, must give
// what a plain regular-expression reading of the rule gives: $$ is one $,
// ${1} and ${文本} the whole label, ${行N} its Nth line, any other ${…}
// as written.
//
// The input is the words' UTF-8 text, then a NUL byte and the label's.

#include "FuzzSupport.h"

#include "render/BlockText.h"

#include <QRegularExpression>

namespace {

// The expanded words, and whether they named a part of the label.
QString Reference(const QString& words, const QString& label, bool& usesLabel)
{
    usesLabel = false;
    static const QRegularExpression token(QStringLiteral(R"(\$\$|\$\{([^}]*)\})"));
    static const QRegularExpression lineField(QStringLiteral(R"(\A行(\d{1,9})\z)"));
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = label.split(lineEnd);
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : token.globalMatch(words)) {
        out += words.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        if (m.captured(0) == QStringLiteral("$$")) {
            out += u'$';
            continue;
        }
        const QString name = m.captured(1);
        const QRegularExpressionMatch line = lineField.match(name);
        if (name == QStringLiteral("1") || name == QStringLiteral("文本")) {
            out += label;
            usesLabel = true;
        } else if (line.hasMatch() && line.captured(1).toInt() > 0) {
            out += lines.value(line.captured(1).toInt() - 1);
            usesLabel = true;
        } else {
            out += m.captured(0);
        }
    }
    return out + words.mid(at);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString words = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    const QString label = nul < 0 ? QStringLiteral("苹果\r\n12.50\n\n末行") : QString::fromUtf8(bytes.mid(nul + 1));
    const CBlockText compiled(words);
    bool usesLabel = false;
    const QString expected = Reference(words, label, usesLabel);
    FUZZ_CHECK(compiled.Expand(label) == expected);
    FUZZ_CHECK(compiled.Fixed() == !usesLabel);
    return 0;
}
