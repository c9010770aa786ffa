#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/AutoPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The bot on the real scenes from a fresh store, in this process so a test can watch
// where it goes: the outside world is faked as the front-end tests fake it.
class AutoplayInShop : public FrontendTest {
protected:
    // Steps until `done`, noting each step the bot takes, in order.
    void PlayUntil(AutoPlayer& bot, const std::function<bool()>& done, double limit)
    {
        RunUntil(
            [&] {
                const std::string step(bot.stepName());
                if (!step.empty() && (steps.empty() || steps.back() != step)) {
                    steps.push_back(step);
                }
                return done() || bot.stuck();
            },
            limit);
    }
    // Every step taken, one a line, for failure messages (gtest cuts long lists short).
    std::string Road() const
    {
        std::string road;
        for (const std::string& step : steps) {
            road += "\n  " + step;
        }
        return road;
    }
    bool Visited(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }
    // The bot took these steps in this order (others, such as waiting out an ad, may come between).
    bool TookInOrder(const std::vector<std::string>& road) const
    {
        auto next = steps.begin();
        for (const std::string& step : road) {
            next = std::find(next, steps.end(), step);
            if (next == steps.end()) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> steps;
};

TEST_F(AutoplayInShop, PlaysTheTutorialDayFromTheSplashScreenToTheDayEndScreen)
{
    AutoPlayer::Options options;
    options.days = 1;
    AutoPlayer bot(options);
    bot.Attach(*engine);
    Load(SceneTable::Splash.name);
    PlayUntil(bot, [&] { return bot.done(); }, 400.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
    const std::vector<std::string> road{"accept the ads consent",
                                        "leave the menu",
                                        "walk in through the door",
                                        "read the guide's words",
                                        "pick a seated customer",
                                        "follow the customer to the chair",
                                        "step up to the chair",
                                        "groom with the tool",
                                        "walk to the register",
                                        "enter the register",
                                        "tap the payment",
                                        "finish the day"};
    EXPECT_TRUE(TookInOrder(road)) << Road();
    EXPECT_TRUE(Visited("count out the change") || Visited("type the amount")) << Road();
    EXPECT_TRUE(Visited("finish the grooming") || Visited("skip the customer")) << Road();
    EXPECT_FALSE(Visited("close today's goal")) << "the tutorial day has no objective popup";
    EXPECT_EQ(prefs.GetInt("PolicyOff"), 100) << "the consent was accepted by a tap on its button";
    EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
    EXPECT_EQ(prefs.GetInt("Day"), 1) << "the tutorial day does not advance the day";
    EXPECT_EQ(bot.daysFinished(), 1);
    EXPECT_EQ(bot.customersServed(), 1);
    EXPECT_GT(prefs.GetFloat("Cash"), 0.0f);
    EXPECT_DOUBLE_EQ(bot.cashEarned(), static_cast<double>(prefs.GetFloat("Cash")))
        << "the day-end screen's takings are what the store holds";
    bot.Detach();
}

TEST_F(AutoplayInShop, ALaterDayClosesTheObjectivePopupBeforeWalking)
{
    prefs.SetInt("IsFirst", 1);
    prefs.SetInt("Tutorial", 1);
    prefs.SetInt("Day", 2);
    prefs.SetInt("PolicyOff", 100);
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::MainMenu.name);
    PlayUntil(bot, [&] { return Visited("pick a seated customer"); }, 60.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_TRUE(TookInOrder({"leave the menu", "close today's goal", "walk in through the door", "pick a seated customer"}))
        << Road();
    EXPECT_FALSE(Shown("ObjectivePopup"));
    EXPECT_TRUE(LogHas("progression Start GamePlay Day_2")) << ::testing::PrintToString(analytics.log());
    bot.Detach();
}

// Its choices follow the seed: two seeds tap at other moments, one seed always at the same.
TEST_F(AutoplayInShop, TheSeedVariesWhenItTaps)
{
    const auto menuLeftAt = [this](std::uint64_t seed) {
        Restart();
        prefs.SetInt("PolicyOff", 100);
        AutoPlayer::Options options;
        options.seed = seed;
        AutoPlayer bot(options);
        bot.Attach(*engine);
        Load(SceneTable::MainMenu.name);
        const double took = RunUntil([&] { return sceneName() != SceneTable::MainMenu.name; }, 10.0);
        bot.Detach();
        return took;
    };
    const double first = menuLeftAt(1);
    EXPECT_DOUBLE_EQ(menuLeftAt(1), first);
    bool differs = false;
    for (std::uint64_t seed = 2; seed < 6 && !differs; ++seed) {
        differs = menuLeftAt(seed) != first;
    }
    EXPECT_TRUE(differs);
}

} // namespace
} // namespace bd::test

