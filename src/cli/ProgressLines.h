#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>

// A long job's progress as lines of text ("已完成 n/m 页"): nothing for the
// first second, so short jobs stay silent, then at most twice a second, and
// the last page once anything was shown. The exports show it on standard
// error; so do -p and -pt, when it is a terminal.
class CProgressLines
{
public:
    explicit CProgressLines(std::FILE* out = stderr) : m_out(out) { m_clock.start(); }

    // done of total pages are finished.
    void operator()(std::int64_t done, std::int64_t total) { Show(done, total, m_clock.elapsed()); }

    // The same, elapsedMs after the job began.
    void Show(std::int64_t done, std::int64_t total, qint64 elapsedMs);

private:
    std::FILE* m_out;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1;
};
