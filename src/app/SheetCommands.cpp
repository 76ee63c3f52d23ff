#include "app/SheetCommands.h"

#include "core/Translation.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/SheetPickerDlg.h"
#include "dialogs/UserDialogs.h"
#include "settings/LayoutSettings.h"
#include "sheets/SheetChoice.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetLibrary.h"
#include "sheets/UserSheets.h"

#include <QWidget>

CSheetCommands::CSheetCommands(QWidget* window) : QObject(window), m_window(window) { }

CSheetCommands::~CSheetCommands() = default;

const CSheetLibrary& CSheetCommands::Library()
{
    if (!m_library) {
        m_library = std::make_unique<CSheetLibrary>();
        m_library->Load(SheetSources::Default());
    }
    return *m_library;
}

QString CSheetCommands::StatusText()
{
    const ChosenSheet sheet = ReadChosenSheet();
    return sheet.IsSet() ? tr("标签纸：%1").arg(sheet.name) : QString();
}

void CSheetCommands::Store(const LayoutSettings& layout)
{
    // The layout holds for this run either way; the user must know when the
    // next start will not have it.
    if (!SaveLayoutSettings(layout))
        CSettingDlg::WarnNotSaved(m_window);
    Q_EMIT LayoutStored();
}

bool CSheetCommands::OnChooseSheet()
{
    LayoutSettings layout = LoadLayoutSettings();
    CSheetPickerDlg picker(Library(), m_window);
    picker.SelectByName(layout.m_sheet.name);
    if (UserDialogs::RunDialog(picker) != QDialog::Accepted || !picker.Chosen())
        return false;
    if (!SheetChoice::ApplyTo(*picker.Chosen(), layout))
        return false;
    Store(layout);
    return true;
}

bool CSheetCommands::OnSaveAsSheet()
{
    const std::optional<QString> name =
        UserDialogs::AskText(m_window, Translation::Of("CSheetCommands", kSaveCaption),
                             tr("名称（保存在“%1”中，可在“选择标签纸”里找到）：").arg(UserSheets::kMaker));
    if (!name || name->trimmed().isEmpty())
        return false;
    LayoutSettings layout = LoadLayoutSettings();
    std::optional<StockSheet> sheet = UserSheets::FromLayout(layout, *name);
    if (!sheet) {
        UserDialogs::ShowMessage(m_window, QMessageBox::Warning,
                                 tr("按现在的尺寸，一张纸上放不下一个标签，不能保存为标签纸。"));
        return false;
    }
    // A stock sheet's label as sold, not the length its fit stored, when
    // the sheet still comes out the same.
    if (const ChosenSheet& chosen = layout.m_sheet; chosen.IsSet()) {
        StockSheet sold = *sheet;
        sold.labelWidth = chosen.labelWidth;
        sold.labelHeight = chosen.labelHeight;
        sold.cornerRadius = chosen.cornerRadius;
        if (sold.GeometryProblem().isEmpty() && FitSheet(sold))
            sheet = sold;
    }
    if (!UserSheets::Save(*sheet)) {
        CSettingDlg::WarnNotSaved(m_window);
        return false;
    }
    // The new sheet is listed from the next look at the library on.
    m_library.reset();
    // The layout is now that sheet.
    if (FitSheet(*sheet))
        layout.m_sheet = SheetChoice::Of(*sheet);
    Store(layout);
    return true;
}
