/*
 * Holds the table that says how each command-line option is spelt, which commands take it and what
 * it sets, and finds rows in it by spelling or by command. CCommandLineInfo::Parse looks up the
 * row for an argument and hands the row's Name() to QCommandLineParser; ReadCommand and ReadPrint
 * then check takenBy and call the row's set function, where it has one. A set function writes into
 * the CCommandLineInfo it is given and returns an error message, empty on success. Some of them
 * read m_nShellCommand, so the command must be stored before they run.
 */
#include "session/CommandLineOptions.h"

#include "core/OptionNumber.h"
#include "labels/AnsiCodePage.h"
#include "labels/QuoteStyle.h"
#include "labels/SheetPlanOptions.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace {

using C = CCommandLineInfo;
using Value = std::optional<QString>;

// The resolutions --png accepts: a sheet of A4 at 2400 dpi is already 560 million pixels.
constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 2400;
// A label printer's: no printer's head has fewer dots than 100 an inch, or more than 1200.
constexpr int kMinThermalDpi = 100;
constexpr int kMaxThermalDpi = 1200;

// Serves both as the spelling of the restart row and as the prefix IsRestart tests. The row copies
// it, and the lists of commands below, when CommandLineOptions() is first called, so that first
// call must come after this file's constants are initialised, not from another file's static
// initialiser.
const QString kRestartPrefix = QStringLiteral("-RestartByRestartManager:");

// Shared by --pdf, --png, --zpl and --tspl. The message names the command the user typed by
// looking up its row from m_nShellCommand; that row exists, because this function is only reached
// through one of those four rows.
QString SetOutput(C& info, const Value& value, std::uint32_t)
{
    // A value beginning with "--" is an option written where the output belongs.
    if (!value || value->isEmpty() || value->startsWith(QLatin1String("--")))
        return QCoreApplication::translate("CommandLine", "%1 后面缺少输出文件名。")
            .arg(CommandLineOptionFor(info.m_nShellCommand)->spellings.first());
    // A lone "-" passes the tests above and is kept as it is, which the help texts of --pdf, --zpl
    // and --tspl give as standard output.
    info.m_strOutput = *value;
    return {};
}

// The name is stored before it is checked, so after an error m_codePage still holds the refused
// name; the error text is what tells the caller not to go on.
QString SetCodePage(C& info, const Value& value, std::uint32_t)
{
    // No value means the option was the last argument. An empty argument after it does count as a
    // value and goes on to the checks below.
    if (!value)
        return QCoreApplication::translate("CommandLine", "--codepage 后面缺少代码页名称。");
    info.m_codePage = value->toLatin1();
    // Asked before IsKnown, so that a UTF-16 name gets the advice about byte order marks whatever
    // IsKnown says of it. The messages quote the value itself and not m_codePage, where characters
    // outside Latin-1 are already lost.
    if (CAnsiCodePage::IsWideUnicode(info.m_codePage))
        return QCoreApplication::translate("CommandLine",
                                           "代码页 %1 不能用于标签文件：其中逗号、引号和换行不是单个字节。"
                                           "以字节顺序标记（BOM）开头的 UTF-16 文件会被自动识别；"
                                           "没有 BOM 的，请另存为 UTF-8 或 GBK。")
            .arg(*value);
    if (!CAnsiCodePage::IsKnown(info.m_codePage))
        return QCoreApplication::translate("CommandLine", "不认识的代码页：%1").arg(*value);
    return {};
}

QString SetQuotes(C& info, const Value& value, std::uint32_t)
{
    // A missing value and a word Parse does not know both end as nullopt, so one message serves
    // for both. Without --quotes this never runs, and m_quotes stays empty to say that no rule was
    // asked for.
    info.m_quotes = value ? CQuoteStyle::Parse(*value) : std::nullopt;
    if (!info.m_quotes)
        return QCoreApplication::translate("CommandLine",
                                           "--quotes 后面须是 label（标签文件规则）或 standard（电子表格规则）。");
    return {};
}

// The same option has two ranges, chosen by the command: 2000 lies within 1 to 2400 for --png but
// outside 100 to 1200 for --zpl and --tspl. The command is the first argument and is stored before
// the options are read, so it is known here wherever --dpi stands among them.
QString SetDpi(C& info, const Value& value, std::uint32_t)
{
    // A thermal printer's head has one of a few resolutions; a PNG any.
    const bool thermal = info.m_nShellCommand == C::ExportZpl || info.m_nShellCommand == C::ExportTspl;
    QString error;
    const std::optional<std::int64_t> dpi = ReadOptionNumber(
        QStringLiteral("--dpi"), value, thermal ? kMinThermalDpi : kMinDpi, thermal ? kMaxThermalDpi : kMaxDpi,
        QCoreApplication::translate("CommandLine", "--dpi 后面缺少分辨率。"), &error);
    // Left alone on failure, m_nDpi keeps its 0, which ReadCommand takes as "not given" when --png
    // needs a resolution. Both ranges start above 0, so 0 stays free for that meaning. Their upper
    // ends fit easily in an int.
    if (dpi)
        info.m_nDpi = int(*dpi);
    return error;
}

// Whether the start lies on the sheet is checked once the document is read.
QString SetStart(C& info, const Value& value, std::uint32_t cellsPerSheet)
{
    // The only set function that uses cellsPerSheet; the others leave the parameter unnamed
    // because all share one signature. It is 0 when Parse was called without a count.
    return ReadSheetStart(value, cellsPerSheet, info.m_plan);
}

QString SetCopies(C& info, const Value& value, std::uint32_t) { return ReadSheetCopies(value, info.m_plan); }

// Whether the library has the sheet is asked once the command runs.
QString SetSheet(C& info, const Value& value, std::uint32_t)
{
    // Parse takes whatever follows an option as its value, even another option: in "--sheet
    // --copies 3" the value is "--copies", and 3 is left among the plain arguments. Refusing "--"
    // here reports the missing name instead of searching for a sheet called "--copies". Trimming
    // serves the test alone; the value is stored with its spaces.
    if (!value || value->trimmed().isEmpty() || value->startsWith(QLatin1String("--")))
        return QCoreApplication::translate("CommandLine",
                                           "--sheet 后面缺少标签纸名称（厂家和型号，如 \"Avery L7160\"）。");
    info.m_strSheet = *value;
    return {};
}

QString SetLayout(C& info, const Value& value, std::uint32_t)
{
    // Only a truly empty name is refused, since spaces can be a file's name, and a lone "-"
    // passes, as it stands for standard input.
    if (!value || value->isEmpty() || value->startsWith(QLatin1String("--")))
        return QCoreApplication::translate("CommandLine", "--layout 后面缺少版式文件名。");
    info.m_strLayout = *value;
    return {};
}

// Also the set function of the --columns row. ReadCommand calls set for the command itself as well
// as for its options, so --columns reads its file as a table without --records being given.
// Neither row has a valueName, so the value is always empty here.
QString SetRecords(C& info, const Value&, std::uint32_t)
{
    info.m_records.records = true;
    return {};
}

// Turns the reading of records on by itself, as --separator and --quantity-column do: "--labels
// --no-header prices.csv" needs no --records.
QString SetNoHeader(C& info, const Value&, std::uint32_t)
{
    info.m_records.records = true;
    info.m_records.noHeader = true;
    return {};
}

QString SetSeparator(C& info, const Value& value, std::uint32_t)
{
    // A missing value becomes an empty string, which matches none of the words and so ends in the
    // same message as a wrong one. The words are compared with case, so "TAB" is refused. "\\t" is
    // a backslash and a t, the two characters that reach the program when a shell does not turn
    // them into a tab.
    const QString v = value.value_or(QString());
    info.m_records.records = true;
    if (v == u"," || v == u"comma")
        info.m_records.separator = ',';
    else if (v == u";" || v == u"semicolon")
        info.m_records.separator = ';';
    else if (v == u"\t" || v == u"\\t" || v == u"tab")
        info.m_records.separator = '\t';
    else
        return QCoreApplication::translate("CommandLine", "--separator 后面须是 ,（comma）、;（semicolon）或 tab。");
    return {};
}

QString SetQuantityColumn(C& info, const Value& value, std::uint32_t)
{
    if (!value || value->trimmed().isEmpty())
        return QCoreApplication::translate("CommandLine", "--quantity-column 后面缺少列名。");
    // Set only once the value has passed, and the column name is kept untrimmed. Whether the table
    // has such a column cannot be known here, as no file has been read yet.
    info.m_records.records = true;
    info.m_records.quantityColumn = *value;
    return {};
}

// An empty template is the layout's own: the record's cells, the title, the label's barcode.
QString SetTemplate(C& info, const Value& value, std::uint32_t)
{
    // Unlike --separator, a template does not switch records on, so it can also be given with
    // ordinary label files. An option left without its value counts as an empty template and is no
    // error.
    info.m_records.textTemplate = value.value_or(QString());
    return {};
}

QString SetTitleTemplate(C& info, const Value& value, std::uint32_t)
{
    info.m_records.titleTemplate = value.value_or(QString());
    return {};
}

QString SetBarcodeTemplate(C& info, const Value& value, std::uint32_t)
{
    info.m_records.barcodeTemplate = value.value_or(QString());
    return {};
}

// Negative numbers work although they begin with "-": Parse passes the argument after
// --serial-start on as its value without looking for a row, so "--serial-start -5" arrives here as
// "-5", inside the range from -10^15 to 10^15.
QString SetSerialStart(C& info, const Value& value, std::uint32_t)
{
    QString error;
    constexpr std::int64_t kLimit = 1000000000000000; // 10^15: any shop's numbers, far from overflow
    const std::optional<std::int64_t> start =
        ReadOptionNumber(QStringLiteral("--serial-start"), value, -kLimit, kLimit,
                         QCoreApplication::translate("CommandLine", "--serial-start 后面缺少数字。"), &error);
    // When no number could be read, serialStart keeps what it held, and the error returned below
    // says why.
    if (start)
        info.m_records.serialStart = *start;
    return error;
}

QString SetDateFormat(C& info, const Value& value, std::uint32_t)
{
    // An empty format is an error here, whereas an empty template is accepted. The pattern itself
    // is not examined.
    if (!value || value->isEmpty())
        return QCoreApplication::translate("CommandLine", "--date-format 后面缺少日期格式（如 yyyy-MM-dd）。");
    info.m_records.dateFormat = *value;
    return {};
}

// A restart after a crash starts like a bare command line: there is no saved state to restore.
bool IsRestart(const QString& argument)
{
    // The prefix has 25 characters, so the whole argument must have 61; what the identifier
    // contains is not looked at. The exact length matters most with -p and -pt: a matching
    // argument has a Flag row and is skipped by ReadPrint, while one of 60 characters finds no row
    // and becomes a usage error.
    return argument.startsWith(kRestartPrefix)
        && argument.size() == kRestartPrefix.size() + C::kRestartIdentifierLength;
}

// The commands reading label files, those painting sheets, and those
// following the layout.
const QList<C::Command> kReadLabels{C::ListLabels, C::ShowGrid,  C::ExportPdf,
                                    C::ExportPng,  C::ExportZpl, C::ExportTspl};
// These include the print commands, which is what lets -p and -pt take --start and --copies.
const QList<C::Command> kPaintSheets{C::FilePrint, C::FilePrintTo, C::ExportPdf,
                                     C::ExportPng, C::ExportZpl,   C::ExportTspl};
// The commands that paint sheets, and --grid: a different sheet changes the grid but not the list
// of labels, so --labels is not here.
const QList<C::Command> kFollowLayout{C::ShowGrid,  C::FilePrint, C::FilePrintTo, C::ExportPdf,
                                      C::ExportPng, C::ExportZpl, C::ExportTspl};
// Reading tables of records, and making labels of them.
const QList<C::Command> kReadRecords{C::ListLabels, C::ShowGrid,    C::ExportPdf, C::ExportPng,  C::ExportZpl,
                                     C::ExportTspl, C::ListColumns, C::FilePrint, C::FilePrintTo};
// Everything that reads a layout: all but the help, the version and the sheet list.
const QList<C::Command> kTakeLayout{C::ListLabels, C::ShowGrid,    C::ExportPdf, C::ExportPng,  C::ExportZpl,
                                    C::ExportTspl, C::ListColumns, C::FilePrint, C::FilePrintTo};
// The print commands are not in this list, so ReadPrint answers -p with --template, --serial-start
// or --date-format with a usage error.
const QList<C::Command> kMakeLabels{C::ListLabels, C::ExportPdf, C::ExportPng, C::ExportZpl, C::ExportTspl};

} // namespace

// Rules for a new row: its first spelling without the dashes must differ from every other row's,
// since Parse finds rows again by Name(), and "-x" beside "--x" would be confused. A valueName
// makes Parse take the next argument as the value. A Command row must have a command, which
// ReadCommand dereferences unchecked, and needs no takenBy, as the first option is exempt from
// that test; a second command after it is refused because its takenBy is empty. Texts are only
// marked for translation here, so they must be translated where they are shown.
const QList<CommandLineOption>& CommandLineOptions()
{
    using O = CommandLineOption;
    // Rows in the order the help shows them.
    static const QList<CommandLineOption> rows{
        {.spellings = {QStringLiteral("-p")},
         .role = O::Flag,
         .command = C::FilePrint,
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "把文件的各张纸打印到默认打印机，不显示窗口"),
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("-pt")},
         .role = O::Flag,
         .command = C::FilePrintTo,
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件 打印机 [驱动程序 端口]"),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "把文件的各张纸打印到指定的打印机（驱动程序和端口不起作用），不显示窗口。"
                                          "打印机写成 socket://主机[:端口]（端口默认 9100）时，标签以该地址在"
                                          "“打印机校准”中标记的语言（未标记时为 ZPL，203 dpi）直接发送过去"),
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("-Register"), QStringLiteral("-Regserver"), QStringLiteral("-RegisterPerUser"),
                       QStringLiteral("-RegserverPerUser")},
         .role = O::Flag,
         .command = C::AppRegister,
         .description = QT_TRANSLATE_NOOP("CommandLine", "在桌面添加 Etikor 的程序项"),
         .usage = O::OwnUsageLine,
         .anyCase = true},
        {.spellings = {QStringLiteral("-Unregister"), QStringLiteral("-Unregserver"),
                       QStringLiteral("-UnregisterPerUser"), QStringLiteral("-UnregserverPerUser")},
         .role = O::Flag,
         .command = C::AppUnregister,
         .description = QT_TRANSLATE_NOOP("CommandLine", "删除桌面的 Etikor 程序项和设置"),
         .usage = O::SameUsageLine,
         .anyCase = true},
        {.spellings = {QStringLiteral("-dde")},
         .role = O::Flag,
         .command = C::FileDde,
         .description = QT_TRANSLATE_NOOP("CommandLine", "与不带参数相同（为从 Windows 带来的启动方式保留）")},
        {.spellings = {QStringLiteral("-ddenoshow")},
         .role = O::Flag,
         .command = C::FileDdeNoShow,
         .description = QT_TRANSLATE_NOOP("CommandLine", "与不带参数相同（为从 Windows 带来的启动方式保留）")},
        {.spellings = {kRestartPrefix},
         .role = O::Flag,
         .description = QT_TRANSLATE_NOOP("CommandLine", "后接 36 个字符的标识：程序崩溃后重新启动时传来，不起作用"),
         .matches = IsRestart},
        {.spellings = {QStringLiteral("--labels")},
         .role = O::Command,
         .command = C::ListLabels,
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件..."),
         .description = QT_TRANSLATE_NOOP("CommandLine", "以 JSON Lines 输出全部标签"),
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--grid")},
         .role = O::Command,
         .command = C::ShowGrid,
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件..."),
         .description = QT_TRANSLATE_NOOP("CommandLine", "以 JSON 输出页面网格"),
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--pdf")},
         .role = O::Command,
         .command = C::ExportPdf,
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "输出.pdf"),
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件..."),
         .description = QT_TRANSLATE_NOOP("CommandLine", "把各张纸导出为一个 PDF，每张纸一页；输出为 - 时写到标准输出"),
         .set = SetOutput,
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--png")},
         .role = O::Command,
         .command = C::ExportPng,
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "模式"),
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件..."),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "每张纸导出一个 PNG，分辨率由 --dpi 给出；"
                                          "模式中的 %d 换成纸的编号（从 1 起），%% 表示 %"),
         .set = SetOutput,
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--zpl")},
         .role = O::Command,
         .command = C::ExportZpl,
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "输出.zpl"),
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件..."),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "把各页写成斑马（ZPL）标签打印机的指令，每页一个标签，"
                                          "分辨率由 --dpi 给出（默认 203）；输出为 - 时写到标准输出"),
         .set = SetOutput,
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--tspl")},
         .role = O::Command,
         .command = C::ExportTspl,
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "输出.tspl"),
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "文件..."),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "把各页写成 TSC（TSPL）标签打印机的指令，每页一个标签，"
                                          "分辨率由 --dpi 给出（默认 203）；输出为 - 时写到标准输出"),
         .set = SetOutput,
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--list-sheets")},
         .role = O::Command,
         .command = C::ListSheets,
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "[文字]"),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "列出找到的标签纸，每行一种（厂家 型号、标签尺寸、列×行、纸张）；"
                                          "文字可以是厂家、型号、说明或尺寸（如 70x37），不给则列出全部"),
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--columns")},
         .role = O::Command,
         .command = C::ListColumns,
         .arguments = QT_TRANSLATE_NOOP("CommandLine", "数据表"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "输出数据表的列名，每行一个"),
         .set = SetRecords,
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--help"), QStringLiteral("-h")},
         .role = O::Command,
         .command = C::ShowHelp,
         .description = QT_TRANSLATE_NOOP("CommandLine", "显示本用法"),
         .usage = O::OwnUsageLine},
        {.spellings = {QStringLiteral("--version")},
         .role = O::Command,
         .command = C::ShowVersion,
         .description = QT_TRANSLATE_NOOP("CommandLine", "显示程序名称和版本"),
         .usage = O::SameUsageLine},
        {.spellings = {QStringLiteral("--codepage")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "代码页"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "标签文件的代码页（GBK、GB18030、Big5、UTF-8 …）"),
         .takenBy = kReadLabels,
         .set = SetCodePage},
        {.spellings = {QStringLiteral("--quotes")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "label|standard"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "引号按标签文件规则（默认）或电子表格规则读取"),
         .takenBy = kReadLabels,
         .set = SetQuotes},
        {.spellings = {QStringLiteral("--dpi")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "分辨率"),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "PNG 的分辨率，每英寸点数（1–2400）；"
                                          "标签打印机的分辨率（100–1200，默认 203）"),
         .takenBy = {C::ExportPng, C::ExportZpl, C::ExportTspl},
         .set = SetDpi},
        {.spellings = {QStringLiteral("--start")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "N"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "第一张纸从第 N 个标签位置开始，前面的留空"),
         .takenBy = kPaintSheets,
         .set = SetStart},
        {.spellings = {QStringLiteral("--copies")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "K"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "每个标签连续印 K 份（1–999）"),
         .takenBy = kPaintSheets,
         .set = SetCopies},
        {.spellings = {QStringLiteral("--sheet")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "标签纸"),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "本次按这种标签纸排列（厂家和型号，如 \"Avery L7160\"，不分大小写），"
                                          "不改动保存的设置；名称见 --list-sheets"),
         .takenBy = kFollowLayout,
         .set = SetSheet},
        {.spellings = {QStringLiteral("--layout")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "版式.etl"),
         .description = QT_TRANSLATE_NOOP("CommandLine",
                                          "本次用这个版式文件（文件 > 导出版式... 所写）代替保存的版式，"
                                          "不读也不改动保存的版式；为 - 时从标准输入读取。"
                                          "同时给出的 --sheet、--template 等在文件的版式上再作修改"),
         .takenBy = kTakeLayout,
         .set = SetLayout},
        {.spellings = {QStringLiteral("--records")},
         .description =
             QT_TRANSLATE_NOOP("CommandLine", "把文件当作数据表读取（每行一条记录，按模板印成标签），而不是标签文件"),
         .takenBy = kReadRecords,
         .set = SetRecords},
        {.spellings = {QStringLiteral("--separator")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "分隔符"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "数据表的分隔符：,、; 或 tab（默认从前几行判断）"),
         .takenBy = kReadRecords,
         .set = SetSeparator},
        {.spellings = {QStringLiteral("--no-header")},
         .description = QT_TRANSLATE_NOOP("CommandLine", "数据表没有表头行：列按位置称为 1、2、3…"),
         .takenBy = kReadRecords,
         .set = SetNoHeader},
        {.spellings = {QStringLiteral("--quantity-column")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "列"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "每条记录印几份由这一列（列名或位置）给出"),
         .takenBy = kReadRecords,
         .set = SetQuantityColumn},
        {.spellings = {QStringLiteral("--template")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "模板"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "本次的标签内容模板，如 ¥${单价:%.2f}；换行写真正的换行符"),
         .takenBy = kMakeLabels,
         .set = SetTemplate},
        {.spellings = {QStringLiteral("--title-template")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "模板"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "本次的标题模板"),
         .takenBy = kMakeLabels,
         .set = SetTitleTemplate},
        {.spellings = {QStringLiteral("--barcode-template")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "模板"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "本次的条码数据模板，如 ${条码}"),
         .takenBy = kMakeLabels,
         .set = SetBarcodeTemplate},
        {.spellings = {QStringLiteral("--serial-start")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "N"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "${序号} 从 N 开始"),
         .takenBy = kMakeLabels,
         .set = SetSerialStart},
        {.spellings = {QStringLiteral("--date-format")},
         .valueName = QT_TRANSLATE_NOOP("CommandLine", "格式"),
         .description = QT_TRANSLATE_NOOP("CommandLine", "${日期} 的格式（默认 yyyy-MM-dd）"),
         .takenBy = kMakeLabels,
         .set = SetDateFormat},
    };
    // The list is built once and never changed, so pointers to its rows, such as those Parse keeps
    // in each Occurrence, stay valid until the program exits.
    return rows;
}

QString CommandLineOption::Name() const
{
    // QCommandLineOption does not accept names beginning with "-", and Parse puts "--" in front
    // again itself, so "-pt" and "--png" become "pt" and "png". Aliases share the first spelling's
    // name: "-h" is handed on as "help". The spellings must not be empty.
    QString name = spellings.first();
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return name;
}

bool CommandLineOption::IsWrittenAs(const QString& argument) const
{
    // A matches function replaces the comparison with the spellings altogether. In the restart row
    // the spelling is just the fixed beginning, and that alone, without an identifier, is not
    // accepted.
    if (matches)
        return matches(argument);
    for (const QString& spelling : spellings) {
        // The whole argument has to match, so "--dpi=300" is not --dpi and finds no row; a value
        // goes in the next argument. With anyCase "-REGISTER" is -Register, but "-PT" is not -pt.
        if (argument.compare(spelling, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return true;
    }
    return false;
}

// Parse calls this for the first argument whatever it is, so a file name arrives here too and gets
// nullptr, which leads to the window's start-up. Callers must test the result.
const CommandLineOption* FindCommandLineOption(const QString& argument)
{
    for (const CommandLineOption& row : CommandLineOptions()) {
        if (row.IsWrittenAs(argument))
            return &row;
    }
    return nullptr;
}

const CommandLineOption* CommandLineOptionFor(CCommandLineInfo::Command command)
{
    for (const CommandLineOption& row : CommandLineOptions()) {
        // An optional without a value equals no command, so the rows for plain options and the
        // restart row are passed over.
        if (row.command == command)
            return &row;
    }
    // FileNew and FileOpen have no row and end here. SetOutput and ReadPrint use the result
    // without a test, which holds because they ask only for commands that have one; a new command
    // they can meet needs its row too.
    return nullptr;
}
