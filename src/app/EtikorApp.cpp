#include "app/EtikorApp.h"

#include "app/Appearance.h"
#include "app/DesktopRegistration.h"
#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/MessageBoxSink.h"
#include "app/UserDialogs.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

CEtikorApp::CEtikorApp() = default;

CEtikorApp::~CEtikorApp()
{
    ExitInstance();
}

bool CEtikorApp::InitInstance(const QStringList& arguments)
{
    QCoreApplication::setOrganizationName(CProfileStore::kOrganisation);
    QCoreApplication::setApplicationName(CProfileStore::kApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(ETIKOR_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Etikor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("etikor"));

    // The profile: the store binds to the user's own on first use.
    (void)CSettingsAccessor::Store();

    m_documents = std::make_unique<CDocManager>();
    m_mainFrame = std::make_unique<CMainFrame>(m_documents.get());
    m_mainFrame->OnCreate();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/etikor/etikor.xpm")));
    m_messageSink = std::make_unique<CMessageBoxSink>(m_mainFrame.get(), m_mainFrame->StatusBar());
    Messages::Install(m_messageSink.get());

    m_commandLine = CCommandLineInfo::Parse(arguments);
    if (!ProcessShellCommand())
        return false;

    m_mainFrame->show();
    return true;
}

bool CEtikorApp::ProcessShellCommand()
{
    switch (m_commandLine.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileDde:
    case CCommandLineInfo::FileDdeNoShow:
        m_mainFrame->OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
        if (m_mainFrame->OpenFile(m_commandLine.m_strFileName))
            return true;
        m_exitCode = 1;
        return false;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        m_exitCode = PrintFromCommandLine() ? 0 : 1;
        return false;
    case CCommandLineInfo::AppRegister:
        if (!CDesktopRegistration::Register(QCoreApplication::applicationFilePath())) {
            std::fputs("Etikor: 无法写入桌面项。\n", stderr);
            m_exitCode = 1;
        }
        return false;
    case CCommandLineInfo::AppUnregister: {
        const bool done = CDesktopRegistration::Unregister(CProfileStore::UserProfilePath());
        UserDialogs::ShowMessage(nullptr, QMessageBox::Information,
                                 done ? CCommandLineInfo::kUnregisterDone : CCommandLineInfo::kUnregisterIncomplete);
        m_exitCode = done ? 0 : 1;
        return false;
    }
    }
    return false;
}

bool CEtikorApp::PrintFromCommandLine()
{
    std::fputs("Etikor: 此版本尚不能打印。\n", stderr);
    return false;
}

int CEtikorApp::ExitInstance()
{
    Messages::Install(nullptr);
    m_mainFrame.reset();
    m_messageSink.reset();
    m_documents.reset();
    return m_exitCode;
}

int CEtikorApp::Appearance() const
{
    return m_mainFrame ? m_mainFrame->Appearance().Current() : CAppearance::ReadStored();
}
