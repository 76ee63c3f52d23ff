#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A printer's raw port for tests: a listening socket on the loopback
// address (IPv4 or IPv6) at a free port, and a thread that takes one
// connection and does with it what the printer is meant to.
class CRawServer
{
public:
    enum class Behaviour {
        ReadAll,    // reads until the sender closes, then closes
        ResetEarly, // reads a few bytes, then drops the connection (a reset)
        NeverRead,  // takes the connection and reads nothing until told to stop
    };

    explicit CRawServer(Behaviour behaviour, int family = AF_INET) : m_behaviour(behaviour)
    {
        m_listener = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0 || !Bind(family))
            return;
        if (::listen(m_listener, 4) != 0)
            return;
        m_thread = std::thread([this] { Serve(); });
    }

    ~CRawServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    CRawServer(const CRawServer&) = delete;
    CRawServer& operator=(const CRawServer&) = delete;

    [[nodiscard]] bool Listening() const { return m_thread.joinable(); }
    [[nodiscard]] quint16 Port() const { return m_port; }

    // What arrived, once the connection is over; waits for that.
    [[nodiscard]] QByteArray Received()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    bool Bind(int family)
    {
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
            in6->sin6_family = AF_INET6;
            in6->sin6_addr = in6addr_loopback;
            length = sizeof *in6;
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
            in4->sin_family = AF_INET;
            in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *in4;
        }
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0)
            return false;
        length = sizeof address;
        if (::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                          : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        return true;
    }

    // Waits for the socket to be readable, giving up when told to stop.
    bool Readable(int fd)
    {
        while (!m_stop) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        if (!Readable(m_listener))
            return;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        char buffer[64 * 1024];
        switch (m_behaviour) {
        case Behaviour::ReadAll:
            for (;;) {
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                m_received.append(buffer, got);
            }
            break;
        case Behaviour::ResetEarly: {
            if (Readable(connection)) {
                const ssize_t got = ::recv(connection, buffer, 100, 0);
                if (got > 0)
                    m_received.append(buffer, got);
            }
            // Closed with lingering off: a reset, not an orderly end.
            const linger off{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &off, sizeof off);
            break;
        }
        case Behaviour::NeverRead:
            while (!m_stop)
                ::poll(nullptr, 0, 50);
            break;
        }
        ::close(connection);
    }

    Behaviour m_behaviour;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    QByteArray m_received;
};

// A listening socket that answers nobody: its queue of connections waiting
// to be accepted is full (a backlog of none, filled by connections never
// accepted), so the system drops every further connection request, as from
// a printer that is switched off behind a router.
class CSilentListener
{
public:
    CSilentListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Fills the queue: connections until one is left waiting.
        for (int i = 0; i < 16; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            m_clients.push_back(client);
            if (::connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0)
                continue;
            // Still waiting after a while, on the loopback: its request was dropped.
            pollfd entry{client, POLLOUT, 0};
            if (::poll(&entry, 1, 200) == 0 && ::poll(&entry, 1, 500) == 0) {
                m_full = true;
                break;
            }
        }
    }

    ~CSilentListener()
    {
        for (const int client : m_clients)
            ::close(client);
        if (m_listener >= 0)
            ::close(m_listener);
    }

    CSilentListener(const CSilentListener&) = delete;
    CSilentListener& operator=(const CSilentListener&) = delete;

    // Whether a further connection now goes unanswered.
    [[nodiscard]] bool Full() const { return m_full; }
    [[nodiscard]] quint16 Port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    bool m_full = false;
    std::vector<int> m_clients;
};

// A loopback port nothing listens on: a connection to it is refused.
inline quint16 ClosedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// Whether this machine has an IPv6 loopback address to test with.
inline bool HaveIpv6Loopback()
{
    const int probe = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    return bound;
}
