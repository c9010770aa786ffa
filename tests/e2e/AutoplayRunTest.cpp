#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/GameProcess.h"

namespace bd::test {
namespace {

namespace fs = std::filesystem;

// `barbershop --headless --autoplay` as a player starts it, into a fresh data folder.
class AutoplayRun : public ::testing::Test {
protected:
    GameRun Play(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--headless", "--autoplay", "--data-dir", data.string()});
        return RunGame(args, home.path(), std::chrono::seconds(120));
    }

    TempFolder home;
    fs::path data = home / "data-dir";
};

TEST_F(AutoplayRun, TheDayEndScreenCountsADayAndItsNumbersGoIntoTheSummary)
{
    // The preview scene plays its day out at once; a fresh store's first day is the
    // tutorial, with one customer paying 12.5.
    const GameRun run = Play({"--scene", "shop-day-end", "--days", "1"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex(R"(autoplay: 1 day, 1 customer served, 12\.50 \$ earned, [0-9.]+ s game time, [0-9.]+ s wall time)")))
        << run.out;
}

TEST_F(AutoplayRun, TheNextDayButtonLeadsIntoTheNextDay)
{
    // Two days asked, one on screen: the bot takes NEXT DAY and rides the loading screen
    // into the shop's next day (the preview leaves the stored progress as it found it).
    const GameRun run = Play({"--scene", "shop-day-end", "--days", "2", "--fixed-dt", "0.05"});
    EXPECT_NE(run.out.find("autoplay: 1 day,"), std::string::npos) << run.out;
    const std::string events = ReadBytes(data / "analytics.ndjson");
    const std::size_t pressed = events.find("GamePlay:DayEnd_NextDayPressed");
    ASSERT_NE(pressed, std::string::npos) << events;
    EXPECT_NE(events.find("screenName:GamePlay_Started", pressed), std::string::npos) << events;
}

TEST_F(AutoplayRun, WithNothingToDoItStopsWithStatusOneSayingWhereItIsStuck)
{
    // The room tour has no buttons and no player: the bot waits for a screen it knows.
    const GameRun run = Play({"--scene", "shop-room", "--days", "1", "--fixed-dt", "0.1"});
    ASSERT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("autoplay stuck in scene 'shop-room' at step 'wait for the next screen', looking for "
                           "the main menu or the shop; nothing moved on for 120 s of game time"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("autoplay: 0 days,"), std::string::npos) << run.out;
}

TEST_F(AutoplayRun, ARunThatEndsBeforeItsDaysSaysSoWithStatusOne)
{
    const GameRun run = Play({"--days", "1", "--seconds", "20"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("autoplay finished 0 of 1 days before the run ended"), std::string::npos) << run.err;
}

TEST_F(AutoplayRun, OptionsThatDoNotGoWithItAreRefused)
{
    const fs::path script = home / "empty.txt";
    std::ofstream(script) << "# nothing\n";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : {Case{{"--headless", "--days", "2"}, "--autoplay"},
                          Case{{"--headless", "--autoplay", "--days", "0"}, "is not a whole number"},
                          Case{{"--headless", "--autoplay", "--script", script.string()}, "--script"}}) {
        const GameRun run = RunGame(c.args, home.path());
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace bd::test
