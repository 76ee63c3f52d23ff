#pragma once

#include "session/RecentFileList.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class CAppearance;
class CChildFrame;
class CCommandTable;
class CDocManager;
class CDocumentTabs;
class CDocumentWindows;
class CEtikorDoc;
class CEtikorView;
class CHelpDlg;
class CMainStatusBar;
class CPrintController;
class CSheetCommands;
class CImportProgress;
class CMenuBuilder;
class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

// The main window: the menus, the standard tool bar, the status bar and the
// document windows as tabs. Its commands come from the command rows
// (Commands.h), whose handlers call it. It owns the commands around the documents:
// new, open, close, import, the settings and instructions dialogs, the
// appearance switch, the windows and customise dialogs; and files dropped
// on it. The bars are built by CMenuBuilder, the document windows kept by
// CDocumentWindows.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral("Etikor");
    // Added to a typed name without an extension that names no file.
    static inline const QString kLabelFileSuffix = QStringLiteral("etk");

    // Reads the stored appearance; the window itself is built by OnCreate().
    explicit CMainFrame(CDocManager* documents, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the bars, menus and document area and applies the appearance
    // (which stores it). Then restores the saved workspace.
    void OnCreate();

    [[nodiscard]] QAction* Action(int command) const;
    [[nodiscard]] QMdiArea* MdiArea() const { return m_mdiArea; }
    [[nodiscard]] QToolBar* ToolBar() const { return m_toolBar; }
    [[nodiscard]] CMainStatusBar* StatusBar() const { return m_statusBar; }
    [[nodiscard]] CAppearance& Appearance() const { return *m_appearance; }
    [[nodiscard]] CRecentFileList& RecentFiles() { return m_recentFiles; }
    [[nodiscard]] CHelpDlg* HelpDlg() const { return m_helpDlg; }
    [[nodiscard]] CPrintController& PrintController() const { return *m_print; }
    [[nodiscard]] CImportProgress* ImportProgress() const { return m_importProgress; }
    // The menu bar's menus as shown now: those of a document window, or the
    // ones without a document.
    [[nodiscard]] const QList<QMenu*>& CurrentMenus() const;

    // The document window the commands act on, even while the main window
    // itself is not the active window; nullptr when none is open.
    [[nodiscard]] CChildFrame* ActiveChild() const;
    [[nodiscard]] CEtikorView* ActiveView() const;
    [[nodiscard]] CEtikorDoc* ActiveDocument() const;
    [[nodiscard]] QList<CChildFrame*> ChildFrames() const;

    // Opens a file as a document and puts it first in the recent files; a
    // file that cannot be opened leaves the list as it was.
    CEtikorDoc* OpenFile(const QString& path);

    // The commands, callable from tests and the command line.
    void OnFileNew();
    void OnFileOpen();
    // A product list as a records document, read as the user chooses in
    // CRecordsOpenDlg. Not put in the recent files, which reopen label files.
    void OnOpenRecords();
    void OnFileClose();
    void OnImportLabels();
    void OnPaperLabelSettings();
    void OnBarcodeSetup();
    void OnTextBlocks();
    [[nodiscard]] CSheetCommands& SheetCommands() const { return *m_sheets; }
    // Switches the stored quote style between the label rule and the spreadsheets' one.
    void OnStandardQuotes();
    void OnInstructions();
    void OnAppearance(int id);
    void OnWindowNew();
    void OnWindowsDialog();
    void OnCustomize();
    void OnAbout();
    void OnRecentFile(int index);
    void OnCellOutlines();

    // The one place a save of the layout or barcode settings reaches the
    // documents: every document follows the stored layout and every view
    // repaints, shown or not. Whatever else comes to change the stored
    // layout calls it too.
    void OnSettingsSaved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateCommands();
    void OnActiveChildChanged();
    void RepaintViews();
    void UpdateViewState();

    CDocManager* m_documents;
    CCommandTable* m_commands;
    CAppearance* m_appearance;
    CPrintController* m_print;
    CSheetCommands* m_sheets;
    CMenuBuilder* m_menus = nullptr;
    CImportProgress* m_importProgress = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    CDocumentWindows* m_windows = nullptr;
    QToolBar* m_toolBar = nullptr;
    CMainStatusBar* m_statusBar = nullptr;
    CDocumentTabs* m_tabs = nullptr;
    QMetaObject::Connection m_viewState; // the active view's page and zoom to the status bar
    CRecentFileList m_recentFiles;
    CHelpDlg* m_helpDlg = nullptr;
    QPointer<QWidget> m_customizeDlg;
};
