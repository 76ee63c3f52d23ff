#include "cli/ScriptCommands.h"

#include "cli/JsonWriter.h"
#include "core/MessageSink.h"
#include "labels/AnsiCodePage.h"
#include "labels/EtikorDoc.h"

#include <QByteArray>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct ScriptRequest
{
    QString command;
    QByteArray codePage;
    QStringList files;
};

// Parses "--labels|--grid [--codepage NAME] [--] FILE...". On a usage error
// the message is reported and nothing is returned.
std::optional<ScriptRequest> Parse(const QStringList& arguments)
{
    ScriptRequest request;
    request.command = arguments.value(1);
    bool optionsEnded = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--codepage")) {
            if (i + 1 >= arguments.size()) {
                Messages::Warning(QStringLiteral("--codepage 后面缺少代码页名称。"));
                return std::nullopt;
            }
            request.codePage = arguments[++i].toLatin1();
            if (!CAnsiCodePage::IsKnown(request.codePage)) {
                Messages::Warning(QStringLiteral("不认识的代码页：%1").arg(arguments[i]));
                return std::nullopt;
            }
        } else if (!optionsEnded && arg.startsWith(QLatin1String("--"))) {
            Messages::Warning(QStringLiteral("不认识的选项：%1").arg(arg));
            return std::nullopt;
        } else {
            request.files.append(arg);
        }
    }
    if (request.files.isEmpty()) {
        Messages::Warning(QStringLiteral("%1 需要至少一个标签文件。").arg(request.command));
        return std::nullopt;
    }
    return request;
}

// Buffered standard output that remembers whether a write failed.
class COutput
{
public:
    explicit COutput(std::FILE* file) : m_file(file) {}

    QByteArray& Buffer() { return m_buffer; }

    void FlushIfFull()
    {
        if (m_buffer.size() >= (1 << 20))
            (void)Flush(); // a failure is remembered and reported at the end
    }

    [[nodiscard]] bool Flush()
    {
        if (!m_buffer.isEmpty() && m_ok)
            m_ok = std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_file) == size_t(m_buffer.size());
        m_buffer.clear();
        if (m_ok)
            m_ok = std::fflush(m_file) == 0;
        return m_ok;
    }

private:
    std::FILE* m_file;
    QByteArray m_buffer;
    bool m_ok = true;
};

} // namespace

QString CommandLineUsage()
{
    return QStringLiteral(
        "用法：\n"
        "  etikor --labels [--codepage 代码页] 文件...   以 JSON Lines 输出全部标签\n"
        "  etikor --grid [--codepage 代码页] 文件...     以 JSON 输出页面网格\n"
        "  etikor --help | --version\n");
}

bool IsScriptCommand(const QStringList& arguments)
{
    return arguments.value(1).startsWith(QLatin1String("--"));
}

std::optional<int> RunScriptCommand(const QStringList& arguments, std::FILE* out)
{
    const QString command = arguments.value(1);
    if (command != QLatin1String("--labels") && command != QLatin1String("--grid"))
        return std::nullopt;

    const std::optional<ScriptRequest> request = Parse(arguments);
    if (!request)
        return kExitUsage;

    CAnsiCodePage::SetOverride(request->codePage);
    CEtikorDoc doc;
    for (const QString& file : request->files) {
        if (!doc.ImportLabelFile(file).ok())
            return kExitFailed;
    }

    COutput output(out);
    if (request->command == QLatin1String("--labels")) {
        QByteArray& buffer = output.Buffer();
        for (qint64 i = 0; i < doc.m_labels.size(); ++i) {
            AppendJsonString(buffer, doc.m_labels.at(i));
            buffer.append('\n');
            output.FlushIfFull();
        }
    } else {
        output.Buffer().append(QStringLiteral("{\"labels\": %1, \"cols\": %2, \"rows\": %3, \"perPage\": %4, \"pages\": %5}\n")
                                   .arg(doc.m_labels.size())
                                   .arg(doc.m_nCols)
                                   .arg(doc.m_nRows)
                                   .arg(doc.m_nPerPage)
                                   .arg(doc.m_nPages)
                                   .toUtf8());
    }
    if (!output.Flush()) {
        Messages::Warning(QStringLiteral("写入标准输出失败。"));
        return kExitFailed;
    }
    return kExitOk;
}
