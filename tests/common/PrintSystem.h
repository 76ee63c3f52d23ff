#pragma once

#include "PdfText.h"
#include "TempProfile.h"
#include "TestFiles.h"

#include "settings/LayoutSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cups/cups.h>

#include <algorithm>

// The private CUPS scheduler that ctest starts for tests registered with
// PRINTSYSTEM (tests/printsystem/cups-scheduler.sh). Its socket is in
// CUPS_SERVER, so libcups and Qt's print support in this process and its
// children reach it and nothing else; each queue writes its last job to a
// file in ETIKOR_PRINT_OUT.
namespace PrintSystem {

inline const QString kPdfQueue = QStringLiteral("etikor-pdf");          // the default printer; writes PDF
inline const QString kPsQueue = QStringLiteral("etikor-ps");            // generic PostScript
inline const QString kRefusingQueue = QStringLiteral("etikor-refuses"); // reason: kRefusingReason
inline const QString kRefusingReason = QStringLiteral("打印机维修中，暂不接受作业");
inline const QString kPausedQueue = QStringLiteral("etikor-paused"); // stopped; reason: kPausedReason
inline const QString kPausedReason = QStringLiteral("卡纸，等待处理");
// Writes PDF on US Letter unless the job names its paper; takes any size.
inline const QString kLetterQueue = QStringLiteral("etikor-letter");
// Queues sending their jobs to a printer's raw port, added by the test
// that needs them (SocketQueueTo): one without a driver, one with one.
inline const QString kRawQueue = QStringLiteral("etikor-raw");
inline const QString kDriverSocketQueue = QStringLiteral("etikor-driver-socket");
// CUPS's own label drivers from its sample.drv, through rastertolabel:
// each writes the printer's language (.prn); PpdFile gives their PPDs.
inline const QString kDymoQueue = QStringLiteral("etikor-dymo");
inline const QString kZebraQueue = QStringLiteral("etikor-zebra");
// A driverless queue on LPrint's Zebra ZPL 203 dpi printer: what it sends
// the printer (.prn) is appended to, so a test removes it first.
inline const QString kLprintQueue = QStringLiteral("etikor-lprint");

// What the scheduler keeps of a job.
struct Job
{
    int id = 0; // 0: the queue has had no job
    QString title;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    int copies = 1; // what IPP means when the job does not say
    QString media;  // the paper asked for, as IPP names it ("A4")
    QString sides;  // "one-sided", "two-sided-long-edge", ...
    // Pages printed, each copy counted; -1 while the scheduler does not know.
    int impressions = -1;
};

// The print tests' layout in profile: the sample's, without its title line,
// so each label shows one word; 2 x 7 labels a sheet.
inline void UseSampleLayoutWithoutTitle(const CTempProfile& profile)
{
    ReplaceFile(profile.FilePath(), ReadFile(QStringLiteral(ETIKOR_SAMPLES "/sample-profile.conf")));
    LayoutSettings settings = LoadLayoutSettings();
    settings.m_strIDTitle.clear();
    QVERIFY(SaveLayoutSettings(settings));
}

// Fails the calling test unless the scheduler is there (ctest starts it for
// the test) with etikor-pdf as the default printer.
inline void RequireScheduler()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER") && !qEnvironmentVariableIsEmpty("ETIKOR_PRINT_OUT"),
             "CUPS_SERVER and ETIKOR_PRINT_OUT unset: run this test through ctest, which starts the print system");
    cups_dest_t* standard = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    const QString name = standard ? QString::fromUtf8(standard->name) : QString();
    cupsFreeDests(standard ? 1 : 0, standard);
    QVERIFY2(
        name == kPdfQueue,
        qPrintable(QStringLiteral("default printer \"%1\" (%2)").arg(name, QString::fromUtf8(cupsLastErrorString()))));
}

// Waits until the queue has no job left to finish; false on a timeout or
// when the scheduler cannot be asked.
[[nodiscard]] inline bool WaitUntilIdle(const QString& queue, int timeoutMs = 60000)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray name = queue.toUtf8();
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(active, 0), jobs);
        if (active == 0)
            return true;
        if (active < 0 || deadline.hasExpired()) {
            qWarning("%s: %d unfinished jobs; %s", name.constData(), active, cupsLastErrorString());
            return false;
        }
        QTest::qWait(100);
    }
}

// The queue's newest job, finished or not.
[[nodiscard]] inline Job LastJob(const QString& queue)
{
    Job job;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > job.id) {
            job.id = jobs[i].id;
            job.title = QString::fromUtf8(jobs[i].title);
            job.state = jobs[i].state;
        }
    }
    cupsFreeJobs(std::max(count, 0), jobs);
    if (job.id == 0)
        return job;

    // cupsGetJobs2 leaves out what the job was printed with.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"copies", "media", "sides", "job-impressions-completed"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // takes the request
    if (!response)
        return job;
    if (ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        job.copies = ippGetInteger(copies, 0);
    if (ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO))
        job.media = QString::fromUtf8(ippGetString(media, 0, nullptr));
    if (ipp_attribute_t* sides = ippFindAttribute(response, "sides", IPP_TAG_KEYWORD))
        job.sides = QString::fromUtf8(ippGetString(sides, 0, nullptr));
    if (ipp_attribute_t* done = ippFindAttribute(response, "job-impressions-completed", IPP_TAG_INTEGER))
        job.impressions = ippGetInteger(done, 0);
    ippDelete(response);
    return job;
}

// Makes queue send its jobs to the loopback port given, where the test
// listens, as a label printer's queue is set up with a socket:// address;
// kDriverSocketQueue gets a PostScript driver, any other none. (The
// scheduler writes nothing to a file: device for a job no filter touches,
// so a raw job cannot be read back from a file.) False when lpadmin failed.
[[nodiscard]] inline bool SocketQueueTo(const QString& queue, quint16 port)
{
    QProcess lpadmin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       environment.value(QStringLiteral("PATH")) + QStringLiteral(":/usr/sbin:/sbin"));
    lpadmin.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("socket://127.0.0.1:%1").arg(port)};
    if (queue == kDriverSocketQueue)
        arguments << QStringLiteral("-m") << QStringLiteral("drv:///sample.drv/generic.ppd");
    lpadmin.start(QStringLiteral("lpadmin"), arguments);
    if (!lpadmin.waitForFinished(30000) || lpadmin.exitStatus() != QProcess::NormalExit || lpadmin.exitCode() != 0) {
        qWarning("lpadmin failed: %s", lpadmin.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Cancels every job the queue still holds; false when the scheduler cannot
// be asked.
[[nodiscard]] inline bool CancelJobs(const QString& queue)
{
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), CUPS_JOBID_ALL, 1) == IPP_STATUS_OK;
}

// The file the queue writes each job to, replacing the one before (LPrint's
// port appends): PDF but for the PostScript queue and the label printers.
[[nodiscard]] inline QString OutputFile(const QString& queue)
{
    const QString extension = queue == kPsQueue                                ? QStringLiteral(".ps")
        : queue == kDymoQueue || queue == kZebraQueue || queue == kLprintQueue ? QStringLiteral(".prn")
                                                                               : QStringLiteral(".pdf");
    return QDir(qEnvironmentVariable("ETIKOR_PRINT_OUT")).filePath(queue + extension);
}

// The PPD a label printer's queue was added with (compiled from sample.drv,
// or made by driverless from what LPrint's printer says of itself).
[[nodiscard]] inline QString PpdFile(const QString& queue)
{
    const QString name = queue == kDymoQueue ? QStringLiteral("dymo.ppd")
        : queue == kLprintQueue              ? QStringLiteral("lprint.ppd")
                                             : QStringLiteral("zebra.ppd");
    return QDir(qEnvironmentVariable("ETIKOR_PRINT_OUT") + QStringLiteral("/../ppd")).filePath(name);
}

// The pages of the queue's last job with their words; PostScript is turned
// into PDF by Ghostscript first. Empty when the output cannot be read.
[[nodiscard]] inline QList<PdfPage> ReadOutput(const QString& queue)
{
    const QString output = OutputFile(queue);
    if (!output.endsWith(u".ps"))
        return ReadPdfWords(output);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("output.pdf"));
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
              QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + pdf, output});
    if (!dir.isValid() || !gs.waitForFinished(60000) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) {
        qWarning("gs failed on %s: %s", qPrintable(output), gs.readAllStandardError().constData());
        return {};
    }
    return ReadPdfWords(pdf);
}

} // namespace PrintSystem
