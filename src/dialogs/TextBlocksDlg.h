#pragma once

#include "settings/SheetLayout.h"
#include "settings/TextBlocks.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class CColorShow;
class CEtikorDoc;
class CLabelPreview;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "文字块": the blocks of text each label carries besides its own text, in
// drawing order (at most kMaxTextBlocks), each with its rectangle, words,
// font, colour, alignment, rotation and fit, and one label drawn with them
// as it prints. It edits its own copy of the blocks; the profile is written
// only by Apply and OK.
class CTextBlocksDlg : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("CTextBlocksDlg", "文字块"));

    // document gives the preview its first label; it may be nullptr.
    explicit CTextBlocksDlg(const CEtikorDoc* document, std::function<QWidget*()> activeView = {},
                            QWidget* parent = nullptr);

    // take == true: the chosen block's controls into m_blocks, stopping at
    // the first box that holds no number or one outside the field's rule
    // (the user is told, and the box gets the focus); false when it stopped.
    // take == false: the chosen block into the controls, always true.
    bool UpdateData(bool take = true);

    std::vector<TextBlock> m_blocks;

Q_SIGNALS:
    // The profile now holds the dialog's blocks (Apply or OK).
    void SettingsSaved();

private:
    void CreateControls();
    void FillList();
    void Choose(int row);
    void EnableControls();
    // The controls as they stand into the chosen block, numbers that do not
    // read left as they were, and the preview redrawn.
    void Follow();
    bool TakeAndSave();

    void OnAdd();
    void OnRemove();
    void OnMove(int step);
    void OnChooseFont();
    void OnChooseColor();
    void OnOK();
    void OnApply();

    std::function<QWidget*()> m_activeView;
    SheetLayout m_layout;
    int m_current = -1;
    bool m_filling = false; // the controls are being set, not edited

    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    std::array<QLineEdit*, 4> m_rectEdits{}; // x, y, width, height
    QLineEdit* m_text = nullptr;
    QLineEdit* m_family = nullptr;
    QLineEdit* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QPushButton* m_chooseFont = nullptr;
    QPushButton* m_color = nullptr;
    CColorShow* m_colorShow = nullptr;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QComboBox* m_rotation = nullptr;
    QComboBox* m_fit = nullptr;
    QCheckBox* m_shrink = nullptr;
    QLineEdit* m_minSize = nullptr;
    CLabelPreview* m_preview = nullptr;
};
