#pragma once

#include "sheets/StockSheet.h"

#include <QDialog>
#include <QString>

#include <optional>

class CSheetLibrary;
class CSheetPreview;
class CSheetTableModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// 选择标签纸: the library's sheets, found by what is typed (maker, part,
// description, "70x37"), narrowed by paper and by labels per sheet, with a
// drawing of the one selected and a line saying when Etikor has to store
// its lengths differently. Enter, a double click or 确定 chooses the
// selected sheet; one that cannot be laid out cannot be chosen. The
// library must outlive the dialog.
class CSheetPickerDlg : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("CSheetPickerDlg", "选择标签纸"));

    explicit CSheetPickerDlg(const CSheetLibrary& library, QWidget* parent = nullptr);
    ~CSheetPickerDlg() override;

    // Selects the sheet of that full name ("maker part") when it is listed.
    void SelectByName(const QString& fullName);

    // The selected sheet, or nullptr.
    [[nodiscard]] const StockSheet* Current() const;
    // Once accepted: the sheet chosen.
    [[nodiscard]] const std::optional<StockSheet>& Chosen() const { return m_chosen; }

    void accept() override;

private:
    void UpdateList();
    void ShowCurrent();
    void SelectRow(int row);

    CSheetTableModel* m_model;
    QLineEdit* m_search = nullptr;
    QComboBox* m_paper = nullptr;
    QComboBox* m_labels = nullptr;
    QTableView* m_list = nullptr;
    CSheetPreview* m_preview = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
    std::optional<StockSheet> m_chosen;
};
