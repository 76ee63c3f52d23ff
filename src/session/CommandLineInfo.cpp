#include "session/CommandLineInfo.h"

#include "session/CommandLineOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>

namespace {

// Stands, among the options QCommandLineParser reads, for an argument
// beginning with "-" that no row spells, so it keeps its place among them.
// The rows' names are the only others handed to the parser.
const QString kUnrecognised = QStringLiteral("(unrecognised)");

// A file whose name begins with "-" (after a command for scripts) is handed
// to QCommandLineParser with this in front, or it would be read as an
// option. No argument from the system can hold a NUL.
constexpr QChar kFileMark = u'\0';

} // namespace

// An option as it was found: its row (nullptr: none of ours), how it was
// written, and its value when its row takes one.
struct CCommandLineInfo::Occurrence
{
    const CommandLineOption* row;
    QString written;
    std::optional<QString> value;
};

CCommandLineInfo CCommandLineInfo::Parse(const QStringList& arguments, std::uint32_t cellsPerSheet)
{
    const CommandLineOption* first = arguments.isEmpty() ? nullptr : FindCommandLineOption(arguments.first());
    const bool forScripts = first && first->role == CommandLineOption::Command;

    // The rows decide how an argument is written (-pt is one flag, -REGISTER
    // is -Register, --Register none of ours), so QCommandLineParser is handed
    // each option by its row's name, the values as they are, and what the
    // rows do not know as kUnrecognised. It then pairs options with values
    // and keeps the plain arguments apart, in order.
    QStringList tokens{QStringLiteral("etikor")};
    QStringList written; // each option as written, in the order of the parser's optionNames()
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        bool isOption = argument.startsWith(u'-');
        if (i > 0 && forScripts)
            isOption = !optionsEnded && argument.startsWith(QLatin1String("--"));
        if (!isOption) {
            tokens.append(argument.size() > 1 && argument.startsWith(u'-') ? kFileMark + argument : argument);
            continue;
        }
        if (forScripts && argument == QLatin1String("--")) {
            optionsEnded = true;
            tokens.append(argument);
            continue;
        }
        const CommandLineOption* row = FindCommandLineOption(argument);
        written.append(argument);
        tokens.append(QStringLiteral("--") + (row ? row->Name() : kUnrecognised));
        if (row && row->valueName && i + 1 < arguments.size())
            tokens.append(arguments[++i]);
    }

    QCommandLineParser parser;
    // Only the "--" forms reach it; were a single-dash one to, -pt must stay one option, never -p -t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandLineOption& row : CommandLineOptions())
        parser.addOption(
            QCommandLineOption(row.Name(), QString(), row.valueName ? QStringLiteral("value") : QString()));
    parser.addOption(QCommandLineOption(kUnrecognised));
    // The one fault it can find, a value missing at the end, is for the row to name.
    (void)parser.parse(tokens);

    QList<Occurrence> options;
    QHash<QString, qsizetype> valuesTaken;
    const QStringList names = parser.optionNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        Occurrence option{nullptr, written.value(i), std::nullopt};
        for (const CommandLineOption& row : CommandLineOptions()) {
            if (row.Name() == names[i])
                option.row = &row;
        }
        if (option.row && option.row->valueName) {
            const QStringList values = parser.values(names[i]);
            if (const qsizetype taken = valuesTaken[names[i]]++; taken < values.size())
                option.value = values[taken];
        }
        options.append(option);
    }
    QStringList plain = parser.positionalArguments();
    for (QString& argument : plain) {
        if (argument.startsWith(kFileMark))
            argument.remove(0, 1);
    }

    CCommandLineInfo info;
    if (forScripts)
        info.ReadCommand(options, plain, cellsPerSheet);
    else
        info.ReadWindow(options, plain, cellsPerSheet);
    return info;
}

void CCommandLineInfo::ReadCommand(const QList<Occurrence>& options, const QStringList& plain,
                                   std::uint32_t cellsPerSheet)
{
    const CommandLineOption& command = *options.first().row;
    m_nShellCommand = *command.command;
    if (m_nShellCommand == ShowHelp || m_nShellCommand == ShowVersion)
        return;
    for (const Occurrence& option : options) {
        if (&option != &options.first() && (!option.row || !option.row->takenBy.contains(m_nShellCommand))) {
            m_strUsageError = QCoreApplication::translate("CommandLine", "不认识的选项：%1").arg(option.written);
            return;
        }
        if (option.row->set) {
            m_strUsageError = option.row->set(*this, option.value, cellsPerSheet);
            if (!m_strUsageError.isEmpty())
                return;
        }
    }
    m_files = plain;
    // What each command needs besides its options.
    switch (m_nShellCommand) {
    case ListLabels:
    case ShowGrid:
    case ExportPdf:
    case ExportPng:
    case ExportZpl:
    case ExportTspl:
        if (m_files.isEmpty())
            m_strUsageError =
                QCoreApplication::translate("CommandLine", "%1 需要至少一个标签文件。").arg(options.first().written);
        else if (m_nShellCommand == ExportPng && m_nDpi == 0)
            m_strUsageError = QCoreApplication::translate("CommandLine", "--png 需要用 --dpi 给出分辨率。");
        break;
    case ListSheets:
        // "--list-sheets Avery 70x37" looks for both words.
        m_strSheetText = plain.join(u' ');
        m_files.clear();
        break;
    default:
        break;
    }
}

void CCommandLineInfo::ReadWindow(const QList<Occurrence>& options, const QStringList& plain,
                                  std::uint32_t cellsPerSheet)
{
    for (const Occurrence& option : options) {
        if (option.row && option.row->role == CommandLineOption::Flag && option.row->command)
            m_nShellCommand = *option.row->command;
    }
    if (Prints()) {
        m_strUsageError = ReadPrint(options, plain, cellsPerSheet);
        return;
    }
    for (const QString& argument : plain) {
        if (!argument.isEmpty()) {
            m_strFileName = argument;
            break;
        }
    }
    // A file named without a command is opened.
    if (m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}

// The flags of ours that lost to the print command are let be, as on any
// command line; the plain arguments are taken in order, whatever stands
// between them.
QString CCommandLineInfo::ReadPrint(const QList<Occurrence>& options, QStringList plain, std::uint32_t cellsPerSheet)
{
    const bool printTo = m_nShellCommand == FilePrintTo;
    const QString command = CommandLineOptionFor(m_nShellCommand)->spellings.first();
    for (const Occurrence& option : options) {
        if (option.row && option.row->role == CommandLineOption::Flag)
            continue;
        if (!option.row || !option.row->takenBy.contains(m_nShellCommand))
            return QCoreApplication::translate("CommandLine", "%1 不接受选项：%2").arg(command, option.written);
        if (option.row->set) {
            if (const QString error = option.row->set(*this, option.value, cellsPerSheet); !error.isEmpty())
                return error;
        }
    }
    plain.removeAll(QString());
    m_strFileName = plain.value(0);
    m_strPrinterName = printTo ? plain.value(1) : QString();
    m_strDriverName = printTo ? plain.value(2) : QString();
    m_strPortName = printTo ? plain.value(3) : QString();
    if (!printTo && plain.size() > 1)
        return QCoreApplication::translate("CommandLine", "-p 只能打印一个文件，多余的参数：%1").arg(plain.at(1));
    if (printTo && plain.size() > 4)
        return QCoreApplication::translate("CommandLine", "-pt 后面只有文件、打印机、驱动程序和端口，多余的参数：%1")
            .arg(plain.at(4));
    if (m_strFileName.isEmpty())
        return QCoreApplication::translate("CommandLine", "%1 后面缺少要打印的文件。").arg(command);
    if (printTo && m_strPrinterName.isEmpty())
        return QCoreApplication::translate("CommandLine", "-pt 后面缺少打印机名称。");
    return {};
}

bool CCommandLineInfo::ActsAsNew() const
{
    return m_nShellCommand == FileNew || m_nShellCommand == FileDde || m_nShellCommand == FileDdeNoShow;
}

bool CCommandLineInfo::ShowsWindow() const
{
    switch (m_nShellCommand) {
    case FileNew:
    case FileOpen:
    case FileDde:
    case FileDdeNoShow:
        return true;
    default:
        return false;
    }
}
