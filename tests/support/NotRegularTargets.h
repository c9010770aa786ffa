#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/PrefsTestSupport.h"

namespace bd::test {

// Things that may stand where a preference file is expected and that are never ours to
// open, move or replace. Each is made inside a test's temp folder.
struct NotRegularTarget {
    const char* name;
    const char* kind; // how messages call it
    // Makes it at `path`; false when this machine cannot (the case is then skipped).
    std::function<bool(const std::filesystem::path& path)> make;
};

inline void PrintTo(const NotRegularTarget& target, std::ostream* out) { *out << target.name; }

inline const NotRegularTarget kNotRegularTargets[] = {
    {"Directory", "is a directory",
     [](const std::filesystem::path& path) {
         std::filesystem::create_directory(path);
         WriteBytes(path / "letter.txt", "the player's own file");
         return true;
     }},
    {"Fifo", "is a FIFO", [](const std::filesystem::path& path) { return mkfifo(path.c_str(), 0600) == 0; }},
    {"Socket", "is a socket",
     [](const std::filesystem::path& path) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (path.native().size() >= sizeof address.sun_path) {
             return false;
         }
         path.native().copy(address.sun_path, sizeof address.sun_path - 1);
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         if (fd >= 0) {
             close(fd); // the socket's file stays, which is all the game sees
         }
         return bound;
     }},
    {"CharacterDevice", "is a character device",
     [](const std::filesystem::path& path) {
         // The null device's numbers; only root may make a device node.
         return geteuid() == 0 && mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     }},
    {"SymlinkToDirectory", "is a directory",
     [](const std::filesystem::path& path) {
         std::filesystem::create_directory(path.parent_path() / "real-folder");
         WriteBytes(path.parent_path() / "real-folder" / "save.txt", "keep me");
         std::filesystem::create_directory_symlink("real-folder", path);
         return true;
     }},
};

// Every entry under `folder` with its type, inode and (for a link) target, sorted: equal
// listings mean nothing there was renamed, replaced or added.
inline std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) == 0) {
            line += " mode " + std::to_string(info.st_mode) + " dev " + std::to_string(info.st_rdev) + " ino " +
                    std::to_string(info.st_ino) + " size " + std::to_string(info.st_size);
        }
        if (entry.is_symlink()) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        }
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace bd::test
