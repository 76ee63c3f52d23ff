#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QPrintDialog;
class QWidget;

// The modal dialogs the program opens: the standard ones and the print
// dialogs. Each goes through a replaceable function so that tests can
// answer without a modal loop.
namespace UserDialogs {

// An existing file, or an empty string when the user cancels. The dialog
// starts at initialFile when one is given; filters are name filters such as
// "All files(*.*)".
using OpenFileHook = std::function<QString(QWidget* parent, const QString& caption, const QString& initialFile,
                                           const QStringList& filters)>;
// A file name to write, or an empty string when the user cancels; the
// dialog has asked about replacing a file that exists.
using SaveFileHook = std::function<QString(QWidget* parent, const QString& caption, const QString& initialFile,
                                           const QStringList& filters)>;
// A question answered yes or no; true for yes.
using QuestionHook = std::function<bool(QWidget* parent, const QString& caption, const QString& text)>;
// A message box with an OK button.
using MessageHook =
    std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)>;
// nullopt when the user cancels.
using FontHook = std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)>;
using ColorHook = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
// Runs the dialog, as set up by its caller, and gives its result code.
using PrintDialogHook = std::function<int(QPrintDialog& dialog)>;
// The print preview; tests reach its own interface by qobject_cast.
using PreviewHook = std::function<int(QDialog& dialog)>;
// Any other dialog of the program's own.
using DialogHook = std::function<int(QDialog& dialog)>;
// A line of text the user types; nullopt when the user cancels.
using TextHook = std::function<std::optional<QString>(QWidget* parent, const QString& caption, const QString& label,
                                                      const QString& initial)>;

extern OpenFileHook s_chooseOpenFile;
extern SaveFileHook s_chooseSaveFile;
extern QuestionHook s_askYesNo;
extern MessageHook s_showMessage;
extern FontHook s_chooseFont;
extern ColorHook s_chooseColor;
extern PrintDialogHook s_runPrintDialog;
extern PreviewHook s_runPreview;
extern DialogHook s_runDialog;
extern TextHook s_askText;

// Puts every hook back to the real dialog.
void UseStandardDialogs();

// The caption of a message box given none.
static inline const QString kCaption = QStringLiteral("Etikor");

// With a default suffix, a typed name without one that names no file gets
// it: "forty" opens "forty.etk", unless a file "forty" exists.
[[nodiscard]] QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& initialFile,
                                     const QStringList& filters, const QString& defaultSuffix = {});
[[nodiscard]] QString WithDefaultSuffix(const QString& path, const QString& suffix);
// With a default suffix, a name typed without one gets it.
[[nodiscard]] QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& initialFile,
                                     const QStringList& filters, const QString& defaultSuffix = {});
[[nodiscard]] bool AskYesNo(QWidget* parent, const QString& caption, const QString& text);
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);
// Under kCaption.
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);
[[nodiscard]] std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial);
[[nodiscard]] std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial);
int RunPrintDialog(QPrintDialog& dialog);
int RunPreview(QDialog& dialog);
int RunDialog(QDialog& dialog);
[[nodiscard]] std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& label,
                                             const QString& initial = {});

} // namespace UserDialogs
