#include "dialogs/UserDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QPrintDialog>

#include <algorithm>

namespace UserDialogs {

namespace {

// "*.*" means every file, as the filter's name says; on Linux the pattern
// alone would hide the files whose names have no dot.
bool MeansEveryFile(const QString& filter) { return filter.endsWith(QLatin1String("(*.*)")); }

QString StandardOpenFile(QWidget* parent, const QString& caption, const QString& initialFile,
                         const QStringList& filters)
{
    // Only Qt's own dialog can be made to show every file for "*.*"; without
    // such a filter the platform's dialog will do.
    if (std::none_of(filters.begin(), filters.end(), MeansEveryFile))
        return QFileDialog::getOpenFileName(parent, caption, initialFile, filters.join(QStringLiteral(";;")));

    QFileDialog dialog(parent, caption, initialFile);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);

    auto widenAllFiles = [&dialog](const QString& filter) {
        if (!MeansEveryFile(filter))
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

void StandardMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QFont> StandardFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> StandardColor(QWidget* parent, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, parent);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

int StandardPrintDialog(QPrintDialog& dialog) { return dialog.exec(); }

int StandardPreview(QDialog& dialog) { return dialog.exec(); }

int StandardDialog(QDialog& dialog) { return dialog.exec(); }

} // namespace

OpenFileHook s_chooseOpenFile = StandardOpenFile;
MessageHook s_showMessage = StandardMessage;
FontHook s_chooseFont = StandardFont;
ColorHook s_chooseColor = StandardColor;
PrintDialogHook s_runPrintDialog = StandardPrintDialog;
PreviewHook s_runPreview = StandardPreview;
DialogHook s_runDialog = StandardDialog;

void UseStandardDialogs()
{
    s_chooseOpenFile = StandardOpenFile;
    s_showMessage = StandardMessage;
    s_chooseFont = StandardFont;
    s_chooseColor = StandardColor;
    s_runPrintDialog = StandardPrintDialog;
    s_runPreview = StandardPreview;
    s_runDialog = StandardDialog;
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& initialFile, const QStringList& filters)
{
    return s_chooseOpenFile ? s_chooseOpenFile(parent, caption, initialFile, filters) : QString();
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    if (s_showMessage)
        s_showMessage(parent, icon, caption, text);
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    ShowMessage(parent, icon, kCaption, text);
}

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial)
{
    return s_chooseFont ? s_chooseFont(parent, initial) : std::nullopt;
}

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial)
{
    return s_chooseColor ? s_chooseColor(parent, initial) : std::nullopt;
}

int RunPrintDialog(QPrintDialog& dialog)
{
    return s_runPrintDialog ? s_runPrintDialog(dialog) : int(QDialog::Rejected);
}

int RunPreview(QDialog& dialog) { return s_runPreview ? s_runPreview(dialog) : int(QDialog::Rejected); }

int RunDialog(QDialog& dialog) { return s_runDialog ? s_runDialog(dialog) : int(QDialog::Rejected); }

} // namespace UserDialogs
