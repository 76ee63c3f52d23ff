/*
 * Moves the profile's layout to a file and back. Export gathers the layout with its logo, saves it
 * and then reports trouble with the logo. Import reads the file, asks the user, places the logo
 * and only then replaces the stored layout through Store(), going back to a snapshot if that
 * fails. Both start in the folder of the last chosen file and return quietly when the user
 * cancels.
 */
#include "app/LayoutFileCommands.h"

#include "core/MessageSink.h"
#include "dialogs/UserDialogs.h"
#include "layoutfile/LayoutFileReader.h"
#include "layoutfile/LayoutFileWriter.h"
#include "layoutfile/LayoutLogo.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"
#include "settings/SheetLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QStringList Filters()
{
    return {QCoreApplication::translate("LayoutFileCommands", "Etikor 版式 (*.etl)"),
            QCoreApplication::translate("LayoutFileCommands", "所有文件 (*.*)")};
}

const QString kSuffix = QStringLiteral("etl");

// The folder the last layout file was chosen in, for this run.
QString& LastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

// Every part of the layout into the profile and onto the disk; false when
// any part could not be kept.
bool Store(const SheetLayout& layout)
{
    bool saved = SaveLayoutSettings(layout.sheet);
    // The call stands left of && so that it runs even when an earlier part failed; the other way
    // round, one failure would skip the remaining parts. The flushes below follow the same
    // pattern.
    saved = SaveBarcodeSettings(layout.barcode) && saved;
    SaveRecordTemplates(layout.records);
    // Removing the blocks' section drops writes not yet on disk: the templates go first.
    saved = CSettingsAccessor::Store().Flush() && saved;
    SaveTextBlocks(layout.blocks);
    return CSettingsAccessor::Store().Flush() && saved;
}

} // namespace

namespace LayoutFileCommands {

void Export(QWidget* window)
{
    const QString path =
        UserDialogs::ChooseSaveFile(window, QCoreApplication::translate("LayoutFileCommands", "导出版式"),
                                    QDir(LastFolder()).filePath(QStringLiteral("layout.etl")), Filters(), kSuffix);
    if (path.isEmpty())
        return;
    // Remembered before the file is written, so a failed save still brings the user back to this
    // folder next time.
    LastFolder() = QFileInfo(path).absolutePath();
    QString logoProblem;
    const LayoutFileContent content = LayoutLogo::WithLogo(SheetLayout::FromProfile(), &logoProblem);
    if (const std::optional<QString> failed = LayoutFileWriter::Save(path, content)) {
        Messages::Warning(*failed);
        return;
    }
    // A logo problem does not stop the export. It is told only after the file has been saved, so a
    // failed save shows just its own message.
    if (!logoProblem.isEmpty())
        Messages::Notice(logoProblem);
}

bool Import(QWidget* window)
{
    const QString path = UserDialogs::ChooseOpenFile(
        window, QCoreApplication::translate("LayoutFileCommands", "导入版式"), LastFolder(), Filters(), kSuffix);
    if (path.isEmpty())
        return false;
    LastFolder() = QFileInfo(path).absolutePath();
    // Read before the question is asked: an unreadable file is refused without asking the user to
    // confirm anything.
    LayoutFileResult read = LayoutFileReader::ReadPath(path);
    if (!read.content) {
        Messages::Warning(read.error);
        return false;
    }
    if (!UserDialogs::AskYesNo(window, QCoreApplication::translate("LayoutFileCommands", "导入版式"),
                               QCoreApplication::translate(
                                   "LayoutFileCommands",
                                   "导入“%1”将替换现在的版式（纸张、标签尺寸、字体、标志、标题、条码、模板和文字块）。"
                                   "是否继续？")
                                   .arg(QFileInfo(path).fileName())))
        return false;
    const QString logos =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("logos"));
    // The logo comes before the profile is touched, so a failure here can return without anything
    // to put back.
    if (const std::optional<QString> failed = LayoutLogo::Place(*read.content, logos)) {
        Messages::Warning(*failed);
        return false;
    }
    // The snapshot has to be taken before Store() overwrites the profile, as it is the only source
    // for the way back.
    const SheetLayout before = SheetLayout::FromProfile();
    if (!Store(read.content->layout)) {
        // Put back what was there, so this run and the file agree.
        (void)Store(before);
        Messages::Warning(
            QCoreApplication::translate("LayoutFileCommands", "无法把导入的版式保存到“%1”，现在的版式没有改变。")
                .arg(QDir::toNativeSeparators(CSettingsAccessor::Store().FilePath())));
        return false;
    }
    // By now the layout is stored, so this notice does not alter the result: the caller still gets
    // true and refreshes the documents.
    if (const QString notice = read.UnknownNotice(path); !notice.isEmpty())
        Messages::Notice(notice);
    return true;
}

} // namespace LayoutFileCommands
