// Preloaded into the program by program_save_kill_test: kills it with SIGKILL at one step of a
// save of the profile store, once the file VELMORANT_TEST_KILL_ARMED exists. The steps are those
// of the durable replace: the temporary file created ("open"), half of its first write done
// ("write"), its sync ("fsync"), the rename ("rename") and just after it ("renamed"), named by
// VELMORANT_TEST_KILL_AT. Each finished save, and the kill, add a line to VELMORANT_TEST_SAVES.
// Every other call goes through unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kTemporaryMark = "/pro.data.tmp";
constexpr const char* kStoreName = "/pro.data";

std::atomic<int> temporary_fd{-1};

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool EndsWith(const char* text, const char* end)
{
    const std::size_t length = std::strlen(text);
    const std::size_t end_length = std::strlen(end);
    return length >= end_length && std::strcmp(text + length - end_length, end) == 0;
}

void Note(const char* line)
{
    const char* notes = std::getenv("VELMORANT_TEST_SAVES");
    if (notes == nullptr)
        return;
    static const auto real_open = Real<int (*)(const char*, int, ...)>("open");
    static const auto real_write = Real<ssize_t (*)(int, const void*, size_t)>("write");
    const int fd = real_open(notes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    real_write(fd, line, std::strlen(line));
    close(fd);
}

bool KillsAt(const char* step)
{
    const char* at = std::getenv("VELMORANT_TEST_KILL_AT");
    const char* armed = std::getenv("VELMORANT_TEST_KILL_ARMED");
    return at != nullptr && armed != nullptr && std::strcmp(at, step) == 0 &&
           access(armed, F_OK) == 0;
}

[[noreturn]] void Kill(const char* step)
{
    char line[64];
    std::snprintf(line, sizeof line, "killed at %s\n", step);
    Note(line);
    raise(SIGKILL);
    _exit(137);
}

int OpenWith(int (*real_open)(const char*, int, ...), const char* path, int flags, va_list mode)
{
    const mode_t created = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(mode, int)) : 0;
    const int fd = real_open(path, flags, created);
    if (fd >= 0 && std::strstr(path, kTemporaryMark) != nullptr) {
        temporary_fd = fd;
        if (KillsAt("open"))
            Kill("open");
    }
    return fd;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto real = Real<int (*)(const char*, int, ...)>("open");
    va_list mode;
    va_start(mode, flags);
    const int fd = OpenWith(real, path, flags, mode);
    va_end(mode);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    static const auto real = Real<int (*)(const char*, int, ...)>("open64");
    va_list mode;
    va_start(mode, flags);
    const int fd = OpenWith(real, path, flags, mode);
    va_end(mode);
    return fd;
}

ssize_t write(int fd, const void* bytes, size_t count)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd == temporary_fd && count > 1 && KillsAt("write")) {
        real(fd, bytes, count / 2);
        Kill("write");
    }
    return real(fd, bytes, count);
}

int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    if (fd == temporary_fd && KillsAt("fsync"))
        Kill("fsync");
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    const bool store = std::strstr(from, kTemporaryMark) != nullptr && EndsWith(to, kStoreName);
    if (store && KillsAt("rename"))
        Kill("rename");
    const int result = real(from, to);
    if (store && result == 0) {
        temporary_fd = -1;
        if (KillsAt("renamed"))
            Kill("renamed");
        Note("saved\n");
    }
    return result;
}

} // extern "C"
