#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/PrefKeys.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "tests/support/GameProcess.h"

namespace bd::test {
namespace {

namespace fs = std::filesystem;

// The shop day as a player's run records it: the built game, headless, into a data folder.
class ShopDayRun : public ::testing::Test {
protected:
    std::string Analytics() const { return ReadBytes(data / "analytics.ndjson"); }
    fs::path Script(const std::string& name, const std::string& lines) const
    {
        const fs::path file = home / name;
        std::ofstream(file) << lines;
        return file;
    }

    TempFolder home;
    fs::path data = home / "data-dir";
};

TEST_F(ShopDayRun, RidingFromTheMenuIntoTheShopStartsTheTutorialDay)
{
    const GameRun run = RunGame({"--headless", "--data-dir", data.string(), "--seconds", "30", "--script",
                                 std::string(BD_SOURCE_DIR) + "/scripts/menu-to-shop.txt"},
                                home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("in scene 'Shop'"), std::string::npos) << run.out;
    const std::string events = Analytics();
    EXPECT_NE(events.find("screenName:GamePlay_Started"), std::string::npos) << events;
    EXPECT_NE(events.find("Day_0"), std::string::npos) << events;
    EXPECT_EQ(events.find("Day_1"), std::string::npos) << "the tutorial day is day 0";
}

TEST_F(ShopDayRun, ALaterDayStartsOnItsObjectivePopup)
{
    {
        auto store = OpenPreferenceStore(data / "prefs.db");
        store->SetInt(PrefKeys::ProgressSetUpDone, 1);
        store->SetInt(PrefKeys::Tutorial, 1);
        store->SetInt(PrefKeys::Day, 3);
    }
    // From the start, as analytics starts on the first loading screen. The script stops
    // the run with status 2 if the objective's button is not there when its line comes.
    const fs::path script = Script("day3.txt", "at 14.0 press PolicyButton\n"
                                               "at 15.0 press PlayBtn\n"
                                               "at 27.0 press ObjectiveCloseBtn\n");
    const GameRun run =
        RunGame({"--headless", "--data-dir", data.string(), "--seconds", "28", "--script", script.string()}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string events = Analytics();
    EXPECT_NE(events.find("Day_3"), std::string::npos) << events;
    EXPECT_EQ(events.find("Day_0"), std::string::npos) << events;
}

} // namespace
} // namespace bd::test
