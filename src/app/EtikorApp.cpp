#include "app/EtikorApp.h"

#include "app/Appearance.h"
#include "app/DesktopRegistration.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/MessageBoxSink.h"
#include "cli/ProgressLines.h"
#include "cli/RunLayout.h"
#include "core/MessageSink.h"
#include "core/Translation.h"
#include "dialogs/UserDialogs.h"
#include "labels/EtikorDoc.h"
#include "labels/SheetPlanOptions.h"
#include "output/PrinterSocket.h"
#include "printing/PrintController.h"
#include "printing/ThermalPrinting.h"
#include "records/RecordLabels.h"
#include "records/RecordsDocument.h"
#include "session/DocManager.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"
#include "settings/SheetLayout.h"
#include "sheets/SheetChoice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include <unistd.h>

CEtikorApp::CEtikorApp() = default;

CEtikorApp::~CEtikorApp() { ExitInstance(); }

bool CEtikorApp::InitInstance(const CCommandLineInfo& commandLine)
{
    QCoreApplication::setOrganizationName(CProfileStore::kOrganisation);
    QCoreApplication::setApplicationName(CProfileStore::kApplication);
    QCoreApplication::setApplicationVersion(QStringLiteral(ETIKOR_VERSION));
    // No display name: Qt would append " — Etikor" to every dialog's caption.
    // The main window names the program in its own title.
    QGuiApplication::setDesktopFileName(QStringLiteral("etikor"));

    // The program speaks the user's language where it has a translation, Chinese otherwise.
    const QString translated = Translation::Install();
    const QLocale language = translated.isEmpty() ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(translated);
    // Qt's own dialogs (files, printing, message-box buttons) speak the
    // program's language, whatever the system's (Qt's own texts are English).
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // And whatever asks the default locale (sizes, dates, numbers in Qt's
    // dialogs) answers in that language too.
    QLocale::setDefault(language);

    // The profile: the store binds to the user's own on first use.
    (void)CSettingsAccessor::Store();

    m_documents = std::make_unique<CDocManager>();
    m_mainFrame = std::make_unique<CMainFrame>(m_documents.get());
    m_mainFrame->OnCreate();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/etikor/etikor.xpm")));
    m_commandLine = commandLine;
    // Without a window, messages go to standard error.
    if (m_commandLine.ShowsWindow()) {
        m_messageSink = std::make_unique<CMessageBoxSink>(m_mainFrame.get(), m_mainFrame->StatusBar());
        Messages::Install(m_messageSink.get());
    }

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
        m_exitCode = PrintFromCommandLine();
        return false;
    case CCommandLineInfo::AppRegister:
        if (!CDesktopRegistration::Register(QCoreApplication::applicationFilePath())) {
            std::fprintf(stderr, "Etikor: %s\n",
                         qUtf8Printable(QCoreApplication::translate("EtikorApp", "无法写入桌面项。")));
            m_exitCode = 1;
        }
        return false;
    case CCommandLineInfo::AppUnregister: {
        const bool done = CDesktopRegistration::Unregister(CProfileStore::UserProfilePath());
        const QString text = done ? CCommandLineInfo::UnregisterDone() : CCommandLineInfo::UnregisterIncomplete();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        else
            UserDialogs::ShowMessage(nullptr, QMessageBox::Information, text);
        m_exitCode = done ? 0 : 1;
        return false;
    }
    // The commands for scripts run before the window's start-up and never come here.
    case CCommandLineInfo::ListLabels:
    case CCommandLineInfo::ShowGrid:
    case CCommandLineInfo::ExportPdf:
    case CCommandLineInfo::ExportPng:
    case CCommandLineInfo::ListSheets:
    case CCommandLineInfo::ShowHelp:
    case CCommandLineInfo::ShowVersion:
    case CCommandLineInfo::ListColumns:
    case CCommandLineInfo::ExportZpl:
    case CCommandLineInfo::ExportTspl:
        return false;
    }
    return false;
}

int CEtikorApp::PrintFromCommandLine()
{
    constexpr int kFailed = 1;
    constexpr int kUsage = 2;
    // The file first, as a user would be told about it before any printer.
    if (m_commandLine.m_strFileName.isEmpty()) {
        Messages::Warning(QCoreApplication::translate("EtikorApp", "没有指定要打印的文件。"));
        return kFailed;
    }
    // One layout for the job; --sheet changes it for this job alone, as it
    // does for the exports.
    if (const QString clash = StandardInputClash(m_commandLine.m_strLayout, {m_commandLine.m_strFileName});
        !clash.isEmpty()) {
        Messages::Warning(clash);
        return kUsage;
    }
    std::optional<SheetLayout> runLayout = RunLayout(m_commandLine.m_strLayout);
    if (!runLayout)
        return kUsage;
    SheetLayout layout = std::move(*runLayout);
    if (!m_commandLine.m_strSheet.isEmpty()) {
        if (const QString refusal = SheetChoice::ApplyNamed(m_commandLine.m_strSheet, layout.sheet);
            !refusal.isEmpty()) {
            Messages::Warning(refusal);
            return kUsage;
        }
    }
    const RecordsRequest& records = m_commandLine.m_records;
    CEtikorDoc* document = nullptr;
    if (records.records) {
        // A table: its records under the profile's templates, refused as the exports refuse them.
        RecordsOpenChoice choice;
        choice.read.separator = records.separator;
        choice.read.header = !records.noHeader;
        choice.quantityColumn = records.quantityColumn;
        document = m_documents->OpenNewDocument();
        // A missing column or template is a fault of the command line (2),
        // a table that cannot be read a failure (1), as for the exports.
        const RecordsOpenStatus status = OpenRecordsDocument(*document, m_commandLine.m_strFileName, choice);
        if (status != RecordsOpenStatus::Ok)
            return status == RecordsOpenStatus::NoSuchColumn ? kUsage : kFailed;
        QString error;
        if (!CRecordLabels::Make(document->SharedRecords(), layout.records, layout.blocks, &error)) {
            Messages::Warning(error);
            return kUsage;
        }
    } else {
        document = m_documents->OpenDocumentFile(m_commandLine.m_strFileName);
    }
    if (!document)
        return kFailed;
    document->FollowLayout(layout.sheet);
    // Refused as the exports refuse it, before any printer is asked.
    if (const QString refusal = StartOnRoll(m_commandLine.m_plan, layout.sheet.IsRoll()); !refusal.isEmpty()) {
        Messages::Warning(refusal);
        return kUsage;
    }
    if (const QString refusal = StartBeyondSheet(m_commandLine.m_plan, document->m_nPerPage); !refusal.isEmpty()) {
        Messages::Warning(refusal);
        return kFailed;
    }

    // Someone watching sees a long job go on, as with the exports; a log is
    // spared the lines.
    PrintProgress progress;
    if (::isatty(STDERR_FILENO)) {
        auto lines = std::make_shared<CProgressLines>();
        progress = [lines](int done, int total) {
            (*lines)(done, total);
            return true;
        };
    }
    // A label printer's address: the labels go straight there in its language.
    if (m_commandLine.m_nShellCommand == CCommandLineInfo::FilePrintTo
        && IsSocketAddress(m_commandLine.m_strPrinterName)) {
        const QString address = m_commandLine.m_strPrinterName;
        const std::optional<ThermalFormat> format = ThermalFormatFor(address);
        return format
                && PrintThermalLabels(*document, layout, m_commandLine.m_plan, address, *format, document->GetTitle(),
                                      1, progress)
            ? 0
            : kFailed;
    }

    CPrintController& controller = m_mainFrame->PrintController();
    QPrinter& printer = controller.Printer();
    if (m_commandLine.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        // The driver and the port name Windows printer plumbing; the name alone picks a printer here.
        const QPrinterInfo named = QPrinterInfo::printerInfo(m_commandLine.m_strPrinterName);
        if (named.isNull()) {
            Messages::Warning(
                QCoreApplication::translate("EtikorApp", "找不到打印机“%1”。").arg(m_commandLine.m_strPrinterName));
            return kFailed;
        }
        printer.setPrinterName(named.printerName());
    } else {
        const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (standard.isNull()) {
            Messages::Warning(QCoreApplication::translate("EtikorApp", "没有默认打印机，无法打印。"));
            return kFailed;
        }
        printer.setPrinterName(standard.printerName());
    }

    // A failed job has been reported, naming the printer.
    controller.SetPlan(m_commandLine.m_plan);
    return controller.PrintDirect(*document, layout, progress) ? 0 : kFailed;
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
