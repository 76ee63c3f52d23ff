/*
 * Runs the main window: it ties commands, menus, tabs, status bar and document windows together.
 * The constructor makes the helpers and OnCreate() the visible parts, so OnCreate() has to run
 * before documents are opened. Commands from the table reach the On... handlers, which mostly act
 * on the active document or open a dialog. Stored settings come back through OnSettingsSaved(),
 * and a change of the active window through OnActiveChildChanged(). Label files are opened or
 * imported one at a time inside a CImportProgress::Scope, and closing the window during an import
 * cancels that import instead.
 */
#include "app/MainFrame.h"

#include "app/Appearance.h"
#include "app/ChildFrame.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/DocumentTabs.h"
#include "app/DocumentWindows.h"
#include "app/EtikorView.h"
#include "app/ImportProgress.h"
#include "app/MainStatusBar.h"
#include "app/MenuBuilder.h"
#include "app/SheetCommands.h"
#include "app/Workspace.h"
#include "core/FileName.h"
#include "core/MessageSink.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BarcodeDlg.h"
#include "dialogs/CustomizeDlg.h"
#include "dialogs/HelpDlg.h"
#include "dialogs/RecordsOpenDlg.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/TextBlocksDlg.h"
#include "dialogs/UserDialogs.h"
#include "dialogs/WindowsDlg.h"
#include "labels/EtikorDoc.h"
#include "labels/QuoteStyle.h"
#include "printing/PrintController.h"
#include "records/RecordsDocument.h"
#include "session/DocManager.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>

CMainFrame::CMainFrame(CDocManager* documents, QWidget* parent)
    : QMainWindow(parent), m_documents(documents), m_commands(new CCommandTable(this)),
      m_appearance(new CAppearance(this)), m_print(new CPrintController(this)), m_sheets(new CSheetCommands(this))
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(kTitle);
    // Made in the body because it is handed the command table and the appearance object, which the
    // initializer list creates.
    m_menus = new CMenuBuilder(*m_commands, m_recentFiles, *m_appearance, this);
    m_recentFiles.Load();
}

CMainFrame::~CMainFrame()
{
    // The document windows go first: their views point into the documents.
    if (m_windows)
        m_windows->SetClosing();
    delete m_mdiArea;
    // OnActiveChildChanged() takes a null area as the sign that there is no longer anything to
    // update.
    m_mdiArea = nullptr;
}

// The order matters. The status bar must exist before the import progress, which puts its widgets
// there, and before the first ShowSheetName(). Commands are created before their actions are
// connected or ticked.
void CMainFrame::OnCreate()
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("documents"));
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    // Closing a window goes back to the one used before it.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setTabsClosable(true);
    m_mdiArea->setTabsMovable(true);
    m_mdiArea->setDocumentMode(true);
    m_mdiArea->setTabShape(QTabWidget::Rounded);
    setCentralWidget(m_mdiArea);
    m_windows = new CDocumentWindows(m_documents, m_mdiArea, this);
    connect(m_windows, &CDocumentWindows::ActiveChildChanged, this, &CMainFrame::OnActiveChildChanged);

    CreateCommands();
    m_toolBar = m_menus->CreateToolBar();

    m_statusBar = new CMainStatusBar(this);
    setStatusBar(m_statusBar);
    m_statusBar->ShowSheetName(CSheetCommands::StatusText());
    m_importProgress = new CImportProgress(this, m_statusBar);
    // From here on the documents report their imports to the status bar; reports outside a Scope
    // are answered with true and show nothing.
    m_documents->SetImportProgress(m_importProgress->Callback());
    connect(m_statusBar, &CMainStatusBar::VisibleChanged, m_commands->Action(CommandId::ViewStatusBar),
            &QAction::setChecked);

    m_menus->BuildMenus(m_mdiArea);
    menuBar()->setObjectName(QStringLiteral("59398"));
    // Called by hand once, as no window has been activated yet: it sets the plain title, the menus
    // for no document and disables the commands that need one. m_tabs is still null here, which
    // the method allows for.
    OnActiveChildChanged();

    // The tabs' look, and the list of documents at their right end.
    m_tabs = new CDocumentTabs(m_mdiArea);

    OnAppearance(CAppearance::ReadStored());
    setAcceptDrops(true);
    if (!Workspace::Restore(*this)) {
        // First start: a good part of the screen, centred.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // Three quarters of the free area, multiplied first so the integer division loses
            // little. On a free area of 1920 x 1080 at the origin the window becomes 1440 x 810,
            // and the move puts its corner at (959 - 719, 539 - 404) = (240, 135).
            resize(available.size() * 3 / 4);
            move(available.center() - rect().center());
        }
    }
    // Restoring the workspace may have changed the bar's visibility. isVisibleTo() tells whether
    // it will show with the window; isVisible() would be false as long as the window itself is not
    // shown.
    m_commands->Action(CommandId::ViewStatusBar)->setChecked(m_statusBar->isVisibleTo(this));
}

void CMainFrame::CreateCommands()
{
    // Every row's action, so keys without a menu item work too.
    for (const CommandRow& row : Commands::Rows()) {
        // Rows with id 0 or with a count above 1 do not stand for one single command, so they get
        // no action or handler in this loop.
        if (row.id == 0 || row.count > 1)
            continue;
        m_commands->Action(row.id);
        if (row.handler)
            m_commands->SetHandler(row.id, [this, handler = row.handler] { handler(*this); });
    }
    connect(m_sheets, &CSheetCommands::LayoutStored, this, &CMainFrame::OnSettingsSaved);
    m_menus->UpdateQuoteStyleMark();
    // The stored choice goes into the view's shared flag first, and the tick is then read back
    // from that flag, so the two start out equal.
    CEtikorView::SetCellOutlinesShown(Workspace::CellOutlines());
    m_commands->Action(CommandId::ViewCellOutlines)->setChecked(CEtikorView::CellOutlinesShown());
    m_commands->Action(CommandId::ViewStatusBar)->setChecked(true);

    m_menus->CreateRecentFileItems();
    connect(m_menus, &CMenuBuilder::RecentFileChosen, this, &CMainFrame::OnRecentFile);
    m_menus->CreateAppearanceItems();
    // The command is copied into the lambda, because entry is gone by the time the user picks an
    // item.
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries())
        m_commands->SetHandler(entry.command, [this, id = entry.command] { OnAppearance(id); });
}

// QMainWindow calls this for a right click on its bars and takes over the returned menu, so a new
// one is made each time.
QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    m_menus->FillBarsMenu(menu);
    return menu;
}

const QList<QMenu*>& CMainFrame::CurrentMenus() const { return m_menus->CurrentMenus(); }

// Gives null for a number the table does not hold; callers must check the result.
QAction* CMainFrame::Action(int command) const
{
    return m_commands->Contains(command) ? m_commands->Action(command) : nullptr;
}

// This and the three getters below also work before OnCreate(), when m_windows is still null, and
// then report that there is nothing open.
CChildFrame* CMainFrame::ActiveChild() const { return m_windows ? m_windows->ActiveChild() : nullptr; }

CEtikorView* CMainFrame::ActiveView() const { return m_windows ? m_windows->ActiveView() : nullptr; }

CEtikorDoc* CMainFrame::ActiveDocument() const { return m_windows ? m_windows->ActiveDocument() : nullptr; }

QList<CChildFrame*> CMainFrame::ChildFrames() const
{
    return m_windows ? m_windows->ChildFrames() : QList<CChildFrame*>();
}

// Null means either that the file was not opened or that another import is running. A caller to
// whom the difference matters has to check IsRunning() first, as OnRecentFile() does.
CEtikorDoc* CMainFrame::OpenFile(const QString& path)
{
    // One import at a time: the window waits for the one under way.
    if (m_importProgress->IsRunning())
        return nullptr;
    CImportProgress::Scope importing(*m_importProgress);
    m_statusBar->ClearNotice();
    CEtikorDoc* document = m_documents->OpenDocumentFile(path);
    if (document) {
        // The list takes the path the document itself holds, not the one passed in, and only after
        // the file has opened.
        m_recentFiles.Add(document->GetPathName());
        m_menus->UpdateRecentFileItems();
    }
    return document;
}

void CMainFrame::OnFileNew() { m_documents->OpenNewDocument(); }

void CMainFrame::OnFileOpen()
{
    const QString path = UserDialogs::ChooseOpenFile(this, tr("打开"), {}, {tr("所有文件(*.*)")}, kLabelFileSuffix);
    if (!path.isEmpty())
        OpenFile(path);
}

void CMainFrame::OnOpenRecords()
{
    const QString path =
        UserDialogs::ChooseOpenFile(this, tr("打开数据表"), {}, {tr("数据表(*.csv *.tsv *.txt)"), tr("所有文件(*.*)")});
    if (path.isEmpty() || m_importProgress->IsRunning())
        return;
    if (FileName::LostInDecoding(path)) {
        Messages::Warning(FileName::LostInDecodingMessage(path));
        return;
    }
    CRecordsOpenDlg dialog(path, this);
    if (UserDialogs::RunDialog(dialog) != QDialog::Accepted)
        return;
    // Templates saved in the dialog are a settings change like any other, so the documents already
    // open follow it before the new one is added.
    if (dialog.TemplatesChanged())
        OnSettingsSaved();
    m_statusBar->ClearNotice();
    const RecordsOpenChoice choice = dialog.Choice();
    // A failure has been told; nothing is added then.
    (void)m_documents->OpenFilledDocument([&](CEtikorDoc& document) {
        return OpenRecordsDocument(document, FileName::Absolute(path), choice) == RecordsOpenStatus::Ok;
    });
}

void CMainFrame::OnFileClose()
{
    if (CEtikorDoc* document = ActiveDocument())
        m_windows->CloseDocument(document);
}

void CMainFrame::OnRecentFile(int index)
{
    // An index outside the list gives an empty path and ends here.
    const QString path = m_recentFiles.Entries().value(index);
    // Without the check on a running import, OpenFile() would return null for it and the entry
    // would be dropped although its file is still there.
    if (path.isEmpty() || m_importProgress->IsRunning())
        return;
    // A file that is gone is dropped from the list, as the user was told.
    if (!OpenFile(path)) {
        m_recentFiles.Remove(index);
        m_menus->UpdateRecentFileItems();
    }
}

void CMainFrame::OnImportLabels()
{
    // A table's labels are its rows: labels imported into it would never show.
    if (const CEtikorDoc* document = ActiveDocument(); document && document->Records()) {
        Messages::Warning(tr("数据表的标签来自它的行，不能导入标签内容。请用“文件 > 打开”把标签文件作为新文档打开。"));
        return;
    }
    const QString path = UserDialogs::ChooseOpenFile(
        this, tr("打开"), {}, {tr("Etikor files(*.etk)"), tr("All files(*.*)")}, kLabelFileSuffix);
    if (path.isEmpty())
        return;
    // Fetched anew after the chooser, whose event loop may have let another document become active
    // or the last one close.
    CEtikorDoc* document = ActiveDocument();
    if (!document || m_importProgress->IsRunning())
        return;
    if (FileName::LostInDecoding(path)) {
        Messages::Warning(FileName::LostInDecodingMessage(path));
        return;
    }
    CImportProgress::Scope importing(*m_importProgress);
    m_statusBar->ClearNotice();
    document->ImportLabelFile(path);
}

void CMainFrame::OnPaperLabelSettings()
{
    CSettingDlg dialog({}, this);
    // Passed as a function, so the dialog gets the library as it is at the moment of asking.
    dialog.SetSheetLibrary([this]() -> const CSheetLibrary& { return m_sheets->Library(); });
    // Connected before exec(), so settings saved while the dialog is still open reach the
    // documents at once. The two dialogs below work the same way.
    connect(&dialog, &CSettingDlg::SettingsSaved, this, &CMainFrame::OnSettingsSaved);
    dialog.exec();
}

void CMainFrame::OnBarcodeSetup()
{
    CBarcodeDlg dialog({}, this);
    connect(&dialog, &CBarcodeDlg::SettingsSaved, this, &CMainFrame::OnSettingsSaved);
    dialog.exec();
}

void CMainFrame::OnTextBlocks()
{
    CTextBlocksDlg dialog(ActiveDocument(), {}, this);
    connect(&dialog, &CTextBlocksDlg::SettingsSaved, this, &CMainFrame::OnSettingsSaved);
    dialog.exec();
}

// The one place where changed settings take effect, reached from the settings dialogs, the records
// dialog and the sheet commands. New code that stores layout settings should end here too, or open
// documents keep the old layout.
void CMainFrame::OnSettingsSaved()
{
    for (CEtikorDoc* document : m_documents->Documents())
        document->FollowLayout();
    // The look may have changed without the grid: a font, a colour, a barcode.
    RepaintViews();
    if (m_statusBar)
        m_statusBar->ShowSheetName(CSheetCommands::StatusText());
}

void CMainFrame::OnStandardQuotes()
{
    // A toggle: Standard becomes Label, and whatever else is stored becomes Standard.
    const QuoteStyle next = CQuoteStyle::Stored() == QuoteStyle::Standard ? QuoteStyle::Label : QuoteStyle::Standard;
    // The choice holds for this run either way; the user must know when the
    // next start will not have it.
    if (!CQuoteStyle::Store(next))
        UserDialogs::ShowMessage(this, QMessageBox::Warning,
                                 tr("无法把设置保存到“%1”。新的设置在本次运行中有效，但下次启动时不会保留。")
                                     .arg(QDir::toNativeSeparators(CSettingsAccessor::Store().FilePath())));
    m_menus->UpdateQuoteStyleMark();
}

void CMainFrame::OnInstructions()
{
    // Made at the first call and then reused. It is not modal, so a later call may find it open
    // behind other windows and has to raise and activate it.
    if (!m_helpDlg)
        m_helpDlg = new CHelpDlg(this);
    m_helpDlg->show();
    m_helpDlg->raise();
    m_helpDlg->activateWindow();
}

void CMainFrame::OnAppearance(int id)
{
    m_appearance->Apply(id);
    m_menus->UpdateAppearanceMarks();
}

void CMainFrame::OnWindowNew()
{
    // Adds another window onto the same document; the document is not loaded again.
    if (CEtikorDoc* document = ActiveDocument())
        m_windows->AddChildFrame(document);
}

void CMainFrame::OnWindowsDialog()
{
    CWindowsDlg dialog(m_mdiArea, this);
    dialog.exec();
}

void CMainFrame::OnCustomize()
{
    if (!m_customizeDlg)
        m_customizeDlg = new CCustomizeDlg(this, this);
    m_customizeDlg->show();
    m_customizeDlg->raise();
    m_customizeDlg->activateWindow();
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnCellOutlines()
{
    const bool shown = !CEtikorView::CellOutlinesShown();
    CEtikorView::SetCellOutlinesShown(shown);
    // The tick is set from the flag rather than left to the action's own toggling, so it matches
    // what the views draw however the command was triggered.
    m_commands->Action(CommandId::ViewCellOutlines)->setChecked(shown);
    Workspace::StoreCellOutlines(shown);
    RepaintViews();
}

void CMainFrame::RepaintViews()
{
    for (CChildFrame* child : ChildFrames()) {
        // A scroll area paints its content in the viewport, so updating the view itself would not
        // redraw the sheets. update() only schedules the painting.
        if (CEtikorView* view = child->GetView())
            view->viewport()->update();
    }
}

void CMainFrame::UpdateViewState()
{
    if (!m_statusBar)
        return;
    const CEtikorView* view = ActiveView();
    // Without an active view both texts are empty, which clears the last document's page and zoom.
    m_statusBar->ShowViewState(view ? view->PageText() : QString(), view ? view->ZoomText() : QString());
}

void CMainFrame::OnActiveChildChanged()
{
    if (!m_mdiArea)
        return;
    const CChildFrame* child = ActiveChild();
    // Drops the previous view's connection first. Otherwise views in the background would keep
    // triggering updates, and going back to a view would connect it twice. At the first call there
    // is no connection yet, which disconnect() tolerates.
    disconnect(m_viewState);
    if (CEtikorView* view = ActiveView())
        m_viewState = connect(view, &CEtikorView::ViewStateChanged, this, &CMainFrame::UpdateViewState);
    UpdateViewState();
    setWindowTitle(child ? QStringLiteral("%1 - %2").arg(child->windowTitle(), kTitle) : kTitle);

    const bool document = child != nullptr;
    m_menus->ShowMenus(menuBar(), document);
    for (const CommandRow& row : Commands::Rows()) {
        // Only rows flagged NeedsDocument are touched; the enabled state of the others is left to
        // whoever set it.
        if (row.Has(CommandRow::NeedsDocument))
            m_commands->Action(row.id)->setEnabled(document);
    }

    if (m_tabs)
        m_tabs->Update(document);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The document being filled must outlive its import: stop it, and let
    // the user close again once it has stopped.
    if (m_importProgress->IsRunning()) {
        // Cancel() merely sets a flag. The import learns of it from the next progress report,
        // further up this same call stack, so the window cannot go away yet.
        m_importProgress->Cancel();
        event->ignore();
        return;
    }
    // Saved while the document windows and bars are still in place, before the closing below
    // changes them.
    Workspace::Save(*this);
    // Documents are never saved, so nothing is asked before they go.
    m_windows->SetClosing();
    m_mdiArea->closeAllSubWindows();
    if (m_helpDlg)
        m_helpDlg->close();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // One local file among the dragged items is enough to accept; dropEvent() leaves out the rest.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Fully encoded, the path is plain ASCII, so toLatin1() loses nothing and the percent decoding
    // yields the raw bytes: "%FF" becomes the single byte 0xFF. FromNative() then makes the path
    // from those bytes.
    for (const QUrl& url : event->mimeData()->urls()) {
        // The name's bytes from the URL itself: toLocalFile() would turn a
        // name that is not UTF-8 into U+FFFD.
        if (url.isLocalFile())
            paths.append(
                FileName::FromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so the program the files came from
    // does not wait for imports or message boxes.
    QMetaObject::invokeMethod(
        this,
        [this, paths] {
            // Runs from the event loop after dropEvent() has returned, hence the copy of the paths
            // in the lambda. With this window as the context object, Qt discards the call if the
            // window is destroyed first. A file that fails to open does not keep the next from
            // being tried.
            for (const QString& path : paths)
                OpenFile(path);
            activateWindow();
        },
        Qt::QueuedConnection);
}
