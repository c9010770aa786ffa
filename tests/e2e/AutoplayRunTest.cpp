#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "platform/content/ContentFile.h"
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
// "CashBonus" (the +100 $ offer paid out), "Complete Day_1"; other events are left out.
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
        } else if (line.find(R"("action":"RewardReceived","adType":"RewardedVideo","network":"GamePlay","placement":"Cash")") !=
                   std::string::npos) {
            events.push_back("CashBonus");
        }
    }
    return events;
}

// What the analytics file says was done to the cash: the prices customers paid (each
// payment of a day pays for the next style ended that day, as the queue keeps its
// order), the +100 $ rewards, the 2X rewards (the day's takings so far once more) and
// the purchases, with the customers the day-end screens counted (payments and +100 $
// rewards alike). Prices come from the shipped content tables.
struct Ledger {
    double earned = 0.0;  // prices and rewards: what the day-end screens showed, summed
    double spent = 0.0;
    int served = 0;
    int cashRewards = 0; // +100 $ rewards
    int doubled = 0;     // 2X rewards
    int bought = 0;      // purchases
};

std::map<std::string, double> PricesFrom(const char* file, const char* list)
{
    std::map<std::string, double> prices;
    const ContentFile content = ContentFile::LoadFrom(std::string(BD_SOURCE_DIR) + "/content/" + file, file);
    for (const ContentTable& entry : content.root().GetEntries(list)) {
        if (entry.GetFloat("price") > 0.0f) {
            prices[entry.GetString("name")] = entry.GetFloat("price");
        }
    }
    return prices;
}

// The tool variants for sale, by name, with their prices.
std::map<std::string, double> VariantPrices()
{
    std::map<std::string, double> variants;
    for (const char* list : {"razorSkins", "trimmerSkins", "maskColors", "paintColors"}) {
        variants.merge(PricesFrom("tool_variants.json", list));
    }
    return variants;
}

Ledger Account(const std::string& ndjson)
{
    const std::map<std::string, double> styles = PricesFrom("styles.json", "styles");
    const std::map<std::string, double> variants = VariantPrices();
    Ledger ledger;
    std::deque<double> groomed; // prices of the day's styles ended and not yet paid
    double today = 0.0;         // the day's takings, as the 2X doubles them
    std::istringstream lines(ndjson);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, std::regex(R"re("status":"Start","level1":"GamePlay","level2":"Day_)re"))) {
            groomed.clear();
            today = 0.0;
        } else if (std::regex_search(line, m, std::regex(R"re("level2":"Style_Ended_([^"]+)")re"))) {
            EXPECT_TRUE(styles.count(m[1].str())) << "a style the table does not list: " << line;
            groomed.push_back(styles.count(m[1].str()) ? styles.at(m[1].str()) : 0.0);
        } else if (line.find(R"("id":"Gameplay:CashRegister_CharacterCompleted")") != std::string::npos) {
            EXPECT_FALSE(groomed.empty()) << "a payment with nobody groomed before it";
            if (!groomed.empty()) {
                today += groomed.front();
                ledger.earned += groomed.front();
                groomed.pop_front();
            }
            ++ledger.served;
        } else if (std::regex_search(line, m, std::regex(R"re("action":"RewardReceived",[^}]*"network":"GamePlay","placement":"(Cash|2xCash)")re"))) {
            const double reward = m[1].str() == "Cash" ? 100.0 : today;
            ledger.earned += reward;
            if (m[1].str() == "Cash") {
                today += reward;
                ++ledger.served;
                ++ledger.cashRewards;
            } else {
                ++ledger.doubled;
            }
        } else if (std::regex_search(line, m, std::regex(R"re("id":"GamePlay:ItemUnlocked_([^"]+)")re"))) {
            EXPECT_TRUE(variants.count(m[1].str())) << "an item the table does not sell: " << line;
            ledger.spent += variants.count(m[1].str()) ? variants.at(m[1].str()) : 0.0;
            ++ledger.bought;
        }
    }
    return ledger;
}

// Checks one day's events: it starts and completes once; each customer is groomed
// (style start, then end) and pays (a payment mode, then completed) in turn; and the day
// ends at the payment that brought payments and +100 $ rewards to `served` (the day's
// quota; the tutorial's one customer).
void ExpectDayInOrder(const std::vector<std::string>& events, int day, int served)
{
    const std::string name = "Day_" + std::to_string(day);
    const auto start = std::find(events.begin(), events.end(), "Start " + name);
    const auto end = std::find(events.begin(), events.end(), "Complete " + name);
    ASSERT_NE(start, events.end()) << name;
    ASSERT_NE(end, events.end()) << name;
    ASSERT_LT(start, end) << name;
    const std::vector<std::string> day_(start + 1, end);
    const auto count = [&](const char* what) { return std::count(day_.begin(), day_.end(), what); };
    const auto paidAll = count("CharacterCompleted");
    EXPECT_EQ(paidAll + count("CashBonus"), served) << name;
    EXPECT_GE(paidAll, 1) << name << ": the day ends at a payment";
    EXPECT_EQ(count("PaymentMode"), paidAll) << name;
    // One groomed after the last one paid may still queue when the day ends.
    EXPECT_EQ(count("Style_Started"), count("Style_Ended")) << name;
    EXPECT_GE(count("Style_Ended"), paidAll) << name;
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

// The summary line's customers and cash.
struct Summary {
    int served = -1;
    double earned = -1.0;
};
Summary SummaryOf(const std::string& out, int days)
{
    std::smatch m;
    const std::regex line("autoplay: " + std::to_string(days) + (days == 1 ? " day" : " days") +
                          R"(, ([0-9]+) customers? served, ([0-9.]+) \$ earned, [0-9.]+ s game time)");
    if (!std::regex_search(out, m, line)) {
        ADD_FAILURE() << "no summary of " << days << " days in: " << out;
        return {};
    }
    return {std::stoi(m[1].str()), std::stod(m[2].str())};
}

// The store's cash is what it started with plus what the analytics events account for,
// and the summary's takings and customers are what the day-end screens showed.
void ExpectCashAccountedFor(const fs::path& data, const Summary& summary, const Ledger& ledger, double startingCash = 0.0)
{
    auto store = OpenPreferenceStore(data / "prefs.db");
    EXPECT_NEAR(store->GetFloat(PrefKeys::Cash), startingCash + ledger.earned - ledger.spent, 0.005)
        << "prices plus rewards minus purchases";
    EXPECT_NEAR(summary.earned, ledger.earned, 0.005);
    EXPECT_EQ(summary.served, ledger.served);
}

TEST_F(AutoplayRun, AFreshStorePlaysTheTutorialAndTwoDaysAndTheStoreAndEventsAgree)
{
    // This seed buys a variant, takes the +100 $ offer and the 2X, and skips a customer.
    const GameRun run = Play({"--days", "3", "--seed", "21"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    {
        auto store = OpenPreferenceStore(data / "prefs.db");
        EXPECT_EQ(store->GetInt(PrefKeys::Day), 3);
        EXPECT_EQ(store->GetInt(PrefKeys::Tutorial), 1);
    }
    const Ledger ledger = Account(ReadBytes(data / "analytics.ndjson"));
    EXPECT_GE(ledger.bought, 1);
    EXPECT_GE(ledger.doubled, 1);
    EXPECT_GE(ledger.cashRewards, 1);
    ExpectCashAccountedFor(data, SummaryOf(run.out, 3), ledger);
    const std::vector<std::string> events = DayEvents(ReadBytes(data / "analytics.ndjson"));
    ExpectDayInOrder(events, 0, 1); // the tutorial: one customer
    ExpectDayInOrder(events, 1, 2); // then twice the day's number
    ExpectDayInOrder(events, 2, 4);

    // The same store, one more day: day 3 with its six customers.
    const GameRun more = Play({"--days", "1", "--seed", "7"});
    ASSERT_EQ(more.status, 0) << more.out << more.err;
    const Summary day3 = SummaryOf(more.out, 1);
    EXPECT_EQ(day3.served, 6);
    EXPECT_EQ(OpenPreferenceStore(data / "prefs.db")->GetInt(PrefKeys::Day), 4);
    const Ledger all = Account(ReadBytes(data / "analytics.ndjson"));
    ExpectCashAccountedFor(data, {ledger.served + day3.served, ledger.earned + day3.earned}, all);
    ExpectDayInOrder(DayEvents(ReadBytes(data / "analytics.ndjson")), 3, 6);
}

TEST_F(AutoplayRun, WithoutNetworkOrAdsTheTutorialAndADayStillEnd)
{
    // No ad ever fills: the start's app-open ad, the interstitials, the skip and both cash
    // offers find none, and nothing waits for them. This seed takes the +100 $ offer and
    // the 2X; each shows its no-internet popup, which the bot closes.
    // Offline, a customer who wants a colour for sale beyond the cash can never be
    // finished (only a video skips them), so the otherwise fresh store starts with the
    // price of every variant: whatever the bot buys, a wanted colour stays affordable.
    double startingCash = 0.0;
    for (const auto& [name, price] : VariantPrices()) {
        startingCash += price;
    }
    fs::create_directories(data);
    OpenPreferenceStore(data / "prefs.db")->SetFloat(PrefKeys::Cash, static_cast<float>(startingCash));
    const GameRun run = Play({"--days", "2", "--offline", "--ads-fill", "0", "--seed", "17"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    {
        auto store = OpenPreferenceStore(data / "prefs.db");
        EXPECT_EQ(store->GetInt(PrefKeys::Tutorial), 1);
        EXPECT_EQ(store->GetInt(PrefKeys::Day), 2);
    }
    const std::string events = ReadBytes(data / "analytics.ndjson");
    EXPECT_EQ(events.find("RewardReceived"), std::string::npos) << "no ad could pay out: " << events;
    EXPECT_EQ(events.find(R"("action":"Show","adType":"RewardedVideo")"), std::string::npos)
        << "offline, no rewarded video is asked for: " << events;
    for (const char* offer : {"Cash", "2xCash"}) {
        EXPECT_NE(events.find(std::string(R"("action":"FailedShow","adType":"RewardedVideo","network":"GamePlay","placement":")") +
                              offer + "\""),
                  std::string::npos)
            << offer << ": " << events;
    }
    EXPECT_NE(events.find("GamePlay:WatchAd_Cash_Open"), std::string::npos) << events;
    const std::vector<std::string> days = DayEvents(events);
    ExpectDayInOrder(days, 0, 1);
    ExpectDayInOrder(days, 1, 2);
    ExpectCashAccountedFor(data, SummaryOf(run.out, 2), Account(events), startingCash);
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
