#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bot/AutoPlayer.h"
#include "game/AICharacterControl.h"
#include "game/CashRegisterHandler.h"
#include "game/GameplayController.h"
#include "platform/ads/Ads.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "tests/support/BotRoad.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// States the explorer found from which the day never ended, each played on the real shop:
// the bot brings the game there, the test takes the player's way out, and the bot must
// then finish the day.
class NoDeadEnds : public FrontendTest, protected BotRoad {
protected:
    void PlayUntil(AutoPlayer& bot, const std::function<bool()>& done, double limit)
    {
        RunUntil(
            [&] {
                NoteStep(bot.stepName());
                return done() || bot.stuck();
            },
            limit);
    }

    // A player's store on `day`, the tutorial behind them.
    void StoreOnDay(int day, float cash = 0.0f)
    {
        prefs.SetInt("IsFirst", 1);
        prefs.SetInt("Tutorial", 1);
        prefs.SetInt("Day", day);
        prefs.SetInt("PolicyOff", 100);
        prefs.SetFloat("Cash", cash);
    }

    // The customers still in the shop who are walking out.
    int GoingOut() const
    {
        int out = 0;
        for (const auto& object : engine->activeScene().objects()) {
            if (const auto* customer = object->GetComponent<AICharacterControl>();
                customer != nullptr && !customer->leftForGood() && customer->goingOut()) {
                ++out;
            }
        }
        return out;
    }
};

// A customer whose look cannot be finished (a colour beyond the cash) and whose skip
// video cannot be shown held the close-up for good. The skip popup then offers LET GO:
// the customer walks out unpaid and is not counted, and the day goes on.
TEST_F(NoDeadEnds, WhenTheSkipsVideoCannotShowTheCustomerCanBeLetGoUnpaid)
{
    struct Case {
        const char* name;
        bool offline;
        const char* message; // the message's OK button
    };
    for (const Case& c : {Case{"offline", true, "NoInternetCloseBtn"}, Case{"no fill", false, "AdNotAvailbleCloseBtn"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        StoreOnDay(1);
        steps.clear();
        Device::SetSimulatedOffline(c.offline);
        Ads::simulatedNetwork().setDefaultFillRate(c.offline ? 1.0f : 0.0f);
        AutoPlayer::Options options;
        options.days = 1;
        options.chances.skip = 0.0;
        options.chances.buy = 0.0;
        AutoPlayer bot(options);
        bot.Attach(*engine);
        Load(SceneTable::Shop.name);
        PlayUntil(bot, [&] { return bot.stepName() == "groom with the tool"; }, 200.0);
        ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
        bot.Detach();
        ASSERT_NE(GameplayController::instance, nullptr);
        EXPECT_FALSE(Shown("LetGoBtn")) << "no video has failed yet";

        Press("SkipBtn");
        Step();
        Press("SkipYesBtn");
        RunUntil([&] { return Shown(c.message); }, 10.0);
        Press(c.message);
        Step();
        EXPECT_FALSE(Shown("SkipCustomerPopup")) << "the message's OK closes the skip popup too";
        Press("SkipBtn");
        Step();
        ASSERT_TRUE(Shown("LetGoBtn")) << "asked again, the skip popup offers to let the customer go";
        const int queued = CashRegisterHandler::instance != nullptr
                               ? static_cast<int>(CashRegisterHandler::instance->CharactersInRegister.size())
                               : 0;
        Press("LetGoBtn");
        Step(2);
        EXPECT_FALSE(Shown("SkipCustomerPopup"));
        EXPECT_FALSE(Shown("CompleteBtn"));
        EXPECT_FALSE(Shown("SkipBtn")) << "the close-up is closed";
        EXPECT_EQ(GoingOut(), 1) << "the customer walks out";
        EXPECT_EQ(static_cast<int>(CashRegisterHandler::instance->CharactersInRegister.size()), queued)
            << "without queueing to pay";
        EXPECT_EQ(GameplayController::instance->customerCount, 0) << "and is not counted";

        // The day goes on: the bot serves the day's two customers after the one let go.
        AutoPlayer after(options);
        after.Attach(*engine);
        PlayUntil(after, [&] { return after.done(); }, 600.0);
        EXPECT_FALSE(after.stuck()) << after.stuckReport() << Road();
        EXPECT_EQ(after.daysFinished(), 1) << Road();
        after.Detach();
    }
}

} // namespace
} // namespace bd::test
