#include "app/MainFrame.h"

#include "dialogs/AboutDlg.h"
#include "app/Appearance.h"
#include "app/ChildFrame.h"
#include "app/CommandIds.h"
#include "app/CommandStrings.h"
#include "app/CommandTable.h"
#include "app/DocumentTabs.h"
#include "app/DocumentWindows.h"
#include "dialogs/CustomizeDlg.h"
#include "session/DocManager.h"
#include "app/EtikorView.h"
#include "dialogs/HelpDlg.h"
#include "app/ImportProgress.h"
#include "app/MainStatusBar.h"
#include "app/PrintController.h"
#include "dialogs/UserDialogs.h"
#include "dialogs/WindowsDlg.h"
#include "app/Workspace.h"
#include "core/FileName.h"
#include "core/MessageSink.h"
#include "labels/EtikorDoc.h"
#include "labels/QuoteStyle.h"
#include "settings/ProfileStore.h"
#include "dialogs/SettingDlg.h"
#include "settings/SettingsAccessor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

CMainFrame::CMainFrame(CDocManager* documents, QWidget* parent)
    : QMainWindow(parent), m_documents(documents), m_commands(new CCommandTable(this)),
      m_appearance(new CAppearance(this)), m_print(new CPrintController(this))
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(kTitle);
    m_recentFiles.Load();
}

CMainFrame::~CMainFrame()
{
    // The document windows go first: their views point into the documents.
    if (m_windows)
        m_windows->SetClosing();
    delete m_mdiArea;
    m_mdiArea = nullptr;
}

void CMainFrame::OnCreate()
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("documents"));
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    m_mdiArea->setTabsClosable(true);
    m_mdiArea->setTabsMovable(true);
    m_mdiArea->setDocumentMode(true);
    m_mdiArea->setTabShape(QTabWidget::Rounded);
    setCentralWidget(m_mdiArea);
    m_windows = new CDocumentWindows(m_documents, m_mdiArea, this);
    connect(m_windows, &CDocumentWindows::ActiveChildChanged, this, &CMainFrame::OnActiveChildChanged);

    CreateCommands();
    CreateToolBar();

    m_statusBar = new CMainStatusBar(this);
    setStatusBar(m_statusBar);
    m_importProgress = new CImportProgress(this, m_statusBar);
    m_documents->SetImportProgress(m_importProgress->Callback());
    connect(m_statusBar, &CMainStatusBar::VisibleChanged, m_commands->Action(CommandId::ViewStatusBar),
            &QAction::setChecked);

    m_noDocumentMenus = BuildMenus(MenuLayout::NoDocument());
    m_documentMenus = BuildMenus(MenuLayout::Document());
    menuBar()->setObjectName(QStringLiteral("59398"));
    OnActiveChildChanged();

    // The tabs' look, and the list of documents at their right end.
    m_tabs = new CDocumentTabs(m_mdiArea);

    OnAppearance(CAppearance::ReadStored());
    setAcceptDrops(true);
    if (!Workspace::Restore(*this)) {
        // First start: a good part of the screen, centred.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            resize(available.size() * 3 / 4);
            move(available.center() - rect().center());
        }
    }
    m_commands->Action(CommandId::ViewStatusBar)->setChecked(m_statusBar->isVisibleTo(this));
}

void CMainFrame::CreateCommands()
{
    using namespace CommandId;
    m_commands->Action(WindowsDialog, CommandStrings::kWindowsDialog);
    m_commands->Action(Customize, CommandStrings::kCustomize);
    m_commands->SetHandler(FileNew, [this] { OnFileNew(); });
    m_commands->SetHandler(FileOpen, [this] { OnFileOpen(); });
    m_commands->SetHandler(FileClose, [this] { OnFileClose(); });
    m_commands->SetHandler(ImportLabels, [this] { OnImportLabels(); });
    m_commands->SetHandler(PaperLabelSettings, [this] { OnPaperLabelSettings(); });
    m_commands->Action(StandardQuotes)->setCheckable(true);
    m_commands->SetHandler(StandardQuotes, [this] { OnStandardQuotes(); });
    UpdateQuoteStyleMark();
    m_commands->SetHandler(Instructions, [this] { OnInstructions(); });
    m_commands->SetHandler(WindowNew, [this] { OnWindowNew(); });
    m_commands->SetHandler(WindowsDialog, [this] { OnWindowsDialog(); });
    m_commands->SetHandler(Customize, [this] { OnCustomize(); });
    m_commands->SetHandler(AppAbout, [this] { OnAbout(); });
    m_commands->SetHandler(FilePrint, [this] {
        if (CEtikorDoc* document = ActiveDocument())
            m_print->OnFilePrint(*document, ActiveView());
    });
    m_commands->SetHandler(FilePrintPreview, [this] {
        if (CEtikorDoc* document = ActiveDocument())
            m_print->OnFilePrintPreview(*document, ActiveView());
    });
    m_commands->SetHandler(FilePrintSetup, [this] { m_print->OnFilePrintSetup(); });
    m_commands->SetHandler(AppExit, [this] { close(); });
    m_commands->SetHandler(NextPane, [this] { m_mdiArea->activateNextSubWindow(); });
    m_commands->SetHandler(PrevPane, [this] { m_mdiArea->activatePreviousSubWindow(); });

    // Labels come from label files; the program never writes one, so these
    // stay greyed. So do the editing commands: there is nothing to select.
    for (int command : {FileSave, FileSaveAs, EditUndo, EditCut, EditCopy, EditPaste})
        m_commands->Action(command);
    // The keys without a menu item.
    m_commands->Action(NextPane);
    m_commands->Action(PrevPane);


    QAction* statusBarToggle = m_commands->Action(ViewStatusBar);
    statusBarToggle->setCheckable(true);
    statusBarToggle->setChecked(true);
    statusBarToggle->setEnabled(true);
    connect(statusBarToggle, &QAction::triggered, this, [this](bool on) { m_statusBar->setVisible(on); });

    for (int i = 0; i < CRecentFileList::kMaxEntries; ++i) {
        QAction* item = m_commands->Action(FileMruFirst + i, CRecentFileList::kPlaceholder);
        connect(item, &QAction::triggered, this, [this, i] { OnRecentFile(i); });
        m_recentFileActions.append(item);
    }
    UpdateRecentFileItems();

    auto* looks = new QActionGroup(this);
    looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const CAppearance::MenuEntry& entry : CAppearance::MenuEntries()) {
        QAction* item = m_commands->Action(entry.command, entry.text);
        item->setCheckable(true);
        looks->addAction(item);
        m_commands->SetHandler(entry.command, [this, id = entry.command] { OnAppearance(id); });
        m_appearanceActions.append(item);
    }
    connect(m_appearance, &CAppearance::Changed, this, &CMainFrame::UpdateAppearanceMarks);
}

void CMainFrame::CreateToolBar()
{
    using namespace CommandId;
    m_toolBar = new QToolBar(CommandStrings::kToolBarName, this);
    m_toolBar->setObjectName(QStringLiteral("59392"));
    m_toolBar->setIconSize(QSize(16, 16));
    for (int command : {FileNew, FileOpen, FileSave, 0, EditCut, EditCopy, EditPaste, 0, FilePrint, AppAbout}) {
        if (command == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_commands->Action(command));
    }

    // The customise button at the end of the bar.
    auto* customize = new QToolButton(m_toolBar);
    customize->setObjectName(QStringLiteral("126"));
    customize->setArrowType(Qt::DownArrow);
    customize->setAutoRaise(true);
    customize->setPopupMode(QToolButton::InstantPopup);
    customize->setToolTip(CommandStrings::kCustomize);
    auto* menu = new QMenu(customize);
    menu->addAction(m_commands->Action(Customize));
    customize->setMenu(menu);
    m_toolBar->addWidget(customize);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

QList<QMenu*> CMainFrame::BuildMenus(const QList<MenuItem>& layout)
{
    QList<QMenu*> menus;
    for (const MenuItem& popup : layout) {
        auto* menu = new QMenu(popup.text, this);
        FillMenu(menu, popup.items);
        if (popup.items.size() == 1 && popup.items.constFirst().command == CommandId::WindowNew) {
            // The list of document windows and the windows dialog follow "new window".
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowMenu(menu); });
        }
        menus.append(menu);
    }
    return menus;
}

void CMainFrame::FillMenu(QMenu* menu, const QList<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            FillMenu(menu->addMenu(item.text), item.items);
            break;
        case MenuItem::Kind::Command:
            if (item.command == CommandId::ViewToolbar) {
                // The placeholder stands for the list of bars.
                FillBarsMenu(menu);
            } else if (item.command == CommandId::FileMruFirst) {
                menu->addActions(m_recentFileActions);
            } else {
                menu->addAction(m_commands->Action(item.command, item.text));
                // Another running Etikor may have changed the stored style.
                if (item.command == CommandId::StandardQuotes)
                    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateQuoteStyleMark);
            }
            break;
        }
    }
}

void CMainFrame::FillBarsMenu(QMenu* menu)
{
    menu->addAction(m_toolBar->toggleViewAction());
    menu->addSeparator();
    menu->addAction(m_commands->Action(CommandId::Customize));
}

QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    FillBarsMenu(menu);
    return menu;
}

void CMainFrame::FillWindowMenu(QMenu* menu)
{
    // Everything after "new window" is rebuilt each time the menu opens.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        if (CCommandTable::CommandOf(actions[i]) == 0)
            actions[i]->deleteLater();
    }

    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty())
        menu->addSeparator();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QString title = windows[i]->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* item = menu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                              : QStringLiteral("%1 %2").arg(i + 1).arg(title));
        item->setCheckable(true);
        item->setChecked(windows[i] == m_mdiArea->currentSubWindow());
        connect(item, &QAction::triggered, m_mdiArea, [area = m_mdiArea, target = QPointer<QMdiSubWindow>(windows[i])] {
            if (target)
                area->setActiveSubWindow(target);
        });
    }
    menu->addAction(m_commands->Action(CommandId::WindowsDialog));
}

const QList<QMenu*>& CMainFrame::CurrentMenus() const
{
    return m_showingDocumentMenus ? m_documentMenus : m_noDocumentMenus;
}

QAction* CMainFrame::Action(int command) const
{
    return m_commands->Contains(command) ? m_commands->Action(command) : nullptr;
}

CChildFrame* CMainFrame::ActiveChild() const
{
    return m_windows ? m_windows->ActiveChild() : nullptr;
}

CEtikorView* CMainFrame::ActiveView() const
{
    return m_windows ? m_windows->ActiveView() : nullptr;
}

CEtikorDoc* CMainFrame::ActiveDocument() const
{
    return m_windows ? m_windows->ActiveDocument() : nullptr;
}

QList<CChildFrame*> CMainFrame::ChildFrames() const
{
    return m_windows ? m_windows->ChildFrames() : QList<CChildFrame*>();
}

CEtikorDoc* CMainFrame::OpenFile(const QString& path)
{
    // One import at a time: the window waits for the one under way.
    if (m_importProgress->IsRunning())
        return nullptr;
    CImportProgress::Scope importing(*m_importProgress);
    m_statusBar->ClearNotice();
    CEtikorDoc* document = m_documents->OpenDocumentFile(path);
    if (document) {
        m_recentFiles.Add(document->GetPathName());
        UpdateRecentFileItems();
    }
    return document;
}

void CMainFrame::OnFileNew()
{
    m_documents->OpenNewDocument();
}

void CMainFrame::OnFileOpen()
{
    const QString path = UserDialogs::ChooseOpenFile(this, kOpenCaption, {kAllFilesFilter});
    if (!path.isEmpty())
        OpenFile(path);
}

void CMainFrame::OnFileClose()
{
    if (CEtikorDoc* document = ActiveDocument())
        m_windows->CloseDocument(document);
}

void CMainFrame::OnRecentFile(int index)
{
    const QString path = m_recentFiles.Entries().value(index);
    if (path.isEmpty() || m_importProgress->IsRunning())
        return;
    // A file that is gone is dropped from the list, as the user was told.
    if (!OpenFile(path)) {
        m_recentFiles.Remove(index);
        UpdateRecentFileItems();
    }
}

void CMainFrame::OnImportLabels()
{
    const QString path = UserDialogs::ChooseOpenFile(this, kOpenCaption, kImportFilters);
    if (path.isEmpty())
        return;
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
    CSettingDlg dialog([this]() -> QWidget* { return ActiveView(); }, this);
    dialog.exec();
}

void CMainFrame::OnStandardQuotes()
{
    const QuoteStyle next = CQuoteStyle::Stored() == QuoteStyle::Standard ? QuoteStyle::Label : QuoteStyle::Standard;
    // The choice holds for this run either way; the user must know when the
    // next start will not have it.
    if (!CQuoteStyle::Store(next))
        UserDialogs::ShowMessage(this, QMessageBox::Warning,
                                 QStringLiteral("无法把设置保存到“%1”。新的设置在本次运行中有效，但下次启动时不会保留。")
                                     .arg(QDir::toNativeSeparators(CSettingsAccessor::Store().FilePath())));
    UpdateQuoteStyleMark();
}

void CMainFrame::UpdateQuoteStyleMark()
{
    m_commands->Action(CommandId::StandardQuotes)->setChecked(CQuoteStyle::Stored() == QuoteStyle::Standard);
}

void CMainFrame::OnInstructions()
{
    if (!m_helpDlg)
        m_helpDlg = new CHelpDlg(this);
    m_helpDlg->show();
    m_helpDlg->raise();
    m_helpDlg->activateWindow();
}

void CMainFrame::OnAppearance(int id)
{
    m_appearance->Apply(id);
    UpdateAppearanceMarks();
}

void CMainFrame::UpdateAppearanceMarks()
{
    for (QAction* item : std::as_const(m_appearanceActions))
        item->setChecked(m_appearance->IsChecked(CCommandTable::CommandOf(item)));
}

void CMainFrame::OnWindowNew()
{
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

void CMainFrame::UpdateRecentFileItems()
{
    const QStringList& entries = m_recentFiles.Entries();
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* item = m_recentFileActions[i];
        if (i < entries.size()) {
            item->setText(m_recentFiles.MenuText(i));
            item->setVisible(true);
            item->setEnabled(true);
        } else {
            // The first item stands in, greyed, for an empty list.
            item->setText(CRecentFileList::kPlaceholder);
            item->setVisible(i == 0);
            item->setEnabled(false);
        }
    }
}

void CMainFrame::OnActiveChildChanged()
{
    if (!m_mdiArea)
        return;
    const CChildFrame* child = ActiveChild();
    setWindowTitle(child ? QStringLiteral("%1 - %2").arg(child->windowTitle(), kTitle) : kTitle);

    const bool document = child != nullptr;
    if (document != m_showingDocumentMenus || menuBar()->actions().isEmpty()) {
        m_showingDocumentMenus = document;
        menuBar()->clear();
        for (QMenu* menu : CurrentMenus())
            menuBar()->addMenu(menu);
    }
    for (int command : {CommandId::FileClose, CommandId::ImportLabels, CommandId::WindowNew, CommandId::FilePrint,
                        CommandId::FilePrintPreview})
        m_commands->Action(command)->setEnabled(document);

    if (m_tabs)
        m_tabs->Update(document);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The document being filled must outlive its import: stop it, and let
    // the user close again once it has stopped.
    if (m_importProgress->IsRunning()) {
        m_importProgress->Cancel();
        event->ignore();
        return;
    }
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
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // The name's bytes from the URL itself: toLocalFile() would turn a
        // name that is not UTF-8 into U+FFFD.
        if (url.isLocalFile())
            paths.append(FileName::FromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so the program the files came from
    // does not wait for imports or message boxes.
    QMetaObject::invokeMethod(
        this,
        [this, paths] {
            for (const QString& path : paths)
                OpenFile(path);
            activateWindow();
        },
        Qt::QueuedConnection);
}
