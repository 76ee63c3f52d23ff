#include "output/OutputFile.h"

#include "core/FileName.h"
#include "core/MessageSink.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kBufferSize = 256 * 1024;

QString SystemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

// The file a name leads to after its symbolic links, or the name itself
// when it does not exist yet (a new file goes where the name says).
QByteArray Resolved(const QByteArray& name)
{
    char buffer[PATH_MAX];
    if (::realpath(name.constData(), buffer))
        return QByteArray(buffer);
    return name;
}

QByteArray FolderOf(const QByteArray& path)
{
    QByteArray copy = path;
    return QByteArray(::dirname(copy.data()));
}

QByteArray BaseOf(const QByteArray& path)
{
    QByteArray copy = path;
    return QByteArray(::basename(copy.data()));
}

QString Native(const QString& path)
{
    return path == COutputFile::kStandardOutput ? QCoreApplication::translate("OutputFile", "标准输出")
                                                : FileName::Display(path);
}

} // namespace

COutputFile::COutputFile(const QString& target, QObject* parent) : QIODevice(parent), m_target(target) { }

COutputFile::~COutputFile()
{
    if (!m_committed)
        Discard();
}

bool COutputFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & ReadOnly))
        return false;
    m_reason.clear();

    if (m_target == kStandardOutput) {
        m_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (m_fd < 0)
            return Fail(errno);
        m_straight = true;
    } else {
        const QByteArray name = FileName::ToNative(m_target);
        struct stat st
        {
        };
        const bool exists = ::stat(name.constData(), &st) == 0;
        // /dev/stdout, /dev/fd/1 and /proc/self/fd/1 name whatever standard
        // output is, also a file it was redirected to (perhaps to append):
        // written as it is, never renamed over.
        const bool handle = name == "/dev/stdout" || name == "/dev/stderr" || name.startsWith("/dev/fd/")
            || (name.startsWith("/proc/") && name.contains("/fd/"));
        if (exists && (!S_ISREG(st.st_mode) || handle)) {
            if (S_ISDIR(st.st_mode))
                return FailWith(QCoreApplication::translate("OutputFile", "同名的文件夹已经存在。"));
            // A FIFO, a device: the reader is on the other side, so write to it as it is.
            do {
                // A redirected file gets its PDF after what it holds (nothing after ">").
                m_fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (S_ISREG(st.st_mode) ? O_APPEND : 0));
            } while (m_fd < 0 && errno == EINTR);
            if (m_fd < 0)
                return Fail(errno);
            m_straight = true;
        } else {
            m_nativeTarget = Resolved(name);
            const QByteArray folder = FolderOf(m_nativeTarget);
            // Cut so that a target name near the longest a folder takes still has room.
            const QByteArray temporary = folder + '/' + '.' + BaseOf(m_nativeTarget).left(200) + '.'
                + QByteArray::number(::getpid()) + '-' + QByteArray::number(QRandomGenerator::global()->generate(), 16)
                + ".tmp";
            m_fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (m_fd < 0)
                return Fail(errno);
            m_nativeTemporary = temporary;
            // A replaced file keeps its permissions.
            struct stat existing
            {
            };
            if (::stat(m_nativeTarget.constData(), &existing) == 0)
                (void)::fchmod(m_fd, existing.st_mode & 07777);
        }
    }
    m_buffer.reset(new char[kBufferSize]);
    m_buffered = 0;
    return QIODevice::open(mode | Unbuffered);
}

qint64 COutputFile::readData(char*, qint64) { return -1; }

qint64 COutputFile::writeData(const char* data, qint64 size)
{
    if (Failed() || m_finished || m_fd < 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        if (m_buffered == kBufferSize && !FlushBuffer())
            return -1;
        const qint64 n = std::min(size - done, kBufferSize - m_buffered);
        std::memcpy(m_buffer.get() + m_buffered, data + done, size_t(n));
        m_buffered += n;
        done += n;
    }
    return size;
}

bool COutputFile::FlushBuffer()
{
    qint64 at = 0;
    while (at < m_buffered) {
        const ssize_t n = ::write(m_fd, m_buffer.get() + at, size_t(m_buffered - at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (n == 0)
            return Fail(ENOSPC);
        at += n;
    }
    m_buffered = 0;
    return true;
}

bool COutputFile::Finish()
{
    if (m_finished)
        return !Failed();
    if (m_fd < 0)
        return Failed() ? false : FailWith(QCoreApplication::translate("OutputFile", "文件没有打开。"));
    bool ok = !Failed() && FlushBuffer();
    // A pipe or a terminal cannot be synced; a regular file must be, or a
    // full disk may only show when the system writes it back.
    if (ok && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        ok = Fail(errno);
    if (::close(m_fd) != 0 && ok && errno != EINTR)
        ok = Fail(errno);
    m_fd = -1;
    m_finished = true;
    // An export keeps its finished files until it renames them all: only their names.
    m_buffer.reset();
    QIODevice::close();
    if (!ok)
        Discard();
    return ok;
}

bool COutputFile::Commit()
{
    if (!Finish())
        return false;
    if (m_straight || m_committed) {
        m_committed = true;
        return true;
    }
    if (::rename(m_nativeTemporary.constData(), m_nativeTarget.constData()) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    m_nativeTemporary.clear();
    m_committed = true;
    // The new name is durable once its folder is.
    const int folder = ::open(FolderOf(m_nativeTarget).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool COutputFile::Fail(int errorNumber) { return FailWith(SystemReason(errorNumber)); }

bool COutputFile::FailWith(const QString& reason)
{
    if (m_reason.isEmpty())
        m_reason = reason;
    setErrorString(m_reason);
    return false;
}

void COutputFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_nativeTemporary.isEmpty()) {
        ::unlink(m_nativeTemporary.constData());
        m_nativeTemporary.clear();
    }
    if (isOpen())
        QIODevice::close();
}

void CannotWrite(const QString& path, const QString& reason)
{
    Messages::Warning(QCoreApplication::translate("OutputFile", "无法写入文件“%1”：%2").arg(Native(path), reason));
}

std::optional<QString> OutputProblem(const QString& path)
{
    if (path == COutputFile::kStandardOutput)
        return std::nullopt;
    const QByteArray native = FileName::ToNative(path);
    if (native.isEmpty() || native.endsWith('/'))
        return QCoreApplication::translate("OutputFile", "没有文件名。");
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return QCoreApplication::translate("OutputFile", "同名的文件夹已经存在。");
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    if (::stat(folder.constData(), &st) != 0)
        return QCoreApplication::translate("OutputFile", "文件夹“%1”不存在。")
            .arg(FileName::Display(FileName::FromNative(folder)));
    if (!S_ISDIR(st.st_mode))
        return QCoreApplication::translate("OutputFile", "“%1”不是文件夹。")
            .arg(FileName::Display(FileName::FromNative(folder)));
    return std::nullopt;
}
