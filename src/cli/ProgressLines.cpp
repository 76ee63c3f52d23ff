/*
 * Prints a progress line once enough time has passed since the start and the line before.
 */
#include "cli/ProgressLines.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace {

constexpr qint64 kSilentMs = 1000;
constexpr qint64 kBetweenLinesMs = 500;

} // namespace

void CProgressLines::Show(std::int64_t done, std::int64_t total, qint64 elapsedMs)
{
    const bool shown = m_lastShown >= 0;
    // After a line at 1000 ms the next waits until 1500 ms; the last page skips both waits but
    // needs an earlier line.
    if (done < total ? elapsedMs < kSilentMs || (shown && elapsedMs - m_lastShown < kBetweenLinesMs) : !shown)
        return;
    m_lastShown = elapsedMs;
    const QByteArray line =
        QCoreApplication::translate("ProgressLines", "已完成 %1/%2 页\n").arg(done).arg(total).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), m_out);
    std::fflush(m_out);
}
