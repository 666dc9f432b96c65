#include "profile/durable_write.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmorant {
namespace {

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, ByteView bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code SyncAndClose(int fd)
{
    std::error_code error;
    if (::fsync(fd) != 0)
        error = LastError();
    // A failed close can be the first sign of a full disk on some file systems.
    if (::close(fd) != 0 && !error)
        error = LastError();
    return error;
}

} // namespace

std::error_code WriteNewFileDurably(const std::filesystem::path& path,
                                    std::span<const ByteView> parts, std::filesystem::perms mode)
{
    // Created private and made the wanted mode only once it is ours, so its bytes are never
    // more open than the file it replaces.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return LastError();
    std::error_code error;
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        error = LastError();
    for (const ByteView part : parts) {
        if (error)
            break;
        error = WriteAll(fd, part);
    }
    const std::error_code closing = SyncAndClose(fd);
    return error ? error : closing;
}

std::error_code SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    return SyncAndClose(fd);
}

} // namespace velmorant
