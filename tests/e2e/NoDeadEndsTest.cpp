#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "bot/AutoPlayer.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/Style.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/RemoveBeard.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/engine/Transform.h"
#include "platform/ads/Ads.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "tests/support/BotRoad.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The two ways a skip's video cannot show, and the OK button of the message each brings.
struct NoVideo {
    const char* name;
    bool offline;
    const char* message;
};
constexpr NoVideo kNoVideo[] = {{"offline", true, UiNames::NoInternetCloseBtn},
                                {"no fill", false, UiNames::AdNotAvailableCloseBtn}};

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
        prefs.SetInt(PrefKeys::ProgressSetUpDone, 1);
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, day);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
        prefs.SetFloat(PrefKeys::Cash, cash);
    }

    FirstPersonController* Player() const
    {
        for (const auto& object : engine->activeScene().objects()) {
            if (auto* player = object->activeInHierarchy() ? object->GetComponent<FirstPersonController>() : nullptr) {
                return player;
            }
        }
        return nullptr;
    }

    // A bot for one day that neither skips nor buys of its own accord.
    static AutoPlayer::Options BotWithoutSkipsOrBuys()
    {
        AutoPlayer::Options options;
        options.days = 1;
        options.chances.skip = 0.0;
        options.chances.buy = 0.0;
        return options;
    }

    // With no video to be had (offline, or online with no fill), the bot plays the shop
    // from its start to the grooming at the first chair, then lets go of the controls.
    void PlayToTheGroomingWithNoVideo(bool offline, const AutoPlayer::Options& options, double budget)
    {
        steps.clear();
        Device::SetSimulatedOffline(offline);
        Ads::simulatedNetwork().setDefaultFillRate(offline ? 1.0f : 0.0f);
        AutoPlayer bot(options);
        bot.Attach(*engine);
        Load(SceneTable::Shop.name);
        PlayUntil(bot, [&] { return bot.stepName() == "groom with the tool"; }, budget);
        ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
        bot.Detach();
    }

    // The customer the player picked, on the way to a chair.
    AICharacterControl* Picked() const
    {
        for (const auto& object : engine->activeScene().objects()) {
            if (auto* customer = object->GetComponent<AICharacterControl>(); customer != nullptr && customer->seatIndex >= 0 &&
                                                                             !customer->goingOut()) {
                return customer;
            }
        }
        return nullptr;
    }

    // A fresh player's store: the tutorial day comes first.
    void FreshStore()
    {
        prefs.SetInt("IsFirst", 1);
        prefs.SetInt("Day", 1);
        prefs.SetInt("Tutorial", 0);
        prefs.SetInt("PolicyOff", 100);
        prefs.SetFloat("Cash", 0.0f);
    }

    // The bot plays the tutorial day from the shop until `there`, then the test acts, then
    // the bot must finish the day.
    void PlayTheTutorialUntil(const std::function<bool()>& there, const std::function<void()>& act)
    {
        FreshStore();
        AutoPlayer::Options options;
        options.days = 1;
        options.chances.skip = 0.0;
        AutoPlayer bot(options);
        bot.Attach(*engine);
        Load(SceneTable::Shop.name);
        PlayUntil(bot, there, 300.0);
        ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
        bot.Detach();
        act();
        AutoPlayer after(options);
        after.Attach(*engine);
        PlayUntil(after, [&] { return after.done(); }, 600.0);
        EXPECT_FALSE(after.stuck()) << after.stuckReport() << Road();
        EXPECT_EQ(after.daysFinished(), 1) << Road();
        after.Detach();
    }

    static BookReadingScript& Dialogue() { return *BookReadingScript::instance; }
    static bool LineOpen(int index)
    {
        return BookReadingScript::instance != nullptr && Dialogue().isActive && Dialogue().textIndex == index;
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
    for (const NoVideo& c : kNoVideo) {
        SCOPED_TRACE(c.name);
        Restart();
        StoreOnDay(1);
        const AutoPlayer::Options options = BotWithoutSkipsOrBuys();
        PlayToTheGroomingWithNoVideo(c.offline, options, 200.0);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(GameplayController::instance, nullptr);
        EXPECT_FALSE(Shown("LetGoBtn")) << "no video has failed yet";

        Press(UiNames::SkipBtn);
        Step();
        Press(UiNames::SkipYesBtn);
        RunUntil([&] { return Shown(c.message); }, 10.0);
        Press(c.message);
        Step();
        EXPECT_FALSE(Shown(UiNames::SkipCustomerPopup)) << "the message's OK closes the skip popup too";
        Press(UiNames::SkipBtn);
        Step();
        ASSERT_TRUE(Shown("LetGoBtn")) << "asked again, the skip popup offers to let the customer go";
        const int queued = CashRegisterHandler::instance != nullptr
                               ? static_cast<int>(CashRegisterHandler::instance->CharactersInRegister.size())
                               : 0;
        Press("LetGoBtn");
        Step(2);
        EXPECT_FALSE(Shown(UiNames::SkipCustomerPopup));
        EXPECT_FALSE(Shown(UiNames::CompleteBtn));
        EXPECT_FALSE(Shown(UiNames::SkipBtn)) << "the close-up is closed";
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

// On the tutorial day a trim that lost the pieces it had to keep can no longer reach 90 %,
// and with no video for the skip (offline, or none to show) the close-up held its one
// customer for good: LET GO is for regular days. The skip goes through without the video,
// and the guide and the register carry the day to its end.
TEST_F(NoDeadEnds, OnTheTutorialDayASkipWithNoVideoStillSkipsTheCustomer)
{
    for (const NoVideo& c : kNoVideo) {
        SCOPED_TRACE(c.name);
        Restart();
        FreshStore();
        const AutoPlayer::Options options = BotWithoutSkipsOrBuys();
        PlayToTheGroomingWithNoVideo(c.offline, options, 300.0);
        if (HasFatalFailure()) {
            return;
        }
        WorkingAreaController* area = WorkingAreaController::instance;
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(prefs.GetInt(PrefKeys::Tutorial), 0) << "still the tutorial day";

        // The trimmer runs over every piece, the ones that had to stay as well.
        const StyleHandler* seated = area->SeatedStyle();
        ASSERT_NE(seated, nullptr);
        Collider* trimmer = nullptr;
        for (const auto& object : engine->activeScene().objects()) {
            if (object->CompareTag("Machine") && object->GetComponent<Collider>() != nullptr) {
                trimmer = object->GetComponent<Collider>();
                break;
            }
        }
        ASSERT_NE(trimmer, nullptr);
        ASSERT_FALSE(seated->selected().UnRemoveable.empty()) << "the tutorial's trim has pieces to keep";
        for (const auto* pieces : {&seated->selected().UnRemoveable, &seated->selected().Removeable}) {
            for (RemoveBeard* piece : *pieces) {
                piece->OnTriggerEnter(*trimmer);
            }
        }
        Step();
        ASSERT_FALSE(area->grooming.completable()) << "90 % is out of reach";

        Press(UiNames::SkipBtn);
        Step();
        Press(UiNames::SkipYesBtn);
        RunUntil([&] { return Shown(c.message); }, 10.0);
        ASSERT_TRUE(Shown(c.message));
        RunUntil([&] { return !area->isWorking; }, 2.0);
        EXPECT_FALSE(area->isWorking) << "the close-up let its customer go on";
        EXPECT_FALSE(Shown(UiNames::SkipCustomerPopup));
        Press(c.message);
        Step();

        AutoPlayer after(options);
        after.Attach(*engine);
        PlayUntil(after, [&] { return after.done(); }, 600.0);
        EXPECT_FALSE(after.stuck()) << after.stuckReport() << Road();
        EXPECT_EQ(after.daysFinished(), 1) << Road();
        EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1) << "the tutorial came to its end";
        after.Detach();
    }
}

// Walking into a chair's place while its customer is still on the way started the work on
// the chair's last customer (or on nobody): the view read 100 %, COMPLETE sent a gone
// customer to the register and the new one never sat. The work waits for the customer.
TEST_F(NoDeadEnds, StepUpToAChairBeforeItsCustomerSitsAndTheWorkWaitsForThem)
{
    StoreOnDay(2);
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Shop.name);
    PlayUntil(bot, [&] { return bot.stepName() == "follow the customer to the chair"; }, 200.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
    bot.Detach();
    AICharacterControl* customer = Picked();
    ASSERT_NE(customer, nullptr);
    ASSERT_FALSE((customer->stage == VisitStage::InChair)) << "the test needs the customer still on the way";
    WorkingAreaController* area = WorkingAreaController::instance;
    ASSERT_NE(area, nullptr);
    FirstPersonController* player = Player();
    ASSERT_NE(player, nullptr);
    const Transform* place = area->SeatPoint[static_cast<std::size_t>(customer->seatIndex)];
    const Vector3 away = player->transform().position();

    player->transform().setPosition(place->position()); // steps onto the chair's place first
    Step(5);
    EXPECT_FALSE(area->isWorking) << "the work started on a chair that does not show its customer";
    player->transform().setPosition(away); // out of the customer's way
    RunUntil([&] { return (customer->stage == VisitStage::InChair); }, 60.0);
    Step(5);
    EXPECT_FALSE(area->isWorking);

    player->transform().setPosition(place->position());
    RunUntil([&] { return area->isWorking; }, 5.0);
    ASSERT_TRUE(area->isWorking) << "the customer sits: stepping up starts the work";
    ASSERT_NE(area->PercentageText, nullptr);
    EXPECT_EQ(area->PercentageText->text, "0%") << "on the customer who just sat down";
}

// Skipped once the tutorial's one customer had come, the day waited for a second customer
// who never came: the skip makes the rest of the day a regular day.
TEST_F(NoDeadEnds, SkippingTheTutorialAfterItsCustomerCameLeavesARegularDay)
{
    PlayTheTutorialUntil([&] { return Visited("pick a seated customer") && Shown("SkipButton"); },
                         [&] {
                             Press("SkipButton");
                             Step();
                             EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
                         });
    EXPECT_GE(GameplayController::instance != nullptr ? GameplayController::instance->customerCount : 0, 2)
        << "the day's goal of two was served";
}

// Skipped during the reference view or while its line faded the grooming controls, the
// view kept no close button, or controls at alpha 0 that took no press.
TEST_F(NoDeadEnds, SkippingTheTutorialAtTheChairHandsBackTheReferenceViewAndTheControls)
{
    struct Case {
        const char* when;
        int line;
    };
    for (const Case& c : {Case{"the reference's first line", 5}, Case{"the reference's last line", 6},
                          Case{"the controls' line", 7}}) {
        SCOPED_TRACE(c.when);
        Restart();
        steps.clear();
        PlayTheTutorialUntil([&] { return LineOpen(c.line); },
                             [&] {
                                 Press("SkipButton");
                                 Step();
                                 WorkingAreaController* area = WorkingAreaController::instance;
                                 ASSERT_NE(area, nullptr);
                                 const bool referenceOnShow = !area->SeatCamera->activeSelf();
                                 if (referenceOnShow) {
                                     EXPECT_TRUE(Shown("ReferenceCloseBtn")) << "the reference view can be closed";
                                 } else {
                                     EXPECT_EQ(area->SeatCanvasItems->alpha, 1.0f) << "the controls are back";
                                 }
                             });
    }
}

// Line 10 invites paying while it is still open: the payment's step re-typed the open
// line, the dialogue fell a step behind and its last line, which ends the day, never came.
TEST_F(NoDeadEnds, PayingWhileALineIsOpenMovesTheDialogueOnToThePaymentsLine)
{
    PlayTheTutorialUntil(
        [&] {
            for (const auto& object : engine->activeScene().objects()) {
                if (auto* customer = object->GetComponent<AICharacterControl>()) {
                    customer->paymentMode = 1; // by card, keyed on the terminal
                }
            }
            return LineOpen(10) && Shown("CardPopup");
        },
        [&] {
            const AICharacterControl* payer = CashRegisterHandler::instance->CharactersInRegister.front();
            ASSERT_NE(payer, nullptr);
            char amount[32];
            std::snprintf(amount, sizeof amount, "%g", static_cast<double>(payer->cashValue));
            for (const char* key = amount; *key != 0; ++key) {
                Press(std::string("Key") + *key);
                Step();
            }
            Press("CardOk");
            Step();
            EXPECT_EQ(Dialogue().textIndex, 11) << "the payment's own line";
            EXPECT_TRUE(Dialogue().isActive);
        });
    EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
}

// On the desktop W walked the player through the door during the first line, while the
// on-screen stick was faded out; the door's lines were skipped and every later line came
// a step late. Keys obey the stick's gate.
TEST_F(NoDeadEnds, KeysDoNotWalkWhileTheOnScreenStickIsHidden)
{
    FreshStore();
    Load(SceneTable::Shop.name);
    Step(30);
    ASSERT_TRUE(LineOpen(0)) << "the first line is open, the stick faded out";
    FirstPersonController* player = Player();
    ASSERT_NE(player, nullptr);
    const auto walkedWithW = [&] {
        const Vector3 from = player->transform().position();
        Input::feed().PressKey(KeyCode::W);
        Run(1.0);
        Input::feed().ReleaseKey(KeyCode::W);
        Step(2);
        return Vector3::Distance(from, player->transform().position());
    };
    EXPECT_LT(walkedWithW(), 0.05f) << "W walked with the stick hidden";
    Press("SkipButton");
    Step(2);
    EXPECT_GT(walkedWithW(), 0.5f) << "with the stick back, W walks";
}

} // namespace
} // namespace bd::test
