/*
 * Sends a job's bytes straight to a network printer over TCP and reports how many have left the
 * system's queue. The address is parsed, the host is looked up on a separate thread, its addresses
 * are tried in turn, the data is written in blocks, and the socket is then watched until nothing
 * is pending. Lookup and connecting draw on one time limit, while writing and the final wait start
 * it afresh whenever the printer makes progress. Failures come back as text in the result.
 */
#include "output/PrinterSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kScheme = QStringLiteral("socket://");

// The system's reason for an error number, in the user's words where it is
// one a printer's socket commonly gives.
QString Reason(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return QCoreApplication::translate("PrinterSocket", "连接被拒绝，这个端口上没有打印机在接收");
    case ENETUNREACH:
    case EHOSTUNREACH:
        return QCoreApplication::translate("PrinterSocket", "网络不可达");
    case ECONNRESET:
    case EPIPE:
        return QCoreApplication::translate("PrinterSocket", "打印机断开了连接");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

int RemainingMs(const QDeadlineTimer& deadline)
{
    // Never negative, because poll() takes a negative timeout as no limit; a passed deadline gives
    // 0, which polls once without waiting. The upper clamp keeps the value within int.
    return int(std::max<qint64>(0, std::min<qint64>(deadline.remainingTime(), INT_MAX)));
}

// A file descriptor closed however the send ends.
class CSocketFd
{
public:
    CSocketFd() = default;
    ~CSocketFd() { Reset(); }
    CSocketFd(const CSocketFd&) = delete;
    CSocketFd& operator=(const CSocketFd&) = delete;

    // Closes what is held before taking fd over; -1 means holding nothing. Never pass the
    // descriptor already held, which would be closed and then kept.
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// getaddrinfo() has no timeout of its own and waits as long as the name
// servers do, so it runs on a thread of its own that is left behind when
// the time is up; what it finds then is freed by whoever is last.
struct CNameLookup
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int status = 0;
    addrinfo* addresses = nullptr;

    // Runs when the last shared_ptr goes, so the list is freed once, whether the sender used it or
    // had given up.
    ~CNameLookup()
    {
        if (addresses)
            freeaddrinfo(addresses);
    }
};

// Waits up to timeoutMs for the socket to be ready for events; false on a
// timeout. revents tells what happened.
bool WaitFor(int fd, short events, int timeoutMs, short* revents)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        // poll() also reports POLLERR and POLLHUP unasked, so true means only that something
        // happened; the caller learns what from the socket itself.
        if (ready > 0) {
            *revents = entry.revents;
            return true;
        }
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

int SocketError(int fd)
{
    // Reading SO_ERROR also clears it, so a pending error can be fetched only once and the caller
    // must keep the value.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

bool IsSocketAddress(const QString& printer) { return printer.startsWith(kScheme, Qt::CaseInsensitive); }

std::optional<SocketAddress> ParseSocketAddress(const QString& address, QString* error)
{
    const auto refuse = [&]() -> std::optional<SocketAddress> {
        if (error)
            *error =
                QCoreApplication::translate(
                    "PrinterSocket", "“%1”不是打印机的网络地址；应写成 socket://主机[:端口]，IPv6 地址写在方括号里。")
                    .arg(address);
        return std::nullopt;
    };
    if (!IsSocketAddress(address))
        return refuse();
    QString rest = address.mid(kScheme.size());
    // CUPS's options ("/?contimeout=30") and a path mean nothing here.
    rest = rest.section(u'/', 0, 0).section(u'?', 0, 0);
    SocketAddress result;
    QString port;
    // Tells a missing port from an empty one: "printer" keeps the port SocketAddress starts with,
    // while "printer:" brings empty text to the number check and is refused.
    bool hasPort = false;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return refuse();
        result.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                return refuse();
            port = after.mid(1);
            hasPort = true;
        }
    } else {
        // More than one colon is an IPv6 address without its brackets.
        if (rest.count(u':') > 1)
            return refuse();
        result.host = rest.section(u':', 0, 0);
        hasPort = rest.contains(u':');
        port = rest.section(u':', 1);
    }
    for (const QChar c : result.host) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return refuse();
    }
    if (result.host.isEmpty())
        return refuse();
    if (hasPort) {
        bool ok = false;
        // toUInt() would accept a leading plus, hence the separate test. After the range check the
        // narrowing to quint16 loses nothing: 65535 fits, 65536 is refused.
        const uint number = port.toUInt(&ok, 10);
        if (!ok || number == 0 || number > 65535 || port.startsWith(u'+'))
            return refuse();
        result.port = quint16(number);
    }
    return result;
}

SocketSendResult SendToSocket(const QString& address, QIODevice& data, int timeoutMs)
{
    SocketSendResult result;
    // Counted from the current position, so a device of 1000 bytes already read to 200 gives 800.
    // A sequential device has no known size; -1 makes broken() leave the total out of its message.
    result.total = data.isSequential() ? -1 : data.size() - data.pos();
    const std::optional<SocketAddress> parsed = ParseSocketAddress(address, &result.error);
    if (!parsed)
        return result;
    const auto noAnswer = [&](const QString& why) {
        result.error = QCoreApplication::translate("PrinterSocket", "打印机 %1 没有应答：%2").arg(address, why);
        return result;
    };
    const auto broken = [&](const QString& why) {
        result.error = result.total >= 0
            ? QCoreApplication::translate(
                  "PrinterSocket", "发送到打印机 %1 时中断（%2）：已送出 %3 字节，共 %4 字节，标签没有打印完整。")
                  .arg(address, why)
                  .arg(result.sent)
                  .arg(result.total)
            : QCoreApplication::translate("PrinterSocket",
                                          "发送到打印机 %1 时中断（%2）：已送出 %3 字节，标签没有打印完整。")
                  .arg(address, why)
                  .arg(result.sent);
        return result;
    };

    // Finding the printer and connecting share one deadline.
    const QDeadlineTimer deadline(timeoutMs);
    auto lookup = std::make_shared<CNameLookup>();
    {
        const QByteArray host = parsed->host.toUtf8();
        const QByteArray port = QByteArray::number(parsed->port);
        // The thread may outlive this call, so it captures the shared_ptr and its own copies of
        // host and port, never a reference to a local.
        std::thread([lookup, host, port] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            hints.ai_flags = AI_NUMERICSERV;
            addrinfo* addresses = nullptr;
            const int status = ::getaddrinfo(host.constData(), port.constData(), &hints, &addresses);
            // Locked only after getaddrinfo() has returned; held during the lookup, the mutex
            // would keep the waiting side from returning on its timeout.
            const std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->status = status;
            lookup->addresses = addresses;
            lookup->done = true;
            lookup->finished.notify_all();
        }).detach();
    }
    {
        std::unique_lock<std::mutex> lock(lookup->mutex);
        if (!lookup->finished.wait_for(lock, std::chrono::milliseconds(RemainingMs(deadline)),
                                       [&] { return lookup->done; }))
            return noAnswer(QCoreApplication::translate("PrinterSocket", "%1 秒内没有找到主机“%2”")
                                .arg(timeoutMs / 1000.0)
                                .arg(parsed->host));
        if (lookup->status != 0) {
            result.error = QCoreApplication::translate("PrinterSocket", "找不到打印机 %1：%2")
                               .arg(address, QString::fromLocal8Bit(::gai_strerror(lookup->status)));
            return result;
        }
    }

    // Each address the name has, in the order the system prefers, until one answers.
    CSocketFd socket;
    bool timedOut = false;
    int lastError = 0;
    for (const addrinfo* candidate = lookup->addresses; candidate && socket.Get() < 0; candidate = candidate->ai_next) {
        CSocketFd attempt;
        // Non-blocking, so connect() returns at once and the waiting happens in WaitFor() under
        // the deadline.
        attempt.Reset(::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                               candidate->ai_protocol));
        if (attempt.Get() < 0) {
            lastError = errno;
            continue;
        }
        int status = ::connect(attempt.Get(), candidate->ai_addr, candidate->ai_addrlen);
        if (status != 0 && errno != EINPROGRESS) {
            lastError = errno;
            continue;
        }
        if (status != 0) {
            short revents = 0;
            if (!WaitFor(attempt.Get(), POLLOUT, RemainingMs(deadline), &revents)) {
                // The deadline is shared, so no time is left for further addresses. With 5000 ms,
                // a lookup of 1200 and a first address failing after 800 leave 3000 for the
                // second.
                timedOut = true;
                break;
            }
            // Writable means the connection attempt has ended, not that it succeeded; SO_ERROR
            // tells which.
            if (const int error = SocketError(attempt.Get()); error != 0) {
                lastError = error;
                continue;
            }
        }
        // Moved out of attempt, whose destructor closes whatever it still holds at the end of the
        // round.
        socket.Reset(attempt.Release());
    }
    if (socket.Get() < 0) {
        // A timeout outranks an earlier address's error: when the first refuses and the second
        // stays silent, the message speaks of the time.
        if (timedOut || (lastError == 0 && deadline.hasExpired()))
            return noAnswer(QCoreApplication::translate("PrinterSocket", "%1 秒内没有连接上").arg(timeoutMs / 1000.0));
        result.error =
            QCoreApplication::translate("PrinterSocket", "无法连接到打印机 %1：%2").arg(address, Reason(lastError));
        return result;
    }

    // Everything, each wait for the printer to take more bounded.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = data.read(buffer.data(), buffer.size());
        if (got < 0)
            return broken(
                QCoreApplication::translate("PrinterSocket", "无法读取要发送的内容：%1").arg(data.errorString()));
        if (got == 0)
            break;
        qint64 offset = 0;
        while (offset < got) {
            // MSG_NOSIGNAL turns a closed connection into EPIPE instead of a SIGPIPE that could
            // end the program. send() may take only part: after 20000 of 65536 bytes the next call
            // starts at offset 20000 with 45536 left.
            const ssize_t written =
                ::send(socket.Get(), buffer.constData() + offset, size_t(got - offset), MSG_NOSIGNAL);
            if (written > 0) {
                offset += written;
                result.sent += written;
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return broken(Reason(errno));
            short revents = 0;
            // Each wait gets the full timeoutMs, so a large job may take far longer in all. An
            // error on the socket also ends the wait, and the next send() reports it.
            if (!WaitFor(socket.Get(), POLLOUT, timeoutMs, &revents))
                return broken(
                    QCoreApplication::translate("PrinterSocket", "打印机 %1 秒内不再接收").arg(timeoutMs / 1000.0));
        }
    }

    // Sent is not yet taken: the bytes still in the system's queue count
    // until the printer acknowledges them. Nothing more goes out, and what
    // the printer says back is read and dropped.
    ::shutdown(socket.Get(), SHUT_WR);
    // Kept apart because result.sent is worked out anew each round: 100000 written with 30000
    // pending gives 70000.
    const qint64 written = result.sent;
    int unacknowledged = 0;
    bool peerClosed = false;
    QDeadlineTimer stalled(timeoutMs);
    for (;;) {
        int pending = 0;
        if (::ioctl(socket.Get(), SIOCOUTQ, &pending) != 0)
            pending = 0; // cannot be asked: the bytes left as they were written
        result.sent = written - pending;
        // Tested before the socket's error, so a connection that breaks after everything was
        // acknowledged still counts as sent.
        if (pending == 0)
            return result;
        // Any change restarts the clock, so only a queue standing still for timeoutMs is given up,
        // not a slow printer.
        if (pending != unacknowledged) {
            unacknowledged = pending;
            stalled.setRemainingTime(timeoutMs);
        }
        if (stalled.hasExpired())
            return broken(
                QCoreApplication::translate("PrinterSocket", "打印机 %1 秒内不再接收").arg(timeoutMs / 1000.0));
        if (const int error = SocketError(socket.Get()); error != 0)
            return broken(Reason(error));
        // Once the printer has closed its side, there is nothing to read: just wait.
        if (peerClosed) {
            ::poll(nullptr, 0, 20);
            continue;
        }
        short revents = 0;
        if (!WaitFor(socket.Get(), POLLIN, 20, &revents))
            continue;
        char reply[512];
        const ssize_t got = ::recv(socket.Get(), reply, sizeof reply, 0);
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return broken(Reason(errno));
        // recv() returns 0 once the printer has closed its side. POLLIN would then be ready at
        // once every time and the loop would spin, hence the plain pause above.
        peerClosed = got == 0;
    }
}

SocketSendResult SendToSocket(const QString& address, const QString& file, int timeoutMs)
{
    QFile source(file);
    // An unreadable file is reported before any lookup or connection is tried.
    if (!source.open(QIODevice::ReadOnly)) {
        SocketSendResult result;
        result.error = QCoreApplication::translate("PrinterSocket", "无法读取要发送给打印机 %1 的文件：%2")
                           .arg(address, source.errorString());
        return result;
    }
    return SendToSocket(address, source, timeoutMs);
}
