#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The standard dialogs the main window opens. Each is a replaceable function
// so that tests can answer without a modal loop.
namespace UserDialogs {

// An existing file, or an empty string when the user cancels.
using OpenFileHook = std::function<QString(QWidget* parent, const QString& caption, const QStringList& filters)>;
using MessageHook = std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& text)>;

extern OpenFileHook s_chooseOpenFile;
extern MessageHook s_showMessage;

// Puts both hooks back to the real dialogs.
void UseStandardDialogs();

// The caption of every message box.
static inline const QString kCaption = QStringLiteral("Etikor");

[[nodiscard]] QString ChooseOpenFile(QWidget* parent, const QString& caption, const QStringList& filters);
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

} // namespace UserDialogs
