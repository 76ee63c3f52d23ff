#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The instructions: a modeless window beside the documents, created once by
// the main window and shown again by each instructions command with its
// text, scroll position and place kept. OK, Escape and the close box hide it.
class CHelpDlg : public QDialog
{
    Q_OBJECT

public:
    // 34 lines, each ended by CR LF: the three first steps, then opening
    // and importing, two-line labels, printing and barcodes.
    static const QString kInstructions;

    explicit CHelpDlg(QWidget* parent = nullptr);

    QPlainTextEdit* m_textEdit;

private:
    QPushButton* m_okButton;
};
