#include "labels/LabelSource.h"

#include "core/FileName.h"
#include "labels/CsvFile.h"

#include <QDir>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool g_streamsAllowed = false;

constexpr std::uint64_t kSizeLimit = CCsvFile::kMaxFileLength + 1;
std::uint64_t g_sizeLimit = kSizeLimit;

constexpr std::size_t kChunk = 1 << 20;

QString SystemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

const QString kTooLarge = QStringLiteral("文件达到 4 GiB 或更大。");

// A nameless file in the temporary folder: nothing is left behind, however the run ends.
int NamelessTemporary()
{
    const QByteArray folder = FileName::ToNative(QDir::tempPath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without O_TMPFILE: a named file, unlinked at once.
    QByteArray name = folder + "/etikor-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

void CLabelSource::SetStreamsAllowed(bool allowed) { g_streamsAllowed = allowed; }

bool CLabelSource::StreamsAllowed() { return g_streamsAllowed; }

void CLabelSource::SetSizeLimitForTesting(std::uint64_t bytes) { g_sizeLimit = bytes == 0 ? kSizeLimit : bytes; }

CLabelSource::~CLabelSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CLabelSource::Fail(const QString& reason)
{
    m_reason = reason;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

bool CLabelSource::FailErrno(int errorNumber) { return Fail(SystemReason(errorNumber)); }

bool CLabelSource::Open(const QString& path)
{
    if (m_fd >= 0)
        return false;
    struct stat st
    {
    };
    int fd = -1;
    bool spool = false;
    if (path == kStandardInput && g_streamsAllowed) {
        fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        if (fd < 0)
            return FailErrno(errno);
        // A regular file from its start can be read where it is; one already
        // partly read is taken from where standard input stands.
        spool = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_CUR) != 0;
    } else {
        const QByteArray native = FileName::ToNative(path);
        if (::stat(native.constData(), &st) != 0)
            return errno == ENOENT ? Fail(QStringLiteral("文件不存在。")) : FailErrno(errno);
        if (S_ISDIR(st.st_mode))
            return Fail(QStringLiteral("这是一个文件夹。"));
        if (!S_ISREG(st.st_mode) && !g_streamsAllowed)
            return Fail(QStringLiteral("不是普通文件。"));
        // A FIFO is opened the way any reader opens one: waiting for its writer.
        const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (S_ISREG(st.st_mode) ? O_NONBLOCK : 0);
        do {
            fd = ::open(native.constData(), flags);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return FailErrno(errno);
    }
    m_fd = fd;
    if (::fstat(fd, &st) != 0)
        return FailErrno(errno);
    if (spool || !S_ISREG(st.st_mode)) {
        if (!Spool(fd))
            return false;
    } else {
        m_size = std::uint64_t(st.st_size);
        if (m_size >= g_sizeLimit)
            return Fail(kTooLarge);
    }
    if (m_size == 0)
        return Fail(QStringLiteral("文件是空的。"));
    return ReadByteOrderMark();
}

// Reads fd to its end into a nameless temporary file, which becomes the source.
bool CLabelSource::Spool(int from)
{
    const int flags = ::fcntl(from, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK))
        (void)::fcntl(from, F_SETFL, flags & ~O_NONBLOCK);
    const int to = NamelessTemporary();
    if (to < 0)
        return Fail(QStringLiteral("无法建立临时文件：%1").arg(SystemReason(errno)));
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ReadSome(from, buffer.get(), kChunk);
        if (n < 0) {
            const int error = errno;
            ::close(to);
            return FailErrno(error);
        }
        if (n == 0)
            break;
        total += std::uint64_t(n);
        if (total >= g_sizeLimit) {
            ::close(to);
            return Fail(kTooLarge);
        }
        if (!WriteAll(to, buffer.get(), std::size_t(n))) {
            const int error = errno;
            ::close(to);
            return Fail(QStringLiteral("无法写入临时文件：%1").arg(SystemReason(error)));
        }
    }
    ::close(from);
    m_fd = to;
    m_size = total;
    if (m_size > 0 && ::lseek(to, 0, SEEK_SET) != 0)
        return FailErrno(errno);
    return true;
}

bool CLabelSource::ReadByteOrderMark()
{
    unsigned char mark[4] = {};
    const ssize_t got = ::pread(m_fd, mark, sizeof mark, 0);
    if (got < 2)
        return true;
    QStringConverter::Encoding encoding;
    if (got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
        m_convertedFrom = "UTF-8";
        m_skip = 3;
        return m_size > m_skip || Fail(QStringLiteral("文件是空的。"));
    }
    if (got == 4 && mark[0] == 0xFF && mark[1] == 0xFE && mark[2] == 0 && mark[3] == 0) {
        encoding = QStringConverter::Utf32LE;
        m_convertedFrom = "UTF-32LE";
    } else if (got == 4 && mark[0] == 0 && mark[1] == 0 && mark[2] == 0xFE && mark[3] == 0xFF) {
        encoding = QStringConverter::Utf32BE;
        m_convertedFrom = "UTF-32BE";
    } else if (mark[0] == 0xFF && mark[1] == 0xFE) {
        encoding = QStringConverter::Utf16LE;
        m_convertedFrom = "UTF-16LE";
    } else if (mark[0] == 0xFE && mark[1] == 0xFF) {
        encoding = QStringConverter::Utf16BE;
        m_convertedFrom = "UTF-16BE";
    } else {
        return true;
    }

    const int to = NamelessTemporary();
    if (to < 0)
        return Fail(QStringLiteral("无法建立临时文件：%1").arg(SystemReason(errno)));
    // The mark itself is dropped: it is not part of the first label.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Default);
    // Stateful both ways: a character cut by a chunk's end (a surrogate
    // pair, a code unit) is finished by the next chunk.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Default);
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::uint64_t at = 0;
    std::uint64_t total = 0;
    for (;;) {
        ssize_t n;
        do {
            n = ::pread(m_fd, buffer.get(), kChunk, off_t(at));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            const int error = errno;
            ::close(to);
            return FailErrno(error);
        }
        const bool end = n == 0;
        at += std::uint64_t(n);
        const QByteArray utf8 = encoder.encode(QString(decoder.decode(QByteArrayView(buffer.get(), n))));
        total += std::uint64_t(utf8.size());
        if (total >= g_sizeLimit) {
            ::close(to);
            return Fail(kTooLarge);
        }
        if (!WriteAll(to, utf8.constData(), std::size_t(utf8.size()))) {
            const int error = errno;
            ::close(to);
            return Fail(QStringLiteral("无法写入临时文件：%1").arg(SystemReason(error)));
        }
        if (end)
            break;
    }
    ::close(m_fd);
    m_fd = to;
    m_size = total;
    if (m_size == 0)
        return Fail(QStringLiteral("文件是空的。"));
    return true;
}

int CLabelSource::Duplicate() const
{
    if (m_fd < 0)
        return -1;
    return ::fcntl(m_fd, F_DUPFD_CLOEXEC, 3);
}
