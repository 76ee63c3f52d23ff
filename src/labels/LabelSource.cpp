/*
 * Turns a path or standard input into a descriptor on a regular file, with its size and the count
 * of bytes to skip. Open either keeps the file itself and looks for a byte-order mark, or copies a
 * stream through a spool; a file to be converted takes the spool route as well, and TakeSpool then
 * swaps the descriptor. Failures end in Fail, which records the reason and returns false, so
 * callers can return its result directly. The stream permission and size limit are shared by all
 * sources and must be set before Open.
 */
#include "labels/LabelSource.h"

#include "core/FileName.h"
#include "labels/CsvFile.h"
#include "labels/LabelSpool.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool g_streamsAllowed = false;

// The first size refused, not the largest accepted: sizes are compared with >=, so a file of
// exactly kMaxFileLength bytes still opens.
constexpr std::uint64_t kSizeLimit = CCsvFile::kMaxFileLength + 1;
std::uint64_t g_sizeLimit = kSizeLimit;

constexpr std::size_t kChunk = 1 << 20;

QString SystemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

QString TooLarge() { return QCoreApplication::translate("LabelSource", "文件达到 4 GiB 或更大。"); }
QString Empty() { return QCoreApplication::translate("LabelSource", "文件是空的。"); }

// For a wide mark skip stays 0, because the spool's decoder drops the mark while converting.
struct ByteOrderMark
{
    QByteArray name;                                // empty: none
    std::optional<QStringConverter::Encoding> wide; // UTF-16 and UTF-32 become UTF-8
    std::uint32_t skip = 0;                         // the UTF-8 mark is read past
};

ByteOrderMark MarkAt(const unsigned char* mark, std::size_t size)
{
    if (size >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return {"UTF-8", std::nullopt, 3};
    // Must be tested before UTF-16LE: FF FE 00 00 also begins with that mark, FF FE.
    if (size >= 4 && mark[0] == 0xFF && mark[1] == 0xFE && mark[2] == 0 && mark[3] == 0)
        return {"UTF-32LE", QStringConverter::Utf32LE};
    if (size >= 4 && mark[0] == 0 && mark[1] == 0 && mark[2] == 0xFE && mark[3] == 0xFF)
        return {"UTF-32BE", QStringConverter::Utf32BE};
    if (size >= 2 && mark[0] == 0xFF && mark[1] == 0xFE)
        return {"UTF-16LE", QStringConverter::Utf16LE};
    if (size >= 2 && mark[0] == 0xFE && mark[1] == 0xFF)
        return {"UTF-16BE", QStringConverter::Utf16BE};
    return {};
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
    // Setting m_fd to -1 below keeps the destructor from closing the same descriptor number again.
    m_reason = reason;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

// The error number is taken by value before Fail closes the descriptor, since close may change
// errno.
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
    // With streams refused, "-" is treated as an ordinary file name.
    if (path == kStandardInput && g_streamsAllowed) {
        // A duplicate, so closing m_fd leaves standard input open; the 3 keeps it clear of the
        // standard descriptors. Both share one file offset.
        fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        if (fd < 0)
            return FailErrno(errno);
        // A regular file from its start can be read where it is; one already
        // partly read is taken from where standard input stands.
        spool = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_CUR) != 0;
    } else {
        const QByteArray native = FileName::ToNative(path);
        if (::stat(native.constData(), &st) != 0)
            return errno == ENOENT ? Fail(QCoreApplication::translate("LabelSource", "文件不存在。"))
                                   : FailErrno(errno);
        if (S_ISDIR(st.st_mode))
            return Fail(QCoreApplication::translate("LabelSource", "这是一个文件夹。"));
        // Decided before open, because opening a FIFO that has no writer would block.
        if (!S_ISREG(st.st_mode) && !g_streamsAllowed)
            return Fail(QCoreApplication::translate("LabelSource", "不是普通文件。"));
        // A FIFO is opened the way any reader opens one: waiting for its writer.
        const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (S_ISREG(st.st_mode) ? O_NONBLOCK : 0);
        do {
            fd = ::open(native.constData(), flags);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return FailErrno(errno);
    }
    m_fd = fd;
    // Type and size are taken again from the descriptor, as the path may have come to name
    // something else since stat.
    if (::fstat(fd, &st) != 0)
        return FailErrno(errno);
    // spool is set only for a regular file on standard input that does not stand at its start;
    // pipes and devices get here by their type.
    if (spool || !S_ISREG(st.st_mode))
        return Spool(fd);
    m_size = std::uint64_t(st.st_size);
    if (m_size >= g_sizeLimit)
        return Fail(TooLarge());
    if (m_size == 0)
        return Fail(Empty());
    return ReadByteOrderMark();
}

bool CLabelSource::Spooled(const CLabelSpool& spool, CLabelSpool::Status status)
{
    switch (status) {
    case CLabelSpool::Status::Ok:
        return true;
    case CLabelSpool::Status::TooLarge:
        return Fail(TooLarge());
    case CLabelSpool::Status::Failed:
        break;
    }
    return Fail(QCoreApplication::translate("LabelSource", "无法写入临时文件：%1").arg(SystemReason(spool.Error())));
}

bool CLabelSource::TakeSpool(CLabelSpool& spool)
{
    const int fd = spool.Release();
    if (fd < 0)
        return FailErrno(spool.Error());
    ::close(m_fd);
    // Release gave up the spool's ownership, so its destructor will not close this descriptor.
    m_fd = fd;
    // Kept counts the bytes written, which can be fewer than the stream held when overlong
    // stretches were left out.
    m_size = spool.Kept();
    // A UTF-8 mark is in the spool too, so a stream of just those 3 bytes has size 3 and skip 3
    // and counts as empty.
    return m_size > m_skip || Fail(Empty());
}

// Reads the stream from (m_fd) to its end into a spool, which becomes the
// source. A refusal comes as soon as the stream reaches the limit.
bool CLabelSource::Spool(int from)
{
    // The read loops take EAGAIN for a failure, so the stream has to block. The flag belongs to
    // the open file description: clearing it on the duplicate clears it on standard input as well.
    const int flags = ::fcntl(from, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK))
        (void)::fcntl(from, F_SETFL, flags & ~O_NONBLOCK);
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    // Enough of the start to see a byte-order mark, however the writer cut it up.
    std::size_t got = 0;
    while (got < 4) {
        const ssize_t n = ReadSome(from, buffer.get() + got, kChunk - got);
        if (n < 0)
            return FailErrno(errno);
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    CLabelSpool spool(g_sizeLimit);
    if (spool.Create() != CLabelSpool::Status::Ok)
        return Fail(
            QCoreApplication::translate("LabelSource", "无法建立临时文件：%1").arg(SystemReason(spool.Error())));
    const ByteOrderMark mark = MarkAt(reinterpret_cast<const unsigned char*>(buffer.get()), got);
    m_convertedFrom = mark.name;
    m_skip = mark.skip;
    if (mark.wide)
        spool.ConvertFrom(*mark.wide);
    // The UTF-8 mark is written apart from the text, so it does not count towards the first
    // field's run, yet m_skip means the same as in a file read in place. For a wide mark m_skip is
    // 0 and nothing is written here.
    if (!Spooled(spool, spool.AppendMark(buffer.get(), m_skip)))
        return false;
    std::size_t start = m_skip;
    // The first pass uses the bytes already read for the mark; start is nonzero for that chunk
    // alone. An empty stream skips the loop and is refused in TakeSpool.
    while (got > 0) {
        if (!Spooled(spool, spool.Append(buffer.get() + start, got - start)))
            return false;
        start = 0;
        const ssize_t n = ReadSome(from, buffer.get(), kChunk);
        if (n < 0)
            return FailErrno(errno);
        got = std::size_t(n);
    }
    // Finish may still write what the decoder held back, so it has to come before TakeSpool reads
    // the final size.
    return Spooled(spool, spool.Finish()) && TakeSpool(spool);
}

bool CLabelSource::ReadByteOrderMark()
{
    unsigned char head[4] = {};
    ssize_t got;
    do {
        got = ::pread(m_fd, head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    const ByteOrderMark mark = MarkAt(head, got > 0 ? std::size_t(got) : 0);
    m_convertedFrom = mark.name;
    m_skip = mark.skip;
    // Without conversion the file stays the source, and m_size remains the size from fstat, mark
    // included.
    if (!mark.wide)
        return m_size > m_skip || Fail(Empty());

    CLabelSpool spool(g_sizeLimit);
    if (spool.Create() != CLabelSpool::Status::Ok)
        return Fail(
            QCoreApplication::translate("LabelSource", "无法建立临时文件：%1").arg(SystemReason(spool.Error())));
    spool.ConvertFrom(*mark.wide);
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    // Reading starts again at offset 0, mark included, for the decoder to drop. pread leaves the
    // descriptor's own offset alone.
    std::uint64_t at = 0;
    for (;;) {
        ssize_t n;
        do {
            n = ::pread(m_fd, buffer.get(), kChunk, off_t(at));
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return FailErrno(errno);
        if (n == 0)
            break;
        at += std::uint64_t(n);
        if (!Spooled(spool, spool.Append(buffer.get(), std::size_t(n))))
            return false;
    }
    return Spooled(spool, spool.Finish()) && TakeSpool(spool);
}

int CLabelSource::Duplicate() const
{
    if (m_fd < 0)
        return -1;
    // The new descriptor shares its file offset with m_fd and other duplicates, so readers must
    // read by explicit offset to stay independent.
    return ::fcntl(m_fd, F_DUPFD_CLOEXEC, 3);
}
