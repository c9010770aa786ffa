/*
 * The day's numbers are followed from day.json into the loaded tuning, the content check and the
 * running shop. Edits are made as text replacements on the shipped table, then written to a
 * temporary content folder whose other entries link to the shipped ones. An environment override
 * points the game at that folder and must be in place before the content is checked or the scene
 * is loaded. Faulty edits must give an error naming file and field, while valid ones must show up
 * in the shop's controllers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "base/SceneTable.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/content/ContentPaths.h"
#include "scenes/day/DayTuningTable.h"
#include "scenes/GameScenes.h"
#include "tests/support/FrontendFixture.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd::test {
namespace {

using ::testing::HasSubstr;

// Reads from the source directory and not through the content paths, so edits start from the
// shipped text even while an override is in force.
std::string ShippedDayTable()
{
    std::ifstream shipped(std::string(BD_SOURCE_DIR) + "/content/day.json");
    return {std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
}

// A content folder holding the shipped tables and models, with day.json edited.
void WriteContentWithDayTable(const TempContentFolder& folder, const std::string& dayTable)
{
    // Directories such as models are linked as a whole. day.json is skipped so that its name is
    // free for the edited text and is not a link to the shipped file.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BD_SOURCE_DIR) / "content")) {
        if (entry.path().filename() != "day.json") {
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder.path()) / entry.path().filename());
        }
    }
    folder.Write("day.json", dayTable);
}

// Replaces the first match of `from` in its own copy of the text and returns that copy, so edits
// can be chained.
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT lets the function carry on after a miss, so this guard is needed: replace at npos
    // would throw std::out_of_range.
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(DayTuningTable, TheShippedTableHoldsTheDaysNumbers)
{
    const DayTuning shipped = LoadDayTuning();
    EXPECT_EQ(shipped.customersPerDay, 2);
    EXPECT_EQ(shipped.firstCustomerSeconds, 5.0f);
    EXPECT_EQ(shipped.nextCustomerMinSeconds, 15.0f);
    EXPECT_EQ(shipped.nextCustomerMaxSeconds, 25.0f);
    EXPECT_EQ(shipped.grooming.completeAt, 90.0f);
    EXPECT_EQ(shipped.grooming.lostPieceShare, 0.5f);
    EXPECT_EQ(shipped.priceCap, 100.0f);
    // These are the struct's own defaults, so changing one of the three numbers below in day.json
    // means changing the default too.
    const DayTuning built{};
    EXPECT_EQ(built.customersPerDay, shipped.customersPerDay) << "a world built without the table plays the same day";
    EXPECT_EQ(built.grooming.completeAt, shipped.grooming.completeAt);
    EXPECT_EQ(built.priceCap, shipped.priceCap);
}

// `find` has to match the shipped text exactly, spacing included. `expected` need only be a part
// of the message.
struct DayEdit {
    const char* name;
    const char* find;
    const char* replace;
    const char* expected; // in the start's error
};

// Each row breaks one rule. Raising min to 30 puts it over the max of 25, and a cap of 20 still
// lets the first style's price of 18 through, so styles[1] is the one named.
const DayEdit kEdits[] = {
    {"UnknownKey", "\"customersPerDay\"", "\"customersPerDya\"",
     "day.json: field \"customersPerDya\" is not a known field here"},
    {"UnknownKeyBelow", "\"max\"", "\"maximum\"", "day.json: field \"nextCustomerSeconds.maximum\" is not a known field"},
    {"WaitsTheWrongWayRound", "\"min\": 15", "\"min\": 30", "day.json: field \"nextCustomerSeconds.max\" must not be below min"},
    {"ALineAboveAHundred", "\"completeAtPercent\": 90", "\"completeAtPercent\": 150", "day.json: field \"completeAtPercent\" must be"},
    {"AShareAboveOne", "\"lostPiecesShare\": 0.5", "\"lostPiecesShare\": 2", "day.json: field \"lostPiecesShare\" must be"},
    {"NoQuota", "\"customersPerDay\": 2", "\"customersPerDay\": 0", "day.json: field \"customersPerDay\" must be"},
    {"QuotaAsText", "\"customersPerDay\": 2", "\"customersPerDay\": \"two\"", "day.json: field \"customersPerDay\""},
    {"MissingField", "\"firstCustomerSeconds\": 5,", "", "day.json: field \"firstCustomerSeconds\" is missing"},
    // The cap is the styles' too: a price at or above it stops the start in the style table.
    {"ACapUnderAPrice", "\"priceCap\": 100", "\"priceCap\": 20", "styles.json: field \"styles[1].price\" must lie between 0 and"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in DayEdit's namespace. A
// failing case is then printed by its name.
void PrintTo(const DayEdit& edit, std::ostream* out) { *out << edit.name; }

class DayTableCheck : public ::testing::TestWithParam<DayEdit> {};

TEST_P(DayTableCheck, StopsTheStartNamingFileAndField)
{
    TempContentFolder folder;
    WriteContentWithDayTable(folder, Edited(ShippedDayTable(), GetParam().find, GetParam().replace));
    std::string problem;
    {
        // The override covers only the content check; `problem` is declared outside the block so
        // the message outlives it.
        ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
        problem = CheckGameContent();
    }
    EXPECT_THAT(problem, HasSubstr(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Edits, DayTableCheck, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// The real shop plays the table's numbers.
using DayTuningInShop = FrontendTest;

TEST_F(DayTuningInShop, TheShopPlaysAnEditedTable)
{
    TempContentFolder folder;
    // Each call edits the result of the one before, so all three changes end up in one table.
    std::string table = Edited(ShippedDayTable(), "\"customersPerDay\": 2", "\"customersPerDay\": 3");
    table = Edited(table, "\"completeAtPercent\": 90", "\"completeAtPercent\": 75");
    WriteContentWithDayTable(folder, Edited(table, "\"priceCap\": 100", "\"priceCap\": 60"));
    ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
    prefs.SetInt("Tutorial", 1);
    prefs.SetInt("Day", 4);
    Load(SceneTable::Shop.name);
    Step();
    ASSERT_NE(GameplayController::instance, nullptr);
    // The quota is multiplied by the day: 3 * 4 = 12. The shipped quota of 2 would give 8, so 12
    // can't come from the unedited table.
    EXPECT_EQ(GameplayController::instance->customerToServe, 12) << "three customers a day on day 4";
    EXPECT_EQ(Find("ObjectiveText")->GetComponent<Text>()->text, "12");
    ASSERT_NE(WorkingAreaController::instance, nullptr);
    // 75 here and 60 below differ from the defaults of 90 and 100, so neither check can pass on
    // built-in values.
    EXPECT_EQ(WorkingAreaController::instance->grooming.rules.completeAt, 75.0f);
    EXPECT_EQ(CashRegisterHandler::instance->mostHandedOver, 60.0f);
}

} // namespace
} // namespace bd::test
