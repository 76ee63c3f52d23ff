/*
 * Builds the help text by walking the option table twice. The first pass collects the usage lines,
 * the second describes every row and sorts the descriptions into a block of commands and a block
 * of options. Both passes write a row through Heading, so value names and arguments look alike in
 * each. Fixed phrases go through Tr on each call and nothing is kept, so the text follows the
 * translation in force at that moment.
 */
#include "session/CommandLineUsage.h"

#include "session/CommandLineOptions.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

// Whether some option is taken by the command.
bool TakesOptions(CCommandLineInfo::Command command)
{
    for (const CommandLineOption& row : CommandLineOptions()) {
        if (row.takenBy.contains(command))
            return true;
    }
    return false;
}

// How the row is written (its spellings), then its value and its plain arguments.
QString Heading(const CommandLineOption& row, const QString& written)
{
    QString text = written;
    if (row.valueName)
        text += u' ' + Tr(row.valueName);
    if (row.arguments)
        text += u' ' + Tr(row.arguments);
    return text;
}

QString Described(const CommandLineOption& row)
{
    QString text = QStringLiteral("  ") + Heading(row, row.spellings.join(QStringLiteral(", ")))
        + QStringLiteral("\n      ") + Tr(row.description);
    if (row.anyCase)
        text += Tr(QT_TRANSLATE_NOOP("CommandLine", "（大小写不限）"));
    QStringList takers;
    // Each command in takenBy needs a row of its own with at least one spelling, because the row
    // found is read without a test.
    for (const CCommandLineInfo::Command command : row.takenBy)
        takers.append(CommandLineOptionFor(command)->spellings.first());
    if (!takers.isEmpty())
        text += Tr(QT_TRANSLATE_NOOP("CommandLine", "（用于 %1）"))
                    .arg(takers.join(Tr(QT_TRANSLATE_NOOP("CommandLine", "、"))));
    return text + u'\n';
}

} // namespace

QString CommandLineUsage()
{
    using Row = CommandLineOption;
    QString usage = Tr(QT_TRANSLATE_NOOP("CommandLine", "用法：")) + QStringLiteral("\n  etikor ")
        + Tr(QT_TRANSLATE_NOOP("CommandLine", "[文件]")) + u'\n';
    for (const Row& row : CommandLineOptions()) {
        if (row.usage == Row::SameUsageLine) {
            // Takes back the line break of the usage line before, so the two share a line:
            // "-Register" and its break become "-Register | -Unregister" and a new break. A row
            // marked this way therefore has to come after the one it is an alternative to.
            usage.chop(1);
            usage += QStringLiteral(" | ") + row.spellings.first() + u'\n';
        } else if (row.usage == Row::OwnUsageLine) {
            usage += QStringLiteral("  etikor ") + Heading(row, row.spellings.first());
            // A Flag row may name no command, so that is tested before the value is used.
            if (row.command && TakesOptions(*row.command))
                usage += u' ' + Tr(QT_TRANSLATE_NOOP("CommandLine", "[选项]"));
            usage += u'\n';
        }
    }
    usage += Tr(QT_TRANSLATE_NOOP("CommandLine", "不带命令时打开窗口；给出标签文件时把它作为文档打开。")) + u'\n';

    QString commands;
    QString options;
    // Flags are listed among the commands; within each block the order of the table is kept.
    for (const Row& row : CommandLineOptions())
        (row.role == Row::Option ? options : commands) += Described(row);
    return usage + Tr(QT_TRANSLATE_NOOP("CommandLine", "命令：")) + u'\n' + commands
        + Tr(QT_TRANSLATE_NOOP("CommandLine", "选项：")) + u'\n' + options
        + Tr(QT_TRANSLATE_NOOP("CommandLine", "文件为 - 时从标准输入读取。")) + u'\n';
}
