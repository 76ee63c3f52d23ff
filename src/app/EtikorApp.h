#pragma once

#include "session/CommandLineInfo.h"

#include <memory>

class CDocManager;
class CMainFrame;
class CMessageBoxSink;

// The application: starts the program in the order profile, documents,
// main window, command line, show; and ends it.
class CEtikorApp
{
public:
    CEtikorApp();
    ~CEtikorApp();

    CEtikorApp(const CEtikorApp&) = delete;
    CEtikorApp& operator=(const CEtikorApp&) = delete;

    // Carries out the command line. True when the main window is up and the
    // event loop should run; false when the program ends now, with
    // ExitCode() as its status (register, unregister and print end so by
    // design, a file that cannot be opened by failing).
    bool InitInstance(const CCommandLineInfo& commandLine);

    // Closes what is open; returns the exit status.
    int ExitInstance();

    [[nodiscard]] int ExitCode() const { return m_exitCode; }
    [[nodiscard]] CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    [[nodiscard]] CDocManager* DocManager() const { return m_documents.get(); }

    // The command a stored appearance names, as the main window read it.
    [[nodiscard]] int Appearance() const;

private:
    bool ProcessShellCommand();
    // The exit status: 0 printed, 1 failed, 2 an unknown or unusable --sheet.
    int PrintFromCommandLine();

    std::unique_ptr<CDocManager> m_documents;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CMessageBoxSink> m_messageSink;
    CCommandLineInfo m_commandLine;
    int m_exitCode = 0;
};
