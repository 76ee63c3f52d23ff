#pragma once

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <cstdint>

// A line of /proc/self/status in KiB (VmRSS, VmHWM); -1 when unreadable.
inline std::int64_t StatusKib(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak resident size (VmHWM) afresh from the current one, after
// giving free heap back, so that the growth a run shows is its own.
inline void ResetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
