#include "dialogs/UserDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>

namespace UserDialogs {

namespace {

QString StandardOpenFile(QWidget* parent, const QString& caption, const QStringList& filters)
{
    QFileDialog dialog(parent, caption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, so that the filters below behave as their names say.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);

    // "*.*" means every file, as the filter's name says; on Linux the
    // pattern alone would hide the files whose names have no dot.
    auto widenAllFiles = [&dialog](const QString& filter) {
        if (!filter.endsWith(QLatin1String("(*.*)")))
            return;
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            model->setNameFilters({QStringLiteral("*")});
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, widenAllFiles);
    widenAllFiles(dialog.selectedNameFilter());

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void StandardMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, kCaption, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

OpenFileHook s_chooseOpenFile = StandardOpenFile;
MessageHook s_showMessage = StandardMessage;

void UseStandardDialogs()
{
    s_chooseOpenFile = StandardOpenFile;
    s_showMessage = StandardMessage;
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QStringList& filters)
{
    return s_chooseOpenFile ? s_chooseOpenFile(parent, caption, filters) : QString();
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    if (s_showMessage)
        s_showMessage(parent, icon, text);
}

} // namespace UserDialogs
