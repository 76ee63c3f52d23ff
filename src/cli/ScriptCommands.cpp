/*
 * Takes a command without a window from its arguments to an exit status. Help, usage errors and
 * the sheet list are dealt with before a layout is loaded. Then come the layout with its --sheet
 * change, the code page and quotes, the labels or the table, the record templates and the page
 * grid, in that order, as later steps use what earlier ones set. Exports go on to RunExport; the
 * listings collect their text in COutput, whose last flush decides the status.
 */
#include "cli/ScriptCommands.h"

#include "cli/JsonWriter.h"
#include "cli/ProgressLines.h"
#include "cli/RunLayout.h"
#include "cli/SheetFilePattern.h"
#include "core/MessageSink.h"
#include "labels/AnsiCodePage.h"
#include "labels/EtikorDoc.h"
#include "labels/LabelSource.h"
#include "labels/QuoteStyle.h"
#include "labels/SheetPlanOptions.h"
#include "records/RecordLabels.h"
#include "records/RecordsDocument.h"
#include "render/SheetExport.h"
#include "session/CommandLineInfo.h"
#include "session/CommandLineOptions.h"
#include "settings/SheetLayout.h"
#include "sheets/SheetChoice.h"
#include "sheets/SheetLibrary.h"
#include "sheets/SheetListing.h"
#include "thermal/ThermalExport.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

// The status tells a script what kind of failure it met: 2 also stands for a layout that cannot be
// loaded, a missing column and a refused template, 1 for unreadable labels and failed output.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

bool IsExport(CCommandLineInfo::Command command)
{
    return command == CCommandLineInfo::ExportPdf || command == CCommandLineInfo::ExportPng
        || command == CCommandLineInfo::ExportZpl || command == CCommandLineInfo::ExportTspl;
}

// The label printer's language and resolution a thermal command writes.
ThermalFormat ThermalFormatOf(const CCommandLineInfo& request)
{
    ThermalFormat format;
    format.language =
        request.m_nShellCommand == CCommandLineInfo::ExportTspl ? ThermalLanguage::Tspl : ThermalLanguage::Zpl;
    // Zero or less keeps the default resolution of ThermalFormat.
    if (request.m_nDpi > 0)
        format.dpi = request.m_nDpi;
    return format;
}

int RunExport(const CEtikorDoc& doc, const SheetLayout& layout, const CCommandLineInfo& request,
              const std::optional<CSheetFilePattern>& pattern)
{
    if (doc.LabelCount() > 0 && doc.m_nPerPage == 0)
        Messages::Notice(
            QCoreApplication::translate("ScriptCommands", "按现在的尺寸，一页放不下一个标签；导出的是一张空白页。"));
    if (const QString refusal = StartOnRoll(request.m_plan, layout.sheet.IsRoll()); !refusal.isEmpty()) {
        Messages::Warning(refusal);
        return kExitUsage;
    }
    // Checked against the document's grid, which takes in --layout and --sheet; this exits with 1,
    // where the roll refusal above exits with 2.
    if (const QString refusal = StartBeyondSheet(request.m_plan, doc.m_nPerPage); !refusal.isEmpty()) {
        Messages::Warning(refusal);
        return kExitFailed;
    }
    // Its clock starts here, so the silent first second does not count the time spent reading
    // labels. The lambda below holds it by reference, so it has to outlive the export call.
    CProgressLines lines;
    const ExportProgress progress = [&lines](std::int64_t done, std::int64_t total) { lines(done, total); };
    // Reads pattern without a check: RunScriptCommand fills it for ExportPng alone, and only that
    // case passes this lambda on.
    const auto sheetFile = [&pattern](std::int64_t sheetNumber) { return pattern->FileName(sheetNumber); };
    bool ok = false;
    switch (request.m_nShellCommand) {
    case CCommandLineInfo::ExportPdf:
        ok = ExportPdf(doc, layout, request.m_strOutput, request.m_plan, progress);
        break;
    case CCommandLineInfo::ExportPng:
        ok = ExportPngs(doc, layout, sheetFile, request.m_nDpi, request.m_plan, progress);
        break;
    // ExportZpl and ExportTspl land here, as the caller lets through only what IsExport accepts;
    // another export command would need its own case.
    default:
        ok = ExportThermal(doc, layout, request.m_plan, ThermalFormatOf(request), request.m_strOutput, progress);
        break;
    }
    return ok ? kExitOk : kExitFailed;
}

// Buffered standard output that remembers whether a write failed.
class COutput
{
public:
    // The file is borrowed and not closed here. No destructor flushes, so text still in the buffer
    // is lost unless Flush is called, which WriteOut does at the end.
    explicit COutput(std::FILE* file) : m_file(file) { }

    QByteArray& Buffer() { return m_buffer; }

    void FlushIfFull()
    {
        if (m_buffer.size() >= (1 << 20))
            (void)Flush(); // a failure is remembered and reported at the end
    }

    [[nodiscard]] bool Flush()
    {
        // Once a write has failed m_ok stays false and nothing more is written, so no later text
        // follows a gap.
        if (!m_buffer.isEmpty() && m_ok)
            m_ok = std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_file) == size_t(m_buffer.size());
        // Cleared even after a failure, so a long listing does not pile up in memory.
        m_buffer.clear();
        // fwrite may only have filled the stream's own buffer, so a full disk can show up first
        // here.
        if (m_ok)
            m_ok = std::fflush(m_file) == 0;
        return m_ok;
    }

private:
    std::FILE* m_file;
    QByteArray m_buffer;
    bool m_ok = true;
};

int WriteOut(COutput& output)
{
    if (!output.Flush()) {
        Messages::Warning(QCoreApplication::translate("ScriptCommands", "写入标准输出失败。"));
        return kExitFailed;
    }
    return kExitOk;
}

// The run's own templates, counters and dates over the profile's.
void ApplyRecordsRequest(const RecordsRequest& request, RecordTemplates& templates)
{
    // A value that was not given keeps the layout's own, while a given one wins even as an empty
    // string. The caller passes its own copy of the layout, so this changes the current run alone.
    templates.text = request.textTemplate.value_or(templates.text);
    templates.title = request.titleTemplate.value_or(templates.title);
    templates.barcode = request.barcodeTemplate.value_or(templates.barcode);
    templates.serialStart = request.serialStart.value_or(templates.serialStart);
    templates.dateFormat = request.dateFormat.value_or(templates.dateFormat);
}

// Reads the one table of a --records command into doc; nothing when it
// went well, else the exit code (usage for a column the table lacks).
std::optional<int> OpenRecords(CEtikorDoc& doc, const CCommandLineInfo& request)
{
    if (request.m_files.size() != 1) {
        Messages::Warning(
            QCoreApplication::translate("ScriptCommands", "--records 一次读一个数据表，这里给了 %1 个文件。")
                .arg(request.m_files.size()));
        return kExitUsage;
    }
    RecordsOpenChoice choice;
    choice.read.separator = request.m_records.separator;
    choice.read.header = !request.m_records.noHeader;
    choice.read.codePage = request.m_codePage;
    choice.quantityColumn = request.m_records.quantityColumn;
    switch (OpenRecordsDocument(doc, request.m_files.first(), choice)) {
    case RecordsOpenStatus::Ok:
        return std::nullopt;
    case RecordsOpenStatus::NoSuchColumn:
        return kExitUsage;
    case RecordsOpenStatus::ReadFailed:
    case RecordsOpenStatus::QuantityRefused:
        break;
    }
    return kExitFailed;
}

int ListColumns(const CCommandLineInfo& request, std::FILE* out)
{
    if (request.m_files.size() != 1) {
        Messages::Warning(
            QCoreApplication::translate("ScriptCommands", "--columns 一次读一个数据表，这里给了 %1 个文件。")
                .arg(request.m_files.size()));
        return kExitUsage;
    }
    RecordReadOptions options;
    options.separator = request.m_records.separator;
    options.header = !request.m_records.noHeader;
    options.codePage = request.m_codePage;
    const std::shared_ptr<const CRecordTable> table = CRecordTable::Read(request.m_files.first(), options);
    if (!table)
        return kExitFailed;
    COutput output(out);
    for (const QString& name : table->ColumnNames())
        output.Buffer().append(name.toUtf8() + '\n');
    return WriteOut(output);
}

} // namespace

int ReportUsageError(const QString& message)
{
    const QByteArray text = message.toUtf8() + '\n' + CommandLineUsage().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    return kExitUsage;
}

bool IsScriptCommand(const QStringList& arguments)
{
    // value(1) is an empty string when there are no arguments, so the program name alone is no
    // script command.
    const QString first = arguments.value(1);
    if (!first.startsWith(u'-'))
        return false;
    // The table also finds commands with a single dash, such as -h, which the test for "--" below
    // would miss.
    if (const CommandLineOption* row = FindCommandLineOption(first); row && row->role == CommandLineOption::Command)
        return true;
    // "--copies 2 -p FILE" is a print command whose options come first.
    return first.startsWith(QLatin1String("--")) && !arguments.contains(QLatin1String("-p"))
        && !arguments.contains(QLatin1String("-pt"));
}

bool ScriptCommandPaints(const QString& command)
{
    const CommandLineOption* row = FindCommandLineOption(command);
    // The role is tested before row->command is read; unknown words and plain options give false.
    return row && row->role == CommandLineOption::Command && IsExport(*row->command);
}

std::optional<int> RunScriptCommand(const QStringList& arguments, std::FILE* out)
{
    const CommandLineOption* row = FindCommandLineOption(arguments.value(1));
    if (!row || row->role != CommandLineOption::Command)
        return std::nullopt;
    // Help and version read no profile.
    const bool readsLabels =
        row->command != CCommandLineInfo::ShowHelp && row->command != CCommandLineInfo::ShowVersion;
    // With a layout file the profile's layout is not read: --start is
    // checked against the file's sheet once the document is read.
    const bool readsProfileGrid = readsLabels && !GivesLayoutFile(arguments);
    // mid(1) drops the program name. The count is 0 when there is no profile grid to check
    // against: for help and version, and when --layout is given.
    const CCommandLineInfo request = CCommandLineInfo::Parse(arguments.mid(1), readsProfileGrid ? CellsPerSheet() : 0);
    // Tested before m_strUsageError, so a request parsed as help or version is answered even if it
    // carries an error too.
    if (request.m_nShellCommand == CCommandLineInfo::ShowHelp
        || request.m_nShellCommand == CCommandLineInfo::ShowVersion) {
        COutput output(out);
        output.Buffer() = request.m_nShellCommand == CCommandLineInfo::ShowHelp
            ? CommandLineUsage().toUtf8()
            : QByteArrayLiteral("Etikor " ETIKOR_VERSION "\n");
        return WriteOut(output);
    }
    if (!request.m_strUsageError.isEmpty()) {
        Messages::Warning(request.m_strUsageError);
        return kExitUsage;
    }
    // Parsed before any layout or label is read, so a bad pattern ends the command early; for
    // other commands it stays empty.
    std::optional<CSheetFilePattern> pattern;
    if (request.m_nShellCommand == CCommandLineInfo::ExportPng) {
        QString error;
        pattern = CSheetFilePattern::Parse(request.m_strOutput, &error);
        if (!pattern) {
            Messages::Warning(error);
            return kExitUsage;
        }
    }

    if (request.m_nShellCommand == CCommandLineInfo::ListSheets) {
        CSheetLibrary library;
        library.Load(SheetSources::Default());
        COutput output(out);
        for (const QString& line : SheetListing::Lines(library, request.m_strSheetText))
            output.Buffer().append(line.toUtf8() + '\n');
        return WriteOut(output);
    }
    // Has to come before RunLayout, which would otherwise use up the standard input the labels
    // need.
    if (const QString clash = StandardInputClash(request.m_strLayout, request.m_files); !clash.isEmpty()) {
        Messages::Warning(clash);
        return kExitUsage;
    }
    // One layout for the whole command, however the profile changes
    // meanwhile; --sheet changes it for this command alone, and is looked
    // up before any label is read.
    std::optional<SheetLayout> runLayout = RunLayout(request.m_strLayout);
    if (!runLayout)
        return kExitUsage;
    SheetLayout layout = std::move(*runLayout);
    // Applied to whichever layout was loaded, so --sheet also wins over the sheet in a --layout
    // file.
    if (!request.m_strSheet.isEmpty()) {
        if (const QString refusal = SheetChoice::ApplyNamed(request.m_strSheet, layout.sheet); !refusal.isEmpty()) {
            Messages::Warning(refusal);
            return kExitUsage;
        }
    }

    // These settings come before the first table or label file is opened, including the one
    // ListColumns reads.
    CAnsiCodePage::SetOverride(request.m_codePage);
    CQuoteStyle::SetOverride(request.m_quotes);
    // Labels may come from a pipe: "-" is standard input.
    CLabelSource::SetStreamsAllowed(true);
    if (request.m_nShellCommand == CCommandLineInfo::ListColumns)
        return ListColumns(request, out);
    CEtikorDoc doc;
    if (request.m_records.records) {
        if (const std::optional<int> failed = OpenRecords(doc, request))
            return *failed;
    } else {
        // A file that cannot be read has been named, with the reason, by the document.
        for (const QString& file : request.m_files) {
            // The first file that fails ends the command; no label has been written by then, so a
            // script never gets half a list.
            if (!doc.ImportLabelFile(file).ok())
                return kExitFailed;
        }
    }
    std::shared_ptr<const CRecordLabels> records;
    if (doc.Records()) {
        // Changes layout.records itself, so the check by Make and the export below, which gets
        // this layout, use the same templates.
        ApplyRecordsRequest(request.m_records, layout.records);
        // A refused template ends the command before anything is written.
        QString error;
        records = CRecordLabels::Make(doc.SharedRecords(), layout.records, layout.blocks, &error);
        if (!records) {
            Messages::Warning(error);
            return kExitUsage;
        }
    }
    // Comes after --sheet has changed layout.sheet and before RunExport and the grid output read
    // the document's page numbers.
    doc.FollowLayout(layout.sheet);
    if (IsExport(request.m_nShellCommand))
        return RunExport(doc, layout, request, pattern);

    COutput output(out);
    if (request.m_nShellCommand == CCommandLineInfo::ListLabels) {
        QByteArray& buffer = output.Buffer();
        for (qint64 i = 0; i < doc.LabelCount(); ++i) {
            AppendJsonString(buffer, records ? records->Text(i) : doc.m_labels.at(i));
            buffer.append('\n');
            output.FlushIfFull();
        }
        // Goes through Messages and not into the buffer, so the output stays one JSON string per
        // line.
        if (records && records->NotNumbers() > 0)
            Messages::Notice(records->NotNumbersMessage());
    } else {
        // Each arg call fills the lowest marker left, so the calls must keep the order of the
        // keys.
        output.Buffer().append(
            QStringLiteral("{\"labels\": %1, \"cols\": %2, \"rows\": %3, \"perPage\": %4, \"pages\": %5}\n")
                .arg(doc.LabelCount())
                .arg(doc.m_nCols)
                .arg(doc.m_nRows)
                .arg(doc.m_nPerPage)
                .arg(doc.m_nPages)
                .toUtf8());
    }
    return WriteOut(output);
}
