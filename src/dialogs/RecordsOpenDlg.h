#pragma once

#include "records/RecordsDocument.h"
#include "settings/RecordTemplates.h"

#include <QDialog>
#include <QString>

#include <memory>

class CRecordTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// 打开数据表: how a product list is read (separator, header row, encoding),
// which column gives each record's number of labels, and the layout's
// templates, with the table's first rows, what reading them came to and
// whether the templates fit the table, all as the user chooses. Only the
// file's first part is read here, so a big file opens the dialog at once.
// It starts from the choices made last time; OK stores them, and the
// templates when they were changed (TemplatesChanged).
class CRecordsOpenDlg : public QDialog
{
    Q_OBJECT

public:
    // How much of the file the preview reads.
    static constexpr std::uint64_t kPreviewBytes = 64 * 1024;

    explicit CRecordsOpenDlg(const QString& path, QWidget* parent = nullptr);
    ~CRecordsOpenDlg() override;

    // As chosen now.
    [[nodiscard]] RecordsOpenChoice Choice() const;
    [[nodiscard]] RecordTemplates Templates() const;
    // Once accepted: whether the stored templates changed.
    [[nodiscard]] bool TemplatesChanged() const { return m_templatesChanged; }

    void accept() override;

private:
    void Reread();
    void FillQuantityColumns(const QString& keep);
    void ShowReport();
    void CheckTemplates();
    [[nodiscard]] QString TemplateFault() const;

    QString m_path;
    RecordTemplates m_storedTemplates;
    CRecordTableModel* m_model;
    CRecordTable::Report m_report;
    QComboBox* m_separator = nullptr;
    QCheckBox* m_header = nullptr;
    QComboBox* m_encoding = nullptr;
    QComboBox* m_quantity = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_reportLine = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_barcode = nullptr;
    QLabel* m_check = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_templatesChanged = false;
};
