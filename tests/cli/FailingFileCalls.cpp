// Put in front of the C library with LD_PRELOAD, it makes one call fail with
// EIO on the files whose path matches a pattern, as a failing disk does, so
// a test sees from outside what the program does then:
//   ETIKOR_FAIL_CALL  fsync, fdatasync, close or rename (its source)
//   ETIKOR_FAIL_PATH  a shell pattern (fnmatch) for the file's path
// Everything else goes to the real call.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fnmatch.h>
#include <unistd.h>

namespace {

bool Fails(const char* call, const char* path)
{
    const char* which = std::getenv("ETIKOR_FAIL_CALL");
    const char* pattern = std::getenv("ETIKOR_FAIL_PATH");
    return which && pattern && path && std::strcmp(which, call) == 0 && ::fnmatch(pattern, path, 0) == 0;
}

bool FailsOn(const char* call, int fd)
{
    // Most calls are not the one that fails: no look at the descriptor then.
    const char* which = std::getenv("ETIKOR_FAIL_CALL");
    if (!which || std::strcmp(which, call) != 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n < 0)
        return false;
    path[n] = '\0';
    return Fails(call, path);
}

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    if (FailsOn("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = Real<int (*)(int)>("fdatasync");
    if (FailsOn("fdatasync", fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

// As on Linux, the descriptor is gone even when close reports an error.
int close(int fd)
{
    static const auto real = Real<int (*)(int)>("close");
    const bool fail = FailsOn("close", fd);
    const int result = real(fd);
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}

int rename(const char* from, const char* to)
{
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    if (Fails("rename", from)) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}
}
