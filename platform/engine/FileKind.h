#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace bd {

// Says what stands at `path` when it is anything but a regular file, following symbolic
// links: "is a directory", "is a FIFO", "is a socket", "is a character device", "is a block
// device". Empty for a regular file and when nothing is there. Callers that open, replace
// or move a file they were pointed at ask it first, so a folder or a device is never read
// as data, renamed or written over.
std::string NotARegularFile(const std::filesystem::path& path);

// The same for the game's own files (the preference store and its companions, analytics,
// caches), which are never reached through a symbolic link: it does not follow one, and
// says what a link there is: "is a symbolic link (to "x")", "... (to "x", which does not
// exist)", or for a link to a folder, pipe or device that kind first, "is a directory (a
// symbolic link to "x")". Empty for a regular file and when nothing is there.
std::string NotAPlainFile(const std::filesystem::path& path);

// Whether opening a path may go through a symbolic link at its last step. The game's own
// files refuse one; a path the player names for a screenshot may be a link.
enum class Links {
    Follow,
    Refuse,
};

enum class WriteOpen {
    Append,        // keeps what is there; every write goes to the end; the file is readable too
    Replace,       // empties the file once it is known to be a regular one
};

// Opens `path` for writing, creating it if missing, and refuses anything but a regular file
// without ever blocking: the open itself is non-blocking (a FIFO without a reader would
// otherwise wait forever) and the kind is checked on the opened descriptor, so nothing can
// swap the file between a check and the open. Close on exec. Returns null with `error`
// naming the path and what stands there or why the open failed.
std::FILE* OpenRegularFileForWriting(const std::filesystem::path& path, WriteOpen mode, std::string& error,
                                     Links links = Links::Follow);

// Opens `path` for reading the same way: non-blocking open, the kind checked on the
// descriptor, close on exec. Null with `error` naming the path; `error` stays empty when
// nothing is there.
std::FILE* OpenRegularFileForReading(const std::filesystem::path& path, std::string& error, Links links);

} // namespace bd
