/*
 * Checks that the shipped people table loads with enough variety and that a damaged one is refused
 * with an error naming file and field. The damaged tables are made by editing the shipped text,
 * writing it to a temporary folder and pointing the content override variable there. Single bad
 * values go through CheckGameContent, which returns its complaint as text; an emptied list goes
 * through LoadPeople, which throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/ContentPaths.h"
#include "scenes/GameScenes.h"
#include "scenes/customers/PeopleTable.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd::test {
namespace {

using ::testing::HasSubstr;

// Returns the raw text, so tests can edit it by plain replacement. A file that cannot be opened
// gives an empty string, which the searches in the tests then report as not found.
std::string ShippedPeopleTable()
{
    std::ifstream shipped(std::string(BD_SOURCE_DIR) + "/content/people.json");
    return {std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
}

TEST(PeopleTable, TheShippedTableMakesPeopleOfEveryKind)
{
    const PeopleTable people = LoadPeople();
    EXPECT_GE(people.skinTones.size(), 4u);
    EXPECT_GE(people.hairColours.size(), 4u);
    EXPECT_GE(people.hairStyles.size(), 3u);
    EXPECT_GE(people.faces.size(), 3u);
    EXPECT_GE(people.torsoStretches.size(), 3u);
    // A face's nose is larger or smaller, never both; heights stay where the torso looks right.
    for (const auto& face : people.faces) {
        EXPECT_TRUE(face[kNoseLarge] == 0.0f || face[kNoseSmall] == 0.0f);
    }
    for (float stretch : people.torsoStretches) {
        EXPECT_GT(stretch, 0.8f);
        EXPECT_LT(stretch, 1.2f);
    }
}

// One replacement in the shipped text. Only the first match of `find` is changed, so the index in
// `expected` must be that of the entry where this match falls; reordering people.json can break a
// case.
struct PeopleEdit {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* find;
    const char* replace;
    const char* expected; // in the start's error
};

// The last case stays valid JSON by closing skinTones at once and handing its entries to
// eyeColours; the unknown field must be named although skinTones is now empty too.
const PeopleEdit kEdits[] = {
    {"NotAColour", "\"#F2CDB4\"", "\"pink\"", "people.json: field \"skinTones[0].color\" must be a colour like #RRGGBB"},
    {"ShortColour", "\"hair\": \"#4A2E1E\"", "\"hair\": \"#4A2E1\"", "people.json: field \"hairColours[0].hair\" must be a colour"},
    {"NoseBeyondItsRange", "\"nose\": 90", "\"nose\": 190", "people.json: field \"faces[1].nose\" must be"},
    {"AGiant", "\"metres\": 1.88", "\"metres\": 2.6", "people.json: field \"heights[4].metres\" must be"},
    {"HairLongerThanItGrows", "\"top\": 1.45", "\"top\": 3", "people.json: field \"hairStyles[2].top\" must be"},
    {"UnknownField", "\"ears\": 0,", "\"eras\": 0,", "people.json: field \"faces[0].eras\" is not a known field"},
    {"AListOfItsOwn", "\"skinTones\": [", "\"skinTones\": [], \"eyeColours\": [", "people.json: field \"eyeColours\" is not a known field"},
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PeopleEdit& edit, std::ostream* out) { *out << edit.name; }

class PeopleTableCheck : public ::testing::TestWithParam<PeopleEdit> {};

TEST_P(PeopleTableCheck, StopsTheStartNamingFileAndField)
{
    std::string table = ShippedPeopleTable();
    const std::size_t at = table.find(GetParam().find);
    ASSERT_NE(at, std::string::npos) << GetParam().find;
    table.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    TempContentFolder folder;
    // The other content is linked in, so the edited table is the only difference from what ships.
    // people.json is left out because writing through a link could change the source tree's own
    // copy.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BD_SOURCE_DIR) / "content")) {
        if (entry.path().filename() != "people.json") {
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder.path()) / entry.path().filename());
        }
    }
    folder.Write("people.json", table);
    std::string problem;
    {
        ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
        problem = CheckGameContent();
    }
    EXPECT_THAT(problem, HasSubstr(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Edits, PeopleTableCheck, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeopleTable, AnEmptyListIsNamed)
{
    std::string table = ShippedPeopleTable();
    const std::size_t from = table.find("\"faces\": [");
    // Takes the first "]," after the list opens as its end, so no face may contain that sequence
    // and another field must follow.
    const std::size_t to = table.find("],", from);
    ASSERT_NE(from, std::string::npos);
    // The +1 takes in the closing bracket but leaves the comma: from 10 and to 50 replace 41
    // characters, 10 through 50.
    table.replace(from, to - from + 1, "\"faces\": []");
    TempContentFolder folder;
    folder.Write("people.json", table);
    ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
    try {
        (void)LoadPeople();
        // Reached only when LoadPeople returns normally; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "an empty list of faces was taken";
    } catch (const ContentError& error) {
        EXPECT_THAT(std::string(error.what()), HasSubstr("people.json: field \"faces\" must list at least one entry"));
    }
}

} // namespace
} // namespace bd::test
