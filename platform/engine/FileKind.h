#pragma once
#include <filesystem>
#include <string>

namespace bd {

// Says what stands at `path` when it is anything but a regular file, following symbolic
// links: "is a directory", "is a FIFO", "is a socket", "is a character device", "is a block
// device". Empty for a regular file and when nothing is there. Callers that open, replace
// or move a file they were pointed at ask it first, so a folder or a device is never read
// as data, renamed or written over.
std::string NotARegularFile(const std::filesystem::path& path);

} // namespace bd
