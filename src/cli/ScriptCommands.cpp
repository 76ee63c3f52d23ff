#include "cli/ScriptCommands.h"

#include "cli/JsonWriter.h"
#include "cli/ProgressLines.h"
#include "cli/SheetFilePattern.h"
#include "core/MessageSink.h"
#include "core/OptionNumber.h"
#include "labels/AnsiCodePage.h"
#include "labels/EtikorDoc.h"
#include "labels/LabelSource.h"
#include "labels/QuoteStyle.h"
#include "labels/SheetPlanOptions.h"
#include "render/SheetExport.h"

#include <QByteArray>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The resolutions --png accepts: a sheet of A4 at 2400 dpi is already 560 million pixels.
constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 2400;

const QString kLabels = QStringLiteral("--labels");
const QString kGrid = QStringLiteral("--grid");
const QString kPdf = QStringLiteral("--pdf");
const QString kPng = QStringLiteral("--png");

bool IsExport(const QString& command) { return command == kPdf || command == kPng; }

struct ScriptRequest
{
    QString command;
    QByteArray codePage;
    std::optional<QuoteStyle> quotes;
    QStringList files;
    QString output; // --pdf: the file; --png: the file name pattern
    std::optional<CSheetFilePattern> pattern;
    int dpi = 0;
    SheetPlan plan; // --start, --copies
};

// Parses "--labels|--grid [--codepage NAME] [--] FILE...", and
// "--pdf OUT" or "--png PATTERN --dpi N" in front of the same. On a usage
// error the message is reported and nothing is returned.
std::optional<ScriptRequest> Parse(const QStringList& arguments, std::uint32_t perPage)
{
    ScriptRequest request;
    request.command = arguments.value(1);
    qsizetype first = 2;
    if (IsExport(request.command)) {
        request.output = arguments.value(2);
        if (request.output.isEmpty() || request.output.startsWith(QLatin1String("--"))) {
            Messages::Warning(QStringLiteral("%1 后面缺少输出文件名。").arg(request.command));
            return std::nullopt;
        }
        first = 3;
    }
    bool optionsEnded = false;
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--codepage")) {
            if (i + 1 >= arguments.size()) {
                Messages::Warning(QStringLiteral("--codepage 后面缺少代码页名称。"));
                return std::nullopt;
            }
            request.codePage = arguments[++i].toLatin1();
            if (CAnsiCodePage::IsWideUnicode(request.codePage)) {
                Messages::Warning(QStringLiteral("代码页 %1 不能用于标签文件：其中逗号、引号和换行不是单个字节。"
                                                 "以字节顺序标记（BOM）开头的 UTF-16 文件会被自动识别；"
                                                 "没有 BOM 的，请另存为 UTF-8 或 GBK。")
                                      .arg(arguments[i]));
                return std::nullopt;
            }
            if (!CAnsiCodePage::IsKnown(request.codePage)) {
                Messages::Warning(QStringLiteral("不认识的代码页：%1").arg(arguments[i]));
                return std::nullopt;
            }
        } else if (!optionsEnded && arg == QLatin1String("--quotes")) {
            request.quotes = i + 1 < arguments.size() ? CQuoteStyle::Parse(arguments[i + 1]) : std::nullopt;
            if (!request.quotes) {
                Messages::Warning(
                    QStringLiteral("--quotes 后面须是 label（标签文件规则）或 standard（电子表格规则）。"));
                return std::nullopt;
            }
            ++i;
        } else if (!optionsEnded && arg == QLatin1String("--dpi") && request.command == kPng) {
            QString error;
            const std::optional<QString> value =
                i + 1 < arguments.size() ? std::optional<QString>(arguments[++i]) : std::nullopt;
            const std::optional<std::int64_t> dpi =
                ReadOptionNumber(arg, value, kMinDpi, kMaxDpi, QStringLiteral("--dpi 后面缺少分辨率。"), &error);
            if (!dpi) {
                Messages::Warning(error);
                return std::nullopt;
            }
            request.dpi = int(*dpi);
        } else if (!optionsEnded && (arg == QLatin1String("--start") || arg == QLatin1String("--copies"))
                   && IsExport(request.command)) {
            // Whether the start lies on the sheet is checked in RunExport, once the layout is read.
            const std::optional<QString> value =
                i + 1 < arguments.size() ? std::optional<QString>(arguments[++i]) : std::nullopt;
            if (const QString error = arg == QLatin1String("--start") ? ReadSheetStart(value, perPage, request.plan)
                                                                      : ReadSheetCopies(value, request.plan);
                !error.isEmpty()) {
                Messages::Warning(error);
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
    if (request.command == kPng) {
        if (request.dpi == 0) {
            Messages::Warning(QStringLiteral("--png 需要用 --dpi 给出分辨率。"));
            return std::nullopt;
        }
        QString error;
        request.pattern = CSheetFilePattern::Parse(request.output, &error);
        if (!request.pattern) {
            Messages::Warning(error);
            return std::nullopt;
        }
    }
    return request;
}

int RunExport(const CEtikorDoc& doc, const ScriptRequest& request)
{
    if (!doc.m_labels.isEmpty() && doc.m_nPerPage == 0)
        Messages::Notice(QStringLiteral("按现在的尺寸，一页放不下一个标签；导出的是一张空白页。"));
    if (const QString refusal = StartBeyondSheet(request.plan, doc.m_nPerPage); !refusal.isEmpty()) {
        Messages::Warning(refusal);
        return kExitFailed;
    }
    CProgressLines lines;
    const ExportProgress progress = [&lines](std::int64_t done, std::int64_t total) { lines(done, total); };
    const auto sheetFile = [&request](std::int64_t sheetNumber) { return request.pattern->FileName(sheetNumber); };
    const bool ok = request.command == kPdf ? ExportPdf(doc, request.output, request.plan, progress)
                                            : ExportPngs(doc, sheetFile, request.dpi, request.plan, progress);
    return ok ? kExitOk : kExitFailed;
}

// Buffered standard output that remembers whether a write failed.
class COutput
{
public:
    explicit COutput(std::FILE* file) : m_file(file) { }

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
        "  etikor [文件]                    打开窗口；给出标签文件时把它作为文档打开\n"
        "  etikor -p 文件 [--start N] [--copies K]\n"
        "      把文件的各张纸打印到默认打印机，不显示窗口\n"
        "  etikor -pt 文件 打印机 [驱动程序 端口] [--start N] [--copies K]\n"
        "      把文件的各张纸打印到指定的打印机（驱动程序和端口不起作用），不显示窗口\n"
        "  etikor -Register | -Unregister   在桌面添加或删除 Etikor 的程序项（-Unregister 也删除设置）\n"
        "  etikor --labels [选项] 文件...   以 JSON Lines 输出全部标签\n"
        "  etikor --grid [选项] 文件...     以 JSON 输出页面网格\n"
        "  etikor --pdf 输出.pdf [选项] 文件...\n"
        "      把各张纸导出为一个 PDF，每张纸一页；输出为 - 时写到标准输出\n"
        "  etikor --png 模式 --dpi 分辨率 [选项] 文件...\n"
        "      每张纸导出一个 PNG；模式中的 %d 换成纸的编号（从 1 起），%% 表示 %\n"
        "  etikor --help | --version        显示本用法或版本\n"
        "选项：\n"
        "  --codepage 代码页          标签文件的代码页（GBK、GB18030、Big5、UTF-8 …）\n"
        "  --quotes label|standard    引号按标签文件规则（默认）或电子表格规则读取\n"
        "  --start N                  （--pdf、--png、-p、-pt）第一张纸从第 N 个标签位置开始，前面的留空\n"
        "  --copies K                 （--pdf、--png、-p、-pt）每个标签连续印 K 份（1–999）\n"
        "文件为 - 时从标准输入读取。\n");
}

int ReportUsageError(const QString& message)
{
    const QByteArray text = message.toUtf8() + '\n' + CommandLineUsage().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    return kExitUsage;
}

bool IsScriptCommand(const QStringList& arguments)
{
    const QString first = arguments.value(1);
    if (!first.startsWith(QLatin1String("--")))
        return false;
    if (first == kLabels || first == kGrid || IsExport(first) || first == QLatin1String("--help")
        || first == QLatin1String("--version"))
        return true;
    // "--copies 2 -p FILE" is a print command whose options come first.
    return !arguments.contains(QLatin1String("-p")) && !arguments.contains(QLatin1String("-pt"));
}

bool ScriptCommandPaints(const QString& command) { return IsExport(command); }

std::optional<int> RunScriptCommand(const QStringList& arguments, std::FILE* out)
{
    const QString command = arguments.value(1);
    if (command != kLabels && command != kGrid && !IsExport(command))
        return std::nullopt;

    const std::optional<ScriptRequest> request = Parse(arguments, CellsPerSheet());
    if (!request)
        return kExitUsage;

    CAnsiCodePage::SetOverride(request->codePage);
    CQuoteStyle::SetOverride(request->quotes);
    // Labels may come from a pipe: "-" is standard input.
    CLabelSource::SetStreamsAllowed(true);
    CEtikorDoc doc;
    // A file that cannot be read has been named, with the reason, by the document.
    for (const QString& file : request->files) {
        if (!doc.ImportLabelFile(file).ok())
            return kExitFailed;
    }
    if (IsExport(request->command))
        return RunExport(doc, *request);

    COutput output(out);
    if (request->command == kLabels) {
        QByteArray& buffer = output.Buffer();
        for (qint64 i = 0; i < doc.m_labels.size(); ++i) {
            AppendJsonString(buffer, doc.m_labels.at(i));
            buffer.append('\n');
            output.FlushIfFull();
        }
    } else {
        output.Buffer().append(
            QStringLiteral("{\"labels\": %1, \"cols\": %2, \"rows\": %3, \"perPage\": %4, \"pages\": %5}\n")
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
