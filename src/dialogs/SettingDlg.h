#pragma once

#include "settings/LabelRect.h"
#include "settings/LayoutSettings.h"
#include "settings/LogFont.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class CColorShow;
class CSheetLibrary;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings dialog: sheet and label sizes, the label font and colour, and
// where the logo, the title and the label text go inside a label. It edits
// its own copy of the layout record; the profile is written only by Apply
// and OK.
class CSettingDlg : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kNumberRefusal = QStringLiteral(QT_TRANSLATE_NOOP("CSettingDlg", "请输入一个数字。"));

    // What the settings dialogs share: telling the user the profile did not
    // take a save (the settings hold for this run only), and repainting the
    // view a save changed (activeView may be empty or give nullptr).
    static void WarnNotSaved(QWidget* parent);
    static void RepaintView(const std::function<QWidget*()>& activeView);
    static inline const QStringList kImageFilters = {QStringLiteral("Image files(*.jpg *.png *.bmp *.jpeg)"),
                                                     QStringLiteral("All files(*)")};

    // What the sheet-name label shows when the layout is no stock sheet.
    static inline const QString kCustomSheet = QStringLiteral(QT_TRANSLATE_NOOP("CSettingDlg", "自定义"));

    // activeView gives the view to repaint after a save; it may be empty or
    // return nullptr when no view is open.
    explicit CSettingDlg(std::function<QWidget*()> activeView = {}, QWidget* parent = nullptr);
    ~CSettingDlg() override;

    // Where 选择标签纸... finds its sheets: the window's library, loaded
    // once a run. Without one the dialog loads its own when first asked.
    void SetSheetLibrary(std::function<const CSheetLibrary&()> library) { m_library = std::move(library); }

    // take == true: controls into members, stopping at the first box that
    // holds no number (the user is told, and the box gets the focus); false
    // when it stopped. take == false: members into controls, always true.
    bool UpdateData(bool take = true);

    // The record as the members hold it now.
    [[nodiscard]] LayoutSettings Record() const;

    // Face and size as the font-name box shows them.
    [[nodiscard]] QString FontDescription() const;

    [[nodiscard]] QColor FontColor() const;

    float m_nOffx = 0;
    float m_nOffy = 0;
    float m_idCx = 0;
    float m_idCy = 0;
    float m_idOffCx = 0;
    float m_idOffCy = 0;
    float m_pageCx = 0;
    float m_pageCy = 0;
    std::uint32_t m_fontColor = 0; // COLORREF: red in the lowest byte
    LOGFONTW m_logfont;
    QString m_strIDImg;
    QString m_strIDTitle;
    QLineEdit* m_fontNameEdit = nullptr;
    CColorShow* m_colorShow = nullptr;
    LabelRect ImageRect;
    LabelRect TitleRect;
    LabelRect ContextRect;
    ChosenSheet m_sheet; // the stock sheet the lengths came from, if any
    MediaKind m_media = MediaKind::Sheet;
    int m_feedRotation = 0;

Q_SIGNALS:
    // The profile now holds the dialog's values (Apply or OK).
    void SettingsSaved();

private:
    struct Binding
    {
        QLineEdit* edit;
        std::variant<float*, double*, QString*> member;
    };

    void CreateControls();
    void LoadRecord(const LayoutSettings& record);
    bool TakeAndSave();
    void RepaintActiveView();

    void OnOK();
    void OnApply();
    void OnFont();
    void OnColor();
    void OnBrowse();
    void OnChooseSheet();
    void ShowSheetName();
    // Greys what a roll sets itself and keeps it in step: the paper's
    // length follows the label, a continuous roll has no gap.
    void ShowMedia();
    void KeepRollLength();

    std::function<QWidget*()> m_activeView;
    std::function<const CSheetLibrary&()> m_library;
    std::unique_ptr<CSheetLibrary> m_ownLibrary;
    // The eight lengths m_sheet was chosen with: changed, it is no longer that sheet.
    LayoutSettings m_sheetLengths;
    QLabel* m_sheetName = nullptr;
    QComboBox* m_mediaBox = nullptr;
    QComboBox* m_rotationBox = nullptr;
    QLabel* m_gapDownLabel = nullptr;
    QLineEdit* m_pageCyEdit = nullptr;
    QLineEdit* m_offyEdit = nullptr;
    QLineEdit* m_idCyEdit = nullptr;
    QLineEdit* m_gapDownEdit = nullptr;
    std::vector<Binding> m_bindings; // in exchange order
};
