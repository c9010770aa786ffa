#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/ContentPaths.h"
#include "platform/ui/UiFont.h"

namespace bd {
namespace {

// The fonts come with the game: both faces are TrueType files in the content folder
// and their licence travels with them.
TEST(UiFont, BothFacesShipAsTrueTypeWithTheirLicence)
{
    for (const std::string& path : {UiFont::RegularPath(), UiFont::BoldPath()}) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "missing font";
        std::array<unsigned char, 4> tag{};
        in.read(reinterpret_cast<char*>(tag.data()), tag.size());
        EXPECT_EQ(tag, (std::array<unsigned char, 4>{0x00, 0x01, 0x00, 0x00})) << "not a TrueType file";
        EXPECT_EQ(std::filesystem::path(path).parent_path(), ContentPaths::Resolve("fonts"));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(ContentPaths::Resolve("fonts/LICENSE")));
}

} // namespace
} // namespace bd
