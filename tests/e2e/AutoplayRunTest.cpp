#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/OpenPreferenceStore.h"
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

// The day's events as the analytics file holds them, one short name each: "Start Day_1",
// "Style_Started", "Style_Ended", "CashRegister_Enter", "PaymentMode", "CharacterCompleted",
// "Complete Day_1"; other events are left out.
std::vector<std::string> DayEvents(const std::string& ndjson)
{
    std::vector<std::string> events;
    std::istringstream lines(ndjson);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"re("status":"(Start|Complete)","level1":"GamePlay","level2":"(Day_[0-9]+)")re"))) {
            events.push_back(m[1].str() + " " + m[2].str());
        } else if (std::regex_search(line, m, std::regex(R"re("level2":"(Style_Started|Style_Ended)_)re"))) {
            events.push_back(m[1].str());
        } else if (std::regex_search(line, m, std::regex(R"re("id":"Gameplay:(CashRegister_Enter|PaymentMode|CashRegister_CharacterCompleted))re"))) {
            events.push_back(m[1].str() == "CashRegister_CharacterCompleted" ? "CharacterCompleted" : m[1].str());
        }
    }
    return events;
}

// Checks one day's events: it starts and completes once, and each of its `customers`
// is groomed (style start, then end) and pays (a payment mode, then completed) in turn.
void ExpectDayInOrder(const std::vector<std::string>& events, int day, int customers)
{
    const std::string name = "Day_" + std::to_string(day);
    const auto start = std::find(events.begin(), events.end(), "Start " + name);
    const auto end = std::find(events.begin(), events.end(), "Complete " + name);
    ASSERT_NE(start, events.end()) << name;
    ASSERT_NE(end, events.end()) << name;
    ASSERT_LT(start, end) << name;
    const std::vector<std::string> day_(start + 1, end);
    const auto count = [&](const char* what) { return std::count(day_.begin(), day_.end(), what); };
    EXPECT_EQ(count("Style_Started"), customers) << name;
    EXPECT_EQ(count("Style_Ended"), customers) << name;
    EXPECT_EQ(count("PaymentMode"), customers) << name;
    EXPECT_EQ(count("CharacterCompleted"), customers) << name;
    EXPECT_GE(count("CashRegister_Enter"), 1) << name;
    // Each customer: groomed before paying, paying once the register was entered.
    int groomed = 0;
    int paid = 0;
    bool atRegister = false;
    for (const std::string& e : day_) {
        if (e == "Style_Ended") {
            ++groomed;
        } else if (e == "CashRegister_Enter") {
            atRegister = true;
        } else if (e == "CharacterCompleted") {
            ++paid;
            EXPECT_TRUE(atRegister) << name;
            EXPECT_LE(paid, groomed) << name << ": a customer paid before being groomed";
        }
    }
}

TEST_F(AutoplayRun, AFreshStorePlaysTheTutorialAndTwoDaysAndTheStoreAndEventsAgree)
{
    const GameRun run = Play({"--days", "3"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(run.out, summary,
                                  std::regex(R"(autoplay: 3 days, 7 customers served, ([0-9.]+) \$ earned, [0-9.]+ s game time)")))
        << run.out;
    {
        auto store = OpenPreferenceStore(data / "prefs.db");
        EXPECT_EQ(store->GetInt("Day"), 3);
        EXPECT_EQ(store->GetInt("Tutorial"), 1);
        // The cash is what the three day-end screens said was earned.
        EXPECT_NEAR(store->GetFloat("Cash"), std::stof(summary[1].str()), 0.005f);
    }
    const std::vector<std::string> events = DayEvents(ReadBytes(data / "analytics.ndjson"));
    ExpectDayInOrder(events, 0, 1); // the tutorial: one customer
    ExpectDayInOrder(events, 1, 2); // then twice the day's number
    ExpectDayInOrder(events, 2, 4);

    // The same store, one more day: day 3 with its six customers.
    const GameRun more = Play({"--days", "1", "--seed", "7"});
    ASSERT_EQ(more.status, 0) << more.out << more.err;
    EXPECT_NE(more.out.find("autoplay: 1 day, 6 customers served,"), std::string::npos) << more.out;
    auto store = OpenPreferenceStore(data / "prefs.db");
    EXPECT_EQ(store->GetInt("Day"), 4);
    ExpectDayInOrder(DayEvents(ReadBytes(data / "analytics.ndjson")), 3, 6);
}

TEST_F(AutoplayRun, WithoutNetworkOrAdsTheTutorialDayStillEnds)
{
    // No ad ever fills: the start's app-open ad, the in-day interstitial and the skip are
    // all missing, and nothing waits for them.
    const GameRun run = Play({"--days", "1", "--offline", "--ads-fill", "0"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("autoplay: 1 day, 1 customer served,"), std::string::npos) << run.out;
    auto store = OpenPreferenceStore(data / "prefs.db");
    EXPECT_EQ(store->GetInt("Tutorial"), 1);
    const std::string events = ReadBytes(data / "analytics.ndjson");
    EXPECT_EQ(events.find("RewardReceived"), std::string::npos) << "no ad could pay out: " << events;
    EXPECT_EQ(events.find("SkipCharacter"), std::string::npos) << "the customer was groomed, not skipped: " << events;
    ExpectDayInOrder(DayEvents(events), 0, 1);
}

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
    // Two days asked, one on screen: the bot takes NEXT DAY, rides the loading screen into
    // the shop and plays that day too (the preview leaves the stored progress as it found
    // it, so a fresh store's tutorial day comes again).
    const GameRun run = Play({"--scene", "shop-day-end", "--days", "2", "--fixed-dt", "0.05"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("autoplay: 2 days, 2 customers served,"), std::string::npos) << run.out;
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
