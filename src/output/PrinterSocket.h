#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QIODevice;

// A printer reached straight over the network on its raw port, written as
// CUPS writes it: "socket://host[:port]", the host a name, an IPv4 address
// or an IPv6 address in brackets, the port 9100 unless given. Anything
// after the port ("/?…") is CUPS's and ignored here.
struct SocketAddress
{
    static constexpr quint16 kDefaultPort = 9100;

    QString host; // without brackets
    quint16 port = kDefaultPort;
};

// How long a printer may take to be found and connected, and to take more
// bytes while a job is sent.
inline constexpr int kSocketTimeoutMs = 5000;

// Whether a printer name is a socket address rather than a queue.
[[nodiscard]] bool IsSocketAddress(const QString& printer);
// The address's parts; nothing, with the reason in error, when it is not
// one that can be reached.
[[nodiscard]] std::optional<SocketAddress> ParseSocketAddress(const QString& address, QString* error);

// What became of bytes sent to a printer's socket.
struct SocketSendResult
{
    qint64 sent = 0;  // bytes the printer took before the end or the break
    qint64 total = 0; // bytes there were to send
    QString error;    // empty when the printer took every byte

    [[nodiscard]] bool Sent() const { return error.isEmpty(); }
};

// Connects to the address (name lookup and connection within timeoutMs),
// writes everything data holds from where it stands (waiting at most
// timeoutMs for the printer to take more), and closes once the printer has
// acknowledged every byte. A job that breaks off is a failure, whatever was
// sent; the error names the address, the reason and how much got through.
[[nodiscard]] SocketSendResult SendToSocket(const QString& address, QIODevice& data, int timeoutMs = kSocketTimeoutMs);
// The same for a whole file.
[[nodiscard]] SocketSendResult SendToSocket(const QString& address, const QString& file,
                                            int timeoutMs = kSocketTimeoutMs);
