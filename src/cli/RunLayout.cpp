/*
 * Settles which layout a run uses and finds arguments that would read standard input twice.
 * GivesLayoutFile works on the raw arguments, before they are parsed; RunLayout then loads the
 * layout and puts its logo in place.
 */
#include "cli/RunLayout.h"

#include "core/MessageSink.h"
#include "layoutfile/LayoutFileReader.h"
#include "layoutfile/LayoutLogo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

std::optional<SheetLayout> RunLayout(const QString& layoutFile)
{
    if (layoutFile.isEmpty())
        return SheetLayout::FromProfile();
    LayoutFileResult read = LayoutFileReader::ReadPath(layoutFile);
    if (!read.content) {
        Messages::Warning(read.error);
        return std::nullopt;
    }
    // Only a notice: the run goes on, unlike after the warnings around it.
    if (const QString notice = read.UnknownNotice(layoutFile); !notice.isEmpty())
        Messages::Notice(notice);
    if (!read.content->logo.isEmpty()) {
        // Removed as the program ends; one run needs one folder.
        static std::unique_ptr<QTemporaryDir> logos;
        // Made for the first logo and kept for later calls, so the folder's path stays the same.
        if (!logos)
            logos = std::make_unique<QTemporaryDir>();
        // An empty problem means success; if the folder could not be made, Place is not called and
        // the folder's own error is shown.
        const std::optional<QString> problem = logos->isValid() ? LayoutLogo::Place(*read.content, logos->path())
                                                                : std::optional<QString>(logos->errorString());
        if (problem) {
            Messages::Warning(*problem);
            return std::nullopt;
        }
    }
    return read.content->layout;
}

bool GivesLayoutFile(const QStringList& arguments)
{
    // Options end at "--", as the parser reads them.
    for (const QString& argument : arguments) {
        // After "--" even "--layout" is a file name, so "-- --layout" gives false.
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--layout"))
            return true;
    }
    return false;
}

QString StandardInputClash(const QString& layoutFile, const QStringList& files)
{
    if (layoutFile != QLatin1String("-") || !files.contains(QLatin1String("-")))
        return {};
    return QCoreApplication::translate("CommandLine", "--layout - 和标签文件 - 不能同时从标准输入读取。");
}
