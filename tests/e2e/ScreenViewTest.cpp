#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/PrefKeys.h"
#include "base/SceneTable.h"
#include "base/UiNames.h"
#include "bot/AutoPlayer.h"
#include "bot/GroomPlay.h"
#include "bot/ScreenView.h"
#include "game/customers/AICharacterControl.h"
#include "game/grooming/WorkingAreaController.h"
#include "game/register/CashRegisterHandler.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/PaymentsSeen.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The bot's one look a frame: what it lists is what a player can see and reach on the
// real menu, not what the scene holds.
class ScreenViewInMenu : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
        Load(SceneTable::MainMenu.name);
        Run(1.0);
    }
    const ScreenView& Look()
    {
        view.Build();
        return view;
    }
    ScreenView view;
};

TEST_F(ScreenViewInMenu, AButtonUnderAnOpenPopupIsSeenButTakesNoTap)
{
    ASSERT_NE(Look().Tappable(UiNames::PlayBtn), nullptr) << "the menu shows PLAY, free to tap";
    EXPECT_EQ(view.Tappable(UiNames::SettingCloseButton), nullptr) << "the settings are closed";
    const ScreenView::ShownButton* play = view.Tappable(UiNames::PlayBtn);
    EXPECT_TRUE(play->rect.Contains(play->centre()));
    EXPECT_GT(play->rect.width, 0.0f);

    Press(UiNames::SettingOpenButton);
    Run(1.0);
    ASSERT_NE(Look().Tappable(UiNames::SettingCloseButton), nullptr) << "the settings' X lies on top";
    ASSERT_NE(view.Shown(UiNames::PlayBtn), nullptr) << "PLAY still shows round the popup's edge or under its shade";
    EXPECT_EQ(view.Tappable(UiNames::PlayBtn), nullptr) << "a tap on PLAY lands on the popup lying over it";

    Press(UiNames::SettingCloseButton);
    Run(1.0);
    EXPECT_NE(Look().Tappable(UiNames::PlayBtn), nullptr) << "the popup closed, PLAY takes taps again";
}

TEST_F(ScreenViewInMenu, AButtonFadedToNothingIsNotOnScreen)
{
    GameObject* play = Find(UiNames::PlayBtn);
    ASSERT_NE(play, nullptr);
    auto& fade = *play->AddComponent<CanvasGroup>();
    fade.alpha = 0.0f;
    Run(0.1);
    EXPECT_EQ(Look().Shown(UiNames::PlayBtn), nullptr) << "a button at alpha 0 is not seen, though active and interactable";
    EXPECT_EQ(view.Label(UiNames::PlayBtn, "Text"), nullptr) << "nor is its label";
    EXPECT_NE(view.Tappable(UiNames::SettingOpenButton), nullptr) << "the rest of the menu is";

    fade.alpha = 0.5f;
    Run(0.1);
    EXPECT_NE(Look().Tappable(UiNames::PlayBtn), nullptr) << "half faded, it shows and takes taps";
    fade.interactable = false;
    Run(0.1);
    EXPECT_NE(Look().Shown(UiNames::PlayBtn), nullptr);
    EXPECT_EQ(view.Tappable(UiNames::PlayBtn), nullptr) << "a locked button shows but takes no tap";
}

} // namespace
} // namespace bd::test

namespace bd::test {
namespace {

// Who is to pay shows on the screen of a regular day the bot plays: the TO PAY pill counts
// the register's queue whenever the walking view or the register's view is on, and the
// NEXT bubble stands over the head of the customer at the queue's front.
class ScreenViewInShop : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 3);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
    }
};

TEST_F(ScreenViewInShop, TheRegistersQueueAndWhoPaysNextShowOnScreen)
{
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Shop.name);
    ScreenView view;
    int countsSeen = 0;
    int countsWrong = 0;
    int bubblesSeen = 0;
    int bubblesAway = 0;
    PaymentsSeen payments(bot);
    int paid = 0;
    RunUntil(
        [&] {
            paid = payments.Update();
            const CashRegisterHandler* reg = CashRegisterHandler::instance;
            const auto* walker = FindObjectOfType<FirstPersonController>();
            const bool walking = walker != nullptr && walker->gameObject().activeInHierarchy() &&
                                 (WorkingAreaController::instance == nullptr || !WorkingAreaController::instance->isWorking);
            if (reg == nullptr || reg->CharactersInRegister.empty() || !(walking || reg->inCashRegister)) {
                return paid >= 2 || bot.stuck();
            }
            view.Build();
            const std::optional<double> count = view.Number(UiNames::QueuePanel, UiNames::QueueCount);
            if (count) {
                ++countsSeen;
                countsWrong += *count == static_cast<double>(reg->CharactersInRegister.size()) ? 0 : 1;
            }
            if (reg->inCashRegister) {
                const Camera* camera = reg->CashCamera->GetComponent<Camera>();
                const Vector3 head = reg->CharactersInRegister.front()->transform().position() + Vector3{0.0f, 2.0f, 0.0f};
                const Vector3 there = camera->WorldToScreenPoint(head);
                for (const ScreenView::ShownText& text : view.texts()) {
                    if (text.text->text == "NEXT" && there.z > 0.0f) {
                        ++bubblesSeen;
                        bubblesAway += std::abs(text.rect.center().x - there.x) < text.rect.width ? 0 : 1;
                    }
                }
            }
            return paid >= 2 || bot.stuck();
        },
        300.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_EQ(paid, 2);
    EXPECT_GT(countsSeen, 0) << "the pill shows while someone waits to pay";
    EXPECT_EQ(countsWrong, 0) << "and counts the queue";
    EXPECT_GT(bubblesSeen, 0) << "the register's view marks who pays next";
    EXPECT_EQ(bubblesAway, 0) << "right over their head";
    bot.Detach();
}

} // namespace
} // namespace bd::test

namespace bd::test {
namespace {

// The pieces the wanted look keeps, as the WANTED inset draws them, are left alone: over
// six customers of a regular day the grooming counts hardly a kept piece lost (a bot that
// took them for pieces to go would lose them all). A few still go where a wide tool (the
// rinse's spray, the trimmer by the moustache) sweeps past a kept piece beside one to go.
TEST_F(ScreenViewInShop, TheBotKeepsThePiecesTheWantedLookShows)
{
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Restart();
        AutoPlayer::Options options;
        options.seed = seed;
        AutoPlayer bot(options);
        bot.Attach(*engine);
        Load(SceneTable::Shop.name);
        int customers = 0;
        int lost = 0;
        int kept = 0;
        bool working = false;
        int lostNow = 0;
        int keptNow = 0;
        RunUntil(
            [&] {
                const WorkingAreaController* area = WorkingAreaController::instance;
                const bool now = area != nullptr && area->isWorking;
                if (now) {
                    lostNow = area->grooming.totalCountUnRemoveable;
                    keptNow = static_cast<int>(area->grooming.CountUnRemoveable);
                } else if (working) {
                    ++customers;
                    lost += lostNow;
                    kept += keptNow;
                }
                working = now;
                return customers >= 6 || bot.stuck();
            },
            600.0);
        ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
        EXPECT_GT(kept, 0) << "the styles played keep pieces";
        std::fprintf(stderr, "seed %llu: %d of %d pieces to keep lost over %d customers\n",
                     static_cast<unsigned long long>(seed), lost, kept, customers);
        EXPECT_LE(lost * 50, kept) << lost << " of " << kept << " pieces to keep lost over " << customers << " customers";
        bot.Detach();
    }
}

} // namespace
} // namespace bd::test

namespace bd::test {
namespace {

// The bot takes the close-up for open from its cameras drawing on screen: over a regular
// day's first customers that is so on exactly the frames the chair's work is under way
// (a renamed camera, or one left drawing after the work, would show here).
TEST_F(ScreenViewInShop, TheCloseUpShowsOpenExactlyWhileTheChairsWorkIsUnderWay)
{
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Shop.name);
    ScreenView view;
    int customers = 0;
    int openFrames = 0;
    int wrongFrames = 0;
    bool working = false;
    RunUntil(
        [&] {
            const WorkingAreaController* area = WorkingAreaController::instance;
            const bool now = area != nullptr && area->isWorking;
            view.Build();
            const bool seen = GroomPlay::CloseUpOpen(view);
            openFrames += seen ? 1 : 0;
            wrongFrames += seen == now ? 0 : 1;
            customers += working && !now ? 1 : 0;
            working = now;
            return customers >= 3 || bot.stuck();
        },
        400.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_EQ(customers, 3);
    EXPECT_GT(openFrames, 0);
    EXPECT_EQ(wrongFrames, 0) << "frames where the screen and the chair's work disagree";
    bot.Detach();
}

} // namespace
} // namespace bd::test
