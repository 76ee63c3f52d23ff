/*
 * Puts the program's modal questions behind replaceable hooks. Callers use the public functions,
 * which pass the question to a hook variable; at the start these hold the Standard functions,
 * which show Qt's dialogs, and UseStandardDialogs puts those back. An empty hook answers as if the
 * user had cancelled. The hooks for files take no suffix, so ChooseOpenFile and ChooseSaveFile
 * leave it in s_openSuffix for the length of the call.
 */
#include "dialogs/UserDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTreeView>

#include <algorithm>

namespace UserDialogs {

namespace {

// "*.*" means every file, as the filter's name says; on Linux the pattern
// alone would hide the files whose names have no dot.
bool MeansEveryFile(const QString& filter) { return filter.endsWith(QLatin1String("(*.*)")); }

// The suffix the open dialog being shown adds to a typed name; Qt's own
// default suffix would be added even when the name without it exists.
QString s_openSuffix;

// Qt's dialog refuses a typed name that names no file before returning it,
// so the suffix goes on as the user accepts.
class CSuffixFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // Completes the typed name in the box itself, then lets Qt check it: with the suffix "txt",
    // "forty" becomes "forty.txt" unless a file "forty" exists in the directory shown.
    void accept() override
    {
        // This is the name Qt's own dialog gives its edit box. If it is not found, typed stays
        // empty and the name goes on unchanged.
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        // "~" has to be tested here: once joined to the directory, the path no longer starts with
        // it and WithDefaultSuffix would not notice it.
        if (!typed.isEmpty() && !s_openSuffix.isEmpty() && !typed.startsWith(QLatin1Char('~'))) {
            const QString path = directory().absoluteFilePath(typed);
            if (WithDefaultSuffix(path, s_openSuffix) != path)
                edit->setText(typed + QLatin1Char('.') + s_openSuffix);
        }
        QFileDialog::accept();
    }
};

// Returns the chosen file, or an empty string when cancelled. The platform's dialog is used when
// there is neither an every-file filter nor a suffix to add; otherwise Qt's own dialog is shown
// and adjusted through its child widgets.
QString StandardOpenFile(QWidget* parent, const QString& caption, const QString& initialFile,
                         const QStringList& filters)
{
    // Only Qt's own dialog can be made to show every file for "*.*"; without
    // such a filter the platform's dialog will do.
    if (std::none_of(filters.begin(), filters.end(), MeansEveryFile) && s_openSuffix.isEmpty())
        return QFileDialog::getOpenFileName(parent, caption, initialFile, filters.join(QStringLiteral(";;")));

    CSuffixFileDialog dialog(parent, caption, initialFile);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The lookups of child widgets below, and the one in accept(), depend on this: a native dialog
    // does not show those widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);

    // Replaces the pattern in the dialog's file model with "*", which also matches names without a
    // dot.
    auto widenAllFiles = [&dialog](const QString& filter) {
        if (!MeansEveryFile(filter))
            return;
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            model->setNameFilters({QStringLiteral("*")});
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, widenAllFiles);
    // The filter chosen at the start sends no signal, so it is handled by hand.
    widenAllFiles(dialog.selectedNameFilter());

    // Sizes and dates are shown whole, not cut to "191…tes".
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Starts at 1: column 0, the name, keeps its own way of sizing.
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString StandardSaveFile(QWidget* parent, const QString& caption, const QString& initialFile,
                         const QStringList& filters)
{
    QFileDialog dialog(parent, caption, initialFile);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // Despite its name, s_openSuffix serves saving too. Handing it to the dialog lets Qt complete
    // the name before it asks about overwriting.
    if (!s_openSuffix.isEmpty())
        dialog.setDefaultSuffix(s_openSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool StandardYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default, so pressing Enter at once does not agree; any result other than Yes
    // counts as no.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void StandardMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Blocks until the user closes the box, so a caller can set the focus afterwards.
    box.exec();
}

std::optional<QFont> StandardFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    // getFont returns a font even when cancelled; ok alone tells the two apart.
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> StandardColor(QWidget* parent, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, parent);
    // A cancelled colour dialog returns an invalid colour.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

int StandardPrintDialog(QPrintDialog& dialog) { return dialog.exec(); }

int StandardPreview(QDialog& dialog) { return dialog.exec(); }

int StandardDialog(QDialog& dialog) { return dialog.exec(); }

std::optional<QString> StandardText(QWidget* parent, const QString& caption, const QString& label,
                                    const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
    // An accepted empty text is an empty string, while cancelling gives nullopt; callers can tell
    // them apart.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

} // namespace

// These stand outside the unnamed namespace so that other code can replace them. A new hook needs
// its starting value here and the same line in UseStandardDialogs.
OpenFileHook s_chooseOpenFile = StandardOpenFile;
SaveFileHook s_chooseSaveFile = StandardSaveFile;
QuestionHook s_askYesNo = StandardYesNo;
MessageHook s_showMessage = StandardMessage;
FontHook s_chooseFont = StandardFont;
ColorHook s_chooseColor = StandardColor;
PrintDialogHook s_runPrintDialog = StandardPrintDialog;
PreviewHook s_runPreview = StandardPreview;
DialogHook s_runDialog = StandardDialog;
TextHook s_askText = StandardText;

// Undoes replacements of the hooks, the ones set to nothing included.
void UseStandardDialogs()
{
    s_chooseOpenFile = StandardOpenFile;
    s_chooseSaveFile = StandardSaveFile;
    s_askYesNo = StandardYesNo;
    s_showMessage = StandardMessage;
    s_chooseFont = StandardFont;
    s_chooseColor = StandardColor;
    s_runPrintDialog = StandardPrintDialog;
    s_runPreview = StandardPreview;
    s_runDialog = StandardDialog;
    s_askText = StandardText;
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& initialFile, const QStringList& filters,
                       const QString& defaultSuffix)
{
    s_openSuffix = defaultSuffix;
    const QString path = s_chooseOpenFile ? s_chooseOpenFile(parent, caption, initialFile, filters) : QString();
    // Cleared at once, so that a later dialog without a suffix does not inherit this one.
    s_openSuffix.clear();
    // Applied to the result as well, since a replaced hook may ignore s_openSuffix. An empty path,
    // meaning cancelled, stays empty.
    return WithDefaultSuffix(path, defaultSuffix);
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& initialFile, const QStringList& filters,
                       const QString& defaultSuffix)
{
    s_openSuffix = defaultSuffix;
    const QString path = s_chooseSaveFile ? s_chooseSaveFile(parent, caption, initialFile, filters) : QString();
    s_openSuffix.clear();
    // Unlike opening, saving does not ask whether the bare name exists: with "txt", "forty"
    // becomes "forty.txt" even beside a file "forty", while "forty.csv" is kept.
    if (path.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + defaultSuffix;
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    return s_askYesNo && s_askYesNo(parent, caption, text);
}

// Adds the suffix for opening, where the file the user named comes first: an existing "forty" is
// returned as it is. What follows the last dot counts as a suffix, so "v1.2" is left alone, and a
// path ending in a slash has no file name to extend.
QString WithDefaultSuffix(const QString& path, const QString& suffix)
{
    if (path.isEmpty() || suffix.isEmpty())
        return path;
    const QFileInfo file(path);
    // "forty." and "~/forty" are the user's own spelling: left as typed.
    if (file.exists() || !file.suffix().isEmpty() || file.fileName().isEmpty() || path.endsWith(QLatin1Char('.'))
        || path.startsWith(QLatin1Char('~')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // With no hook the message is dropped without a trace.
    if (s_showMessage)
        s_showMessage(parent, icon, caption, text);
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    ShowMessage(parent, icon, kCaption, text);
}

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial)
{
    // nullopt has the same meaning as cancelling, so callers need one test for both.
    return s_chooseFont ? s_chooseFont(parent, initial) : std::nullopt;
}

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial)
{
    return s_chooseColor ? s_chooseColor(parent, initial) : std::nullopt;
}

int RunPrintDialog(QPrintDialog& dialog)
{
    // The cast gives both branches the type int; without a hook nothing is run and the answer is
    // Rejected.
    return s_runPrintDialog ? s_runPrintDialog(dialog) : int(QDialog::Rejected);
}

int RunPreview(QDialog& dialog) { return s_runPreview ? s_runPreview(dialog) : int(QDialog::Rejected); }

int RunDialog(QDialog& dialog) { return s_runDialog ? s_runDialog(dialog) : int(QDialog::Rejected); }

std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& label, const QString& initial)
{
    return s_askText ? s_askText(parent, caption, label, initial) : std::nullopt;
}

} // namespace UserDialogs
