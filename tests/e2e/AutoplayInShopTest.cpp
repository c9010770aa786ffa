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
    // The bot has walked up to the first chair, where the tutorial's customer sits.
    bool StandsAtTheChair(const AutoPlayer& bot) const
    {
        if (bot.stepName() != "step up to the chair") {
            return false;
        }
        const Vector3 at = FindObjectOfType<FirstPersonController>()->transform().position();
        return Vector3::Distance({at.x, 0.0f, at.z}, Find("SeatPlace0")->transform().position()) < 0.35f;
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

TEST_F(AutoplayInShop, FromTheSplashScreenItWalksInPicksTheTutorialCustomerAndFollowsThemToTheChair)
{
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Splash.name);
    PlayUntil(bot, [&] { return StandsAtTheChair(bot); }, 120.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    const std::vector<std::string> road{"accept the ads consent",   "leave the menu",
                                        "walk in through the door", "read the guide's words",
                                        "pick a seated customer",   "read the guide's words",
                                        "follow the customer to the chair", "step up to the chair"};
    EXPECT_TRUE(TookInOrder(road)) << Road();
    EXPECT_FALSE(Visited("close today's goal")) << "the tutorial day has no objective popup";
    EXPECT_EQ(sceneName(), SceneTable::Shop.name);
    EXPECT_EQ(prefs.GetInt("PolicyOff"), 100) << "the consent was accepted by a tap on its button";
    EXPECT_TRUE(LogHas("design MainMenu:To_Gameplay"));

    // The tutorial's one customer sits in the first chair and the player stands at it.
    const GameObject* chairModel = Find("CharacterOnSeat0");
    ASSERT_NE(chairModel, nullptr);
    EXPECT_TRUE(chairModel->activeInHierarchy());
    const Vector3 at = FindObjectOfType<FirstPersonController>()->transform().position();
    EXPECT_LT(Vector3::Distance({at.x, 0.0f, at.z}, Find("SeatPlace0")->transform().position()), 0.5f);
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

#include "game/WorkingAreaController.h"

namespace bd::test {
namespace {

// Until the shop starts the working view at a chair and shows its tools, the test does
// what they would: it opens the view when the bot stands at the taken chair, closes the
// reference and finishes the grooming as the Complete button would. From there the bot
// pays the customer in at the register and the tutorial day ends.
TEST_F(AutoplayInShop, AfterTheChairItTakesThePaymentAtTheRegisterAndTheTutorialDayEnds)
{
    AutoPlayer::Options options;
    options.days = 1;
    AutoPlayer bot(options);
    bot.Attach(*engine);
    Load(SceneTable::Splash.name);
    PlayUntil(bot, [&] { return StandsAtTheChair(bot); }, 120.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    WorkingAreaController& area = *WorkingAreaController::instance;
    // The guide speaks up at each of these; the bot reads until the panel closes.
    const auto readsThenGoesOn = [&] {
        PlayUntil(bot, [&] { return Shown("DialogueHolder"); }, 20.0);
        PlayUntil(bot, [&] { return !Shown("DialogueHolder"); }, 30.0);
    };
    area.StartingWorkingOnCharacter(0);
    readsThenGoesOn();
    area.CloseReferenceScene();
    readsThenGoesOn();
    area.CharacterDone(true);
    PlayUntil(bot, [&] { return bot.done(); }, 240.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
    EXPECT_TRUE(TookInOrder({"walk to the register", "enter the register", "tap the payment", "finish the day"}))
        << Road();
    EXPECT_TRUE(Visited("count out the change") || Visited("type the amount")) << Road();
    EXPECT_EQ(bot.daysFinished(), 1);
    EXPECT_EQ(bot.customersServed(), 1);
    EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
    EXPECT_GT(prefs.GetFloat("Cash"), 0.0f);
    EXPECT_DOUBLE_EQ(bot.cashEarned(), static_cast<double>(prefs.GetFloat("Cash")));
    bot.Detach();
}

} // namespace
} // namespace bd::test
