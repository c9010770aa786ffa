#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bd {

// Finds the designers' tables: the folder named by BD_CONTENT_DIR when it is set, else
// the source tree's content/ folder when it exists (developer builds), else content/
// next to the executable (an installed build). ContentFile::Load asks it for paths and
// for the name used in error messages.
class ContentPaths {
public:
    static constexpr const char* kOverrideVariable = "BD_CONTENT_DIR";

    static std::filesystem::path Directory();
    static std::filesystem::path Resolve(std::string_view fileName);
    // "content/<file>" for the standard folders; the full path under an override (control
    // bytes escaped), so the message says which copy was read.
    static std::string DisplayName(std::string_view fileName);
};

} // namespace bd
