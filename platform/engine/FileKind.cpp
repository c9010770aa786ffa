#include "platform/engine/FileKind.h"

#include <system_error>

namespace bd {

std::string NotARegularFile(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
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

} // namespace bd
