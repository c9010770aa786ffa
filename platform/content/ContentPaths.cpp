/*
 * Decides which folder the content tables are read from and builds paths and message names from
 * that choice. The environment is read again on each call instead of being cached, so a change to
 * the variable takes effect at the next call.
 */
#include "platform/content/ContentPaths.h"

#include <cstdlib>
#include <system_error>

#include "platform/engine/LogText.h"

namespace bd {
namespace {

const char* OverrideDirectory()
{
    const char* value = std::getenv(ContentPaths::kOverrideVariable);
    // A variable set to an empty text counts as unset, so the standard folders are tried.
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::filesystem::path ExecutableDirectory()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the working directory stands in for the executable's folder.
    return error ? std::filesystem::current_path(error) : exe.parent_path();
}

} // namespace

std::filesystem::path ContentPaths::Directory()
{
    if (const char* folder = OverrideDirectory()) {
        return folder;
    }
#ifdef BD_SOURCE_DIR
    const std::filesystem::path source = std::filesystem::path(BD_SOURCE_DIR) / "content";
    std::error_code error;
    if (std::filesystem::is_directory(source, error)) {
        return source;
    }
#endif
    return ExecutableDirectory() / "content";
}

std::filesystem::path ContentPaths::Resolve(std::string_view fileName)
{
    return Directory() / std::filesystem::path(fileName);
}

std::string ContentPaths::DisplayName(std::string_view fileName)
{
    if (OverrideDirectory() != nullptr) {
        return Printable(Resolve(fileName).string()); // it starts every message: one line, always
    }
    return "content/" + std::string(fileName);
}

} // namespace bd
