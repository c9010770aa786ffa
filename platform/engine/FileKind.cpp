/*
 * Words what a path or descriptor is, and opens files as stdio streams once they prove to be
 * regular. Both openers open a descriptor without blocking, examine it with fstat, clear
 * O_NONBLOCK and hand it to fdopen. A failure returns null and closes the descriptor if one was
 * opened. The path-based checks only word the message when the open itself fails; once a
 * descriptor exists, its own mode decides, through KindOf.
 */
#include "platform/engine/FileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/engine/LogText.h"

namespace bd {
namespace {

// Judges a mode already read by fstat, so the path is not looked up again. An empty result means a
// regular file.
std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO (named pipe)";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket";
    }
    if (S_ISCHR(mode)) {
        return "is a character device";
    }
    if (S_ISBLK(mode)) {
        return "is a block device";
    }
    return S_ISREG(mode) ? std::string() : std::string("is not a regular file");
}

} // namespace

std::string NotARegularFile(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // fs::status follows links, and the error_code overload does not throw. `error` is not read: a
    // missing path has type not_found, falls to the default and yields an empty string.
    switch (fs::status(path, error).type()) {
    case fs::file_type::directory: return "is a directory";
    case fs::file_type::fifo: return "is a FIFO (named pipe)";
    case fs::file_type::socket: return "is a socket";
    case fs::file_type::character: return "is a character device";
    case fs::file_type::block: return "is a block device";
    case fs::file_type::unknown: return "is not a regular file";
    default: return {}; // a regular file, nothing there, or a path we cannot look into
    }
}

std::string NotAPlainFile(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status looks at the link itself; anything that is not a link, a missing path
    // included, gets the plain answer.
    if (fs::symlink_status(path, error).type() != fs::file_type::symlink) {
        return NotARegularFile(path);
    }
    const fs::path target = fs::read_symlink(path, error);
    const std::string to = error ? std::string() : QuotedPath(target);
    // The kind behind the link comes first: a link to a folder x gives "is a directory (a symbolic
    // link to "x")". If the target cannot be read, only the "to" part is dropped.
    if (const std::string kind = NotARegularFile(path); !kind.empty()) {
        return kind + " (a symbolic link" + (to.empty() ? std::string() : " to " + to) + ")";
    }
    // The kind is also empty when the target is missing, so existence has to be asked separately.
    if (!fs::exists(fs::status(path, error))) {
        return "is a symbolic link (" + (to.empty() ? std::string() : "to " + to + ", ") + "which does not exist)";
    }
    return "is a symbolic link" + (to.empty() ? std::string() : " (to " + to + ")");
}

std::FILE* OpenRegularFileForReading(const std::filesystem::path& path, std::string& error, Links links)
{
    error.clear();
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // Saved at once, since the file system queries below can overwrite errno.
        const int openError = errno;
        // With Links::Follow a dangling link also ends in ENOENT, so it counts as missing and
        // leaves `error` empty.
        if (openError != ENOENT) {
            const std::string kind = links == Links::Refuse ? NotAPlainFile(path) : NotARegularFile(path);
            error = QuotedPath(path) + " " + (kind.empty() ? std::string("cannot be opened (") +
                                                                 std::strerror(openError) + ")"
                                                           : kind + ", not a file to read");
        }
        return nullptr;
    }
    struct stat info {};
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const std::string kind = KindOf(info.st_mode);
        error = QuotedPath(path) + " " + (kind.empty() ? std::string("cannot be examined") : kind) +
                ", not a file to read";
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        error = "cannot open " + QuotedPath(path) + " for reading (" + std::strerror(errno) + ")";
        ::close(fd);
    }
    return file;
}

std::FILE* OpenRegularFileForWriting(const std::filesystem::path& path, WriteOpen mode, std::string& error,
                                     Links links)
{
    const bool append = mode == WriteOpen::Append;
    // O_TRUNC is left out because it would act before the kind is known; ftruncate empties the
    // file after the fstat check. Append needs O_RDWR for its "a+" stream.
    const int flags = O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_RDWR | O_APPEND : O_WRONLY) |
                      (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        const int openError = errno;
        // ENXIO: a FIFO with no reader; EISDIR: a folder; ELOOP: a link refused. Name what
        // stands there when we can.
        const std::string kind = links == Links::Refuse ? NotAPlainFile(path) : NotARegularFile(path);
        error = QuotedPath(path) + " " + (kind.empty() ? std::string("cannot be opened for writing (") +
                                                             std::strerror(openError) + ")"
                                                       : kind + ", not a file to write");
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string kind = KindOf(info.st_mode);
        error = QuotedPath(path) + " " + (kind.empty() ? std::string("cannot be examined") : kind) +
                ", not a file to write";
        ::close(fd);
        return nullptr;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || (!append && ::ftruncate(fd, 0) != 0)) {
        error = "cannot prepare " + QuotedPath(path) + " for writing (" + std::strerror(errno) + ")";
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, append ? "a+" : "w");
    if (file == nullptr) {
        error = "cannot open " + QuotedPath(path) + " for writing (" + std::strerror(errno) + ")";
        ::close(fd);
    }
    return file;
}

} // namespace bd
