#pragma once

// What the fuzz targets share: the process set-up (a QCoreApplication, a
// temporary profile bound as the process's settings, a message sink that
// keeps to itself), a label file served from memory through the reader's
// read hook, and a plain reading of the label format to check the reader
// against.

#include "core/MessageSink.h"
#include "labels/CsvFile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsAccessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

// A violated invariant: say which, then stop the way libFuzzer records as a crash.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            __builtin_trap();                                                                        \
        }                                                                                            \
    } while (false)

namespace fuzz {

// Counts what the core tells the user instead of writing it out.
class CQuietSink final : public CMessageSink
{
public:
    void Warning(const QString&) override { ++warnings; }
    void Notice(const QString&) override { ++notices; }
    void Reset() { warnings = notices = 0; }

    int warnings = 0;
    int notices = 0;
};

// A label file whose bytes live in memory: a memfd holding the content, so
// what the import looks at before the reader (a byte-order mark) sees it
// too. The reader's reads come through the read hook, from whatever file it
// reads (the memfd, or a converted copy), and can be cut short or fail, to
// move window boundaries and reach the read-error path.
class CServedFile
{
public:
    CServedFile()
    {
        m_fd = ::memfd_create("etikor-fuzz-labels", MFD_CLOEXEC);
        FUZZ_CHECK(m_fd >= 0);
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    }
    ~CServedFile() { ::close(m_fd); }

    CServedFile(const CServedFile&) = delete;
    CServedFile& operator=(const CServedFile&) = delete;

    // The file's content from the next read on; reads whole again, none failing.
    void Serve(std::string_view content)
    {
        FUZZ_CHECK(::ftruncate(m_fd, 0) == 0);
        FUZZ_CHECK(::pwrite(m_fd, content.data(), content.size(), 0) == ssize_t(content.size()));
        m_maxChunk = 0;
        m_failFrom = 0;
        m_calls = 0;
    }

    // Each read gives at most 1 to maxChunk bytes, varying with seed (0: whole reads).
    void CutReads(std::uint32_t maxChunk, std::uint64_t seed)
    {
        m_maxChunk = maxChunk;
        m_rng = seed | 1;
    }
    // The call-th read (1-based) and every one after it fail with EIO (0: none).
    void FailFrom(std::uint32_t call) { m_failFrom = call; }
    [[nodiscard]] std::uint32_t Calls() const { return m_calls; }

    [[nodiscard]] const QString& Path() const { return m_path; }

    static ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset)
    {
        CServedFile& self = *s_current;
        ++self.m_calls;
        if (self.m_failFrom != 0 && self.m_calls >= self.m_failFrom) {
            errno = EIO;
            return -1;
        }
        std::size_t n = count;
        if (self.m_maxChunk != 0) {
            self.m_rng ^= self.m_rng << 13;
            self.m_rng ^= self.m_rng >> 7;
            self.m_rng ^= self.m_rng << 17;
            n = std::min<std::size_t>(n, 1 + self.m_rng % self.m_maxChunk);
        }
        return ::pread(fd, buffer, n, offset);
    }

    static inline CServedFile* s_current = nullptr;

private:
    int m_fd = -1;
    QString m_path;
    std::uint32_t m_maxChunk = 0;
    std::uint64_t m_rng = 1;
    std::uint32_t m_failFrom = 0;
    std::uint32_t m_calls = 0;
};

// Where the process's temporary files go: TMPDIR when the caller set one
// (scripts/fuzz.sh does, and removes it afterwards, crash or not), else
// memory where there is a tmpfs. The profile is put on disk with
// fdatasync, which on a real disk costs more than all the rest of an input.
inline QString TemporaryBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const bool useShm = qEnvironmentVariableIsEmpty("TMPDIR") && shm.isDir() && shm.isWritable();
    return (useShm ? shm.filePath() : QDir::tempPath()) + QStringLiteral("/etikor-fuzz-XXXXXX");
}

// Everything one fuzzing process keeps: destroyed at exit in reverse order,
// so the profile is written before its folder goes.
struct Process
{
    QTemporaryDir configHome{TemporaryBase()};
    std::unique_ptr<CProfileStore> profile;
    CQuietSink sink;
    CServedFile labelFile;
};

inline Process* g_process = nullptr;

// Once, from LLVMFuzzerInitialize. The configuration folder is a temporary
// one (XDG_CONFIG_HOME), never the user's.
inline void InitProcess()
{
    static int argc = 1;
    static char name[] = "etikor-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;

    static Process process;
    FUZZ_CHECK(process.configHome.isValid());
    qputenv("XDG_CONFIG_HOME", process.configHome.filePath(QStringLiteral("config")).toLocal8Bit());
    // The profile store's private copies of the file go there too.
    FUZZ_CHECK(QDir(process.configHome.path()).mkdir(QStringLiteral("tmp")));
    qputenv("TMPDIR", process.configHome.filePath(QStringLiteral("tmp")).toLocal8Bit());
    process.profile = std::make_unique<CProfileStore>(CProfileStore::UserProfilePath());
    FUZZ_CHECK(process.profile->FilePath().startsWith(process.configHome.path()));
    CSettingsAccessor::Bind(process.profile.get());
    Messages::Install(&process.sink);
    CServedFile::s_current = &process.labelFile;
    CCsvFile::SetReadAtForTesting(&CServedFile::ReadAt);
    g_process = &process;
    std::atexit([] {
        CSettingsAccessor::Bind(nullptr);
        Messages::Install(nullptr);
        CCsvFile::SetReadAtForTesting(nullptr);
    });
}

// The fields of a label file: their bytes one after another and where each ends.
struct Fields
{
    std::string bytes;
    std::vector<std::size_t> ends;
    std::vector<std::uint64_t> abandonedAt; // file offset where each abandoned field began
    // Read by the label rule: the fields that began with a quote and held a
    // doubled quote inside that quoting, read the spreadsheet's way.
    std::uint64_t doubledQuoteFields = 0;

    [[nodiscard]] std::size_t size() const { return ends.size(); }
    [[nodiscard]] std::string_view at(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(begin, ends[i] - begin);
    }
    void Append(std::string_view field)
    {
        bytes.append(field);
        ends.push_back(bytes.size());
    }
    // Empty again, keeping the memory: a fresh megabyte costs page faults.
    void Clear()
    {
        bytes.clear();
        ends.clear();
        abandonedAt.clear();
        doubledQuoteFields = 0;
    }
};

// Whether the field at start begins with a quote and, read the spreadsheet's
// way, holds a doubled quote before its closing quote.
inline bool HasDoubledQuote(std::string_view file, std::size_t start)
{
    if (start >= file.size() || file[start] != '"')
        return false;
    for (std::size_t i = start + 1; i < file.size(); ++i) {
        if (file[i] == '"')
            return i + 1 < file.size() && file[i + 1] == '"';
    }
    return false;
}

// The standard quote style, one byte at a time.
inline void ReadStandardReference(std::string_view file, Fields& out)
{
    constexpr std::size_t kLimit = CCsvFile::kFieldBufferSize;
    const std::size_t n = file.size();
    out.Clear();
    out.bytes.reserve(n);
    std::string& field = out.bytes; // the field being read is its tail
    std::size_t pos = 0;
    while (pos < n) {
        for (;;) {
            const std::size_t start = pos;
            const std::size_t begin = field.size();
            bool quoted = pos < n && file[pos] == '"';
            if (quoted)
                ++pos;
            enum { Separator, LineEnd, FileEnd, Abandoned } end;
            for (;;) {
                if (field.size() - begin == kLimit) {
                    end = Abandoned;
                    break;
                }
                if (pos == n) {
                    end = quoted ? Abandoned : FileEnd;
                    break;
                }
                const char c = file[pos++];
                if (quoted) {
                    if (c != '"')
                        field += c;
                    else if (pos < n && file[pos] == '"')
                        field += file[pos++];
                    else
                        quoted = false;
                } else if (c == ',') {
                    end = Separator;
                    break;
                } else if (c == '\r' || c == '\n') {
                    --pos; // left for the skip to the next LF
                    end = LineEnd;
                    break;
                } else {
                    field += c;
                }
            }
            if (end == Separator || ((end == LineEnd || end == FileEnd) && field.size() > begin)) {
                out.ends.push_back(field.size());
            } else {
                field.resize(begin);
                if (end == Abandoned)
                    out.abandonedAt.push_back(start);
            }
            if (end != Separator)
                break;
        }
        while (pos < n && file[pos] != '\n')
            ++pos;
        if (pos == n)
            break;
        ++pos;
    }
}

// The label format read straight from its description (see CCsvFile), one
// run of plain bytes at a time, for the fast reader to agree with.
inline void ReadReference(std::string_view file, Fields& out, QuoteStyle style = QuoteStyle::Label)
{
    if (style == QuoteStyle::Standard) {
        ReadStandardReference(file, out);
        return;
    }
    constexpr std::size_t kLimit = CCsvFile::kFieldBufferSize;
    const std::size_t n = file.size();

    // Where the next separator, quote, CR and LF are at or after a position
    // that only moves forward.
    static constexpr char kSpecials[4] = {',', '"', '\r', '\n'};
    std::size_t next[4];
    const auto find = [&](int which, std::size_t from) {
        const void* at = from < n ? std::memchr(file.data() + from, kSpecials[which], n - from) : nullptr;
        return at ? std::size_t(static_cast<const char*>(at) - file.data()) : n;
    };
    for (int i = 0; i < 4; ++i)
        next[i] = find(i, 0);
    const auto nextOf = [&](int which, std::size_t pos) {
        if (next[which] < pos)
            next[which] = find(which, pos);
        return next[which];
    };

    out.Clear();
    out.bytes.reserve(n);           // the fields never hold more bytes than the file
    std::string& field = out.bytes; // the field being read is its tail
    std::size_t pos = 0;
    while (pos < n) {
        // The fields of one line.
        for (;;) {
            const std::size_t start = pos;
            const std::size_t begin = field.size();
            bool quoted = false;
            bool prevQuote = false;
            enum { Separator, LineEnd, FileEnd, Abandoned } end;
            for (;;) {
                // Plain content up to the next byte that matters: only a quote while quoted.
                std::size_t stop = nextOf(1, pos);
                if (!quoted)
                    stop = std::min({stop, nextOf(0, pos), nextOf(2, pos), nextOf(3, pos)});
                if (stop > pos) {
                    const std::size_t take = std::min(stop - pos, kLimit - (field.size() - begin));
                    field.append(file.substr(pos, take));
                    pos += take;
                    prevQuote = false;
                    if (field.size() - begin == kLimit) {
                        end = Abandoned;
                        break;
                    }
                }
                if (pos == n) {
                    end = quoted ? Abandoned : FileEnd;
                    break;
                }
                const char c = file[pos];
                if (c == ',') {
                    ++pos;
                    end = Separator;
                    break;
                }
                if (c != '"') {
                    end = LineEnd; // CR or LF, left for the skip to the next LF
                    break;
                }
                ++pos;
                if (quoted && prevQuote) {
                    field += '"';
                    quoted = false;
                } else {
                    quoted = !quoted;
                }
                prevQuote = true;
                if (field.size() - begin == kLimit) {
                    end = Abandoned;
                    break;
                }
            }
            if (end == Separator || ((end == LineEnd || end == FileEnd) && field.size() > begin)) {
                out.ends.push_back(field.size());
                out.doubledQuoteFields += HasDoubledQuote(file, start);
            } else {
                field.resize(begin);
                if (end == Abandoned)
                    out.abandonedAt.push_back(start);
            }
            if (end != Separator)
                break;
        }
        // The rest of the line, up to and with the next LF.
        const std::size_t lf = nextOf(3, pos);
        if (lf == n)
            break;
        pos = lf + 1;
    }
}

// One more than the LFs before offset.
inline std::uint64_t ReferenceLineNumber(std::string_view file, std::uint64_t offset)
{
    std::uint64_t line = 1;
    const char* p = file.data();
    const char* const end = file.data() + std::min<std::uint64_t>(offset, file.size());
    while (const void* lf = std::memchr(p, '\n', std::size_t(end - p))) {
        ++line;
        p = static_cast<const char*>(lf) + 1;
    }
    return line;
}

inline std::uint64_t Hash(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 0x100000001b3ull;
    return h;
}

} // namespace fuzz
