#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// How a run of the built program ended.
struct EtikorRun
{
    int exitCode = -1; // -1: it crashed or did not end in time
    QString errors;    // standard error
    QByteArray output; // standard output
};

// Runs the built program (ETIKOR_BINARY) as a script or a print job would:
// without a display, with the profile under configHome.
inline EtikorRun RunEtikor(const QStringList& arguments, const QString& configHome)
{
    QProcess etikor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    etikor.setProcessEnvironment(environment);
    etikor.start(QStringLiteral(ETIKOR_BINARY), arguments);
    EtikorRun run;
    if (etikor.waitForFinished(60000) && etikor.exitStatus() == QProcess::NormalExit)
        run.exitCode = etikor.exitCode();
    run.errors = QString::fromUtf8(etikor.readAllStandardError());
    run.output = etikor.readAllStandardOutput();
    return run;
}
