#include "labels/LabelSpool.h"

#include "core/FileName.h"
#include "labels/CsvFile.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The reader abandons a field that reaches this many bytes.
constexpr std::uint64_t kKeptRun = CCsvFile::kFieldBufferSize;

// Semicolons and tabs too: a table of records read from a pipe may be
// separated by them, and keeping more never changes what the label reader reads.
constexpr char kSpecial[] = {',', ';', '\t', '"', '\r', '\n'};

// The first separator, quote or line end in [from, to), or to.
const char* FirstSpecial(const char* from, const char* to)
{
    for (const char c : kSpecial) {
        if (const void* at = std::memchr(from, c, std::size_t(to - from)))
            to = static_cast<const char*>(at);
    }
    return to;
}

// The last one in [from, to), or nullptr.
const char* LastSpecial(const char* from, const char* to)
{
    const char* last = nullptr;
    for (const char c : kSpecial) {
        if (const void* at = ::memrchr(from, c, std::size_t(to - from))) {
            last = static_cast<const char*>(at);
            from = last + 1;
        }
    }
    return last;
}

// Nothing is left behind, however the run ends.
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

} // namespace

CLabelSpool::CLabelSpool(std::uint64_t limit) : m_limit(limit) { }

CLabelSpool::~CLabelSpool()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CLabelSpool::Status CLabelSpool::Fail(int error)
{
    m_error = error;
    return Status::Failed;
}

CLabelSpool::Status CLabelSpool::Create()
{
    m_fd = NamelessTemporary();
    return m_fd >= 0 ? Status::Ok : Fail(errno);
}

void CLabelSpool::ConvertFrom(QStringConverter::Encoding encoding)
{
    // Stateful both ways: a character cut by a chunk's end (a surrogate pair,
    // a code unit) is finished by the next chunk. A mark is dropped: it is
    // not part of the first label.
    m_decoder.emplace(encoding, QStringConverter::Flag::Default);
}

CLabelSpool::Status CLabelSpool::AppendMark(const char* data, std::size_t size)
{
    m_read += size;
    m_length += size;
    if (m_read >= m_limit)
        return Status::TooLarge;
    return Write(data, size);
}

CLabelSpool::Status CLabelSpool::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n == 0 ? ENOSPC : errno);
        data += n;
        size -= std::size_t(n);
        m_kept += std::uint64_t(n);
    }
    return Status::Ok;
}

CLabelSpool::Status CLabelSpool::Append(const char* data, std::size_t size)
{
    m_read += size;
    if (m_read >= m_limit)
        return Status::TooLarge;
    if (!m_decoder)
        return Keep(data, size);
    const QByteArray utf8 = m_encoder.encode(QString(m_decoder->decode(QByteArrayView(data, qsizetype(size)))));
    return Keep(utf8.constData(), std::size_t(utf8.size()));
}

CLabelSpool::Status CLabelSpool::Finish()
{
    if (!m_decoder)
        return Status::Ok;
    const QByteArray utf8 = m_encoder.encode(QString(m_decoder->decode(QByteArrayView())));
    return Keep(utf8.constData(), std::size_t(utf8.size()));
}

CLabelSpool::Status CLabelSpool::Keep(const char* data, std::size_t size)
{
    m_length += size;
    // Checked before anything of this chunk is written.
    if (m_length >= m_limit)
        return Status::TooLarge;
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        if (m_run >= kKeptRun) {
            // Past the bytes that abandon the field: left out up to the next
            // separator, quote or line end, which starts a new stretch.
            p = FirstSpecial(p, end);
            if (p == end)
                break;
            m_run = 0;
        }
        const std::size_t span = std::size_t(std::min<std::uint64_t>(kKeptRun - m_run, std::uint64_t(end - p)));
        const char* const last = LastSpecial(p, p + span);
        m_run = last ? std::uint64_t(p + span - (last + 1)) : m_run + span;
        if (const Status written = Write(p, span); written != Status::Ok)
            return written;
        p += span;
    }
    return Status::Ok;
}

int CLabelSpool::Release()
{
    if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_error = errno;
        return -1;
    }
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}
