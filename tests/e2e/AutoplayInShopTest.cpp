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

TEST_F(AutoplayInShop, FromTheSplashScreenItWalksInPicksTheTutorialCustomerAndFollowsThemToTheChair)
{
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Splash.name);
    // At the chair the tutorial's dialogue speaks first; the grooming waits for it.
    PlayUntil(bot, [&] { return TookInOrder({"step up to the chair", "read the guide's words"}); }, 120.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    const std::vector<std::string> road{"accept the ads consent",   "leave the menu",
                                        "walk in through the door", "read the guide's words",
                                        "pick a seated customer",   "follow the customer to the chair",
                                        "step up to the chair",     "read the guide's words"};
    EXPECT_TRUE(TookInOrder(road)) << ::testing::PrintToString(steps);
    EXPECT_FALSE(Visited("close today's goal")) << "the tutorial day has no objective popup";
    EXPECT_EQ(sceneName(), SceneTable::Shop.name);
    EXPECT_EQ(prefs.GetInt("PolicyOff"), 100) << "the consent was accepted by a tap on its button";
    EXPECT_TRUE(LogHas("design MainMenu:To_Gameplay"));

    // The tutorial's one customer sits in the first chair and the player stands at it.
    const GameObject* chairModel = Find("CharacterOnSeat0");
    ASSERT_NE(chairModel, nullptr);
    EXPECT_TRUE(chairModel->activeInHierarchy());
    // The player stepped into the seat place, which starts the close-up view and hides it there.
    const Vector3 at = Find("Player")->transform().position();
    EXPECT_LT(Vector3::Distance({at.x, 0.0f, at.z}, Find("SeatPlace0")->transform().position()), 0.8f);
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
        << ::testing::PrintToString(steps);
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
