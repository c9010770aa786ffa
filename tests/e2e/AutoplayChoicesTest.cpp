#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "bot/AutoPlayer.h"
#include "bot/ScreenView.h"
#include "game/grooming/GroomingColors.h"
#include "game/grooming/RemoveBeard.h"
#include "game/customers/Style.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/content/ContentPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/BotRoad.h"
#include "tests/support/FrontendFixture.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd::test {
namespace {

namespace fs = std::filesystem;

// The bot's seeded choices, each made certain (or ruled out) through its chances, on a
// regular day 1 in the real shop whose every customer wants their hair coloured (the
// shipped content with each style made the shipped colouring style): the choices that
// hang on a paint colour always come up, and nothing hangs on a face mask.
class AutoplayChoices : public FrontendTest, protected BotRoad {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        const fs::path shipped = fs::path(BD_SOURCE_DIR) / "content";
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() != "styles.json") {
                fs::create_symlink(entry.path(), fs::path(content.path()) / entry.path().filename());
            }
        }
        std::ifstream file(shipped / "styles.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::size_t list = text.find('[');
        const std::size_t colouring = text.rfind("\n    {");
        const std::size_t end = text.rfind(']');
        ASSERT_TRUE(list != std::string::npos && colouring != std::string::npos && end > colouring);
        const std::string style = text.substr(colouring + 1, text.rfind('}', end) - colouring);
        ASSERT_NE(style.find("\"coloring\": true"), std::string::npos) << "the last shipped style colours hair";
        std::string styles = text.substr(0, list + 1);
        for (int i = 0; i < 6; ++i) {
            styles += (i > 0 ? ",\n" : "\n") + style;
        }
        content.Write("styles.json", styles + "\n  ]\n}\n");
        useContent.emplace(ContentPaths::kOverrideVariable, content.path());

        prefs.SetInt(PrefKeys::ProgressSetUpDone, 1);
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 1);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
    }
    void TearDown() override
    {
        useContent.reset();
        FrontendTest::TearDown();
    }

    // Chances that rule every choice out; a test makes the one it looks at certain.
    static AutoPlayer::Options NoChoices()
    {
        AutoPlayer::Options options;
        options.chances = {0, 0, 0, 0, 0, 0, 0, 0};
        return options;
    }

    // Plays the shop day from its start until `done`, noting each step the bot takes and
    // each popup that showed; `watch` looks at every frame.
    void Play(const AutoPlayer::Options& options, const std::function<bool(const AutoPlayer&)>& done, double limit,
              const std::function<void()>& watch = {})
    {
        AutoPlayer bot(options);
        bot.Attach(*engine);
        Load(SceneTable::Shop.name);
        RunUntil(
            [&] {
                NoteStep(bot.stepName());
                for (const char* popup : {UiNames::WatchAdCash, UiNames::NoInternetPopup, UiNames::AdNotAvailablePopup, UiNames::GotCashPopup,
                                          UiNames::SkipCustomerPopup, UiNames::CongratulationPopup, UiNames::NotEnoughPopup}) {
                    if (Shown(popup)) {
                        popupsSeen.insert(popup);
                    }
                }
                if (watch) {
                    watch();
                }
                return done(bot) || bot.stuck();
            },
            limit);
        EXPECT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
        cashEarned = bot.cashEarned();
        bot.Detach();
    }
    bool FirstCustomerDone(const AutoPlayer&) const { return LogHas("progression Complete GamePlay Style_Ended_Hair Colour"); }

    int Logged(std::string_view entry) const
    {
        const auto& log = analytics.log();
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    TempContentFolder content;
    std::optional<ScopedEnv> useContent;
    std::set<std::string> popupsSeen;
    double cashEarned = 0.0;
};

// The colour a colouring wants shows on the screen, beside the WANTED inset, in the
// colour of the choice that paints it: the bot reads it there, and finishes with it.
TEST_F(AutoplayChoices, TheWantedColourShowsBesideTheInsetInItsChoicesColour)
{
    int framesShown = 0;
    int framesWrong = 0;
    ScreenView view;
    Play(NoChoices(), [this](const AutoPlayer& bot) { return FirstCustomerDone(bot); }, 200.0, [&] {
        const WorkingAreaController* area = WorkingAreaController::instance;
        const StyleHandler* seated = area != nullptr && area->isWorking ? area->SeatedStyle() : nullptr;
        if (seated == nullptr || !seated->selected().isColoringHair) {
            return;
        }
        const auto& paints = area->otherAfterpaintColor;
        const auto at = std::find(paints.begin(), paints.end(), seated->returnAfterPaintMaterial());
        ASSERT_NE(at, paints.end());
        const Color wanted = GroomingColors::kPaint[static_cast<std::size_t>(at - paints.begin())];
        view.Build();
        const std::optional<Color> shown = view.Colour(UiNames::ReferenceInset, UiNames::WantedSwatch);
        if (!shown) {
            return; // the working controls are faded in or out
        }
        ++framesShown;
        framesWrong += shown->r == wanted.r && shown->g == wanted.g && shown->b == wanted.b ? 0 : 1;
    });
    EXPECT_TRUE(LogHas("progression Complete GamePlay Style_Ended_Hair Colour")) << Road();
    EXPECT_GT(framesShown, 0) << "the chip shows while the customer is groomed";
    EXPECT_EQ(framesWrong, 0) << "it is always the colour the style asks for";
}

TEST_F(AutoplayChoices, AWrongPaintColourIsTriedFirstThenTheWantedOneFinishesTheCustomer)
{
    prefs.SetFloat(PrefKeys::Cash, 500.0f); // a wanted colour that is for sale is bought
    AutoPlayer::Options options = NoChoices();
    options.chances.wrongPaint = 1.0;
    // Hair painted in a colour other than the wanted one, while the percentage stays.
    bool wrongOnHair = false;
    bool wrongWhileCounted = false;
    Play(options, [this](const AutoPlayer& bot) { return FirstCustomerDone(bot); }, 200.0, [&] {
        const WorkingAreaController* area = WorkingAreaController::instance;
        const StyleHandler* seated = area != nullptr && area->isWorking ? area->SeatedStyle() : nullptr;
        if (seated == nullptr) {
            return;
        }
        const Material* wanted = seated->returnAfterPaintMaterial().get();
        for (const RemoveBeard* piece : seated->selected().Removeable) {
            const MeshRenderer* hair = piece->GetComponent<MeshRenderer>();
            const Material* on = hair != nullptr ? hair->material() : nullptr;
            for (const auto& paint : area->otherAfterpaintColor) {
                if (on == paint.get() && on != wanted) {
                    wrongOnHair = true;
                    wrongWhileCounted = wrongWhileCounted || piece->isChecked;
                }
            }
        }
    });
    EXPECT_TRUE(wrongOnHair) << "the brush went over the hair in a wrong colour" << Road();
    EXPECT_FALSE(wrongWhileCounted);
    EXPECT_TRUE(TookInOrder({"groom with the tool", "finish the grooming"})) << Road();
    EXPECT_FALSE(Visited("skip the customer")) << Road();
}

// With no video to be had, the skip's popup is backed out of and the grooming goes on to
// the end; the message is closed on the way.
TEST_F(AutoplayChoices, WhenNoVideoComesForTheSkipItBacksOutAndGroomsOn)
{
    struct Case {
        const char* name;
        bool offline;
        const char* message; // the step that closes what the game says
    };
    for (const Case& c : {Case{"no network", true, "close the no-internet message"},
                          Case{"no video filled", false, "close the no-video message"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        analytics.Clear();
        steps.clear();
        prefs.SetFloat(PrefKeys::Cash, 500.0f);
        Device::SetSimulatedOffline(c.offline);
        Ads::simulatedNetwork().setDefaultFillRate(0.0f);
        AutoPlayer::Options options = NoChoices();
        options.chances.skip = 1.0;
        Play(options, [this](const AutoPlayer& bot) { return FirstCustomerDone(bot); }, 200.0);
        EXPECT_TRUE(TookInOrder({"skip the customer", "watch the ad to skip", "go back to the grooming", c.message,
                                 "groom with the tool", "finish the grooming"}))
            << Road();
        EXPECT_EQ(Logged("ad FailedShow RewardedVideo GamePlay SkipCharacter"), 1) << "asked once, not for ever";
        EXPECT_FALSE(Shown(UiNames::SkipCustomerPopup));
    }
}

// At the chair the bot buys a locked variant on the tool's bar when the cash on the HUD
// pays its price, and never asks for one it cannot pay.
TEST_F(AutoplayChoices, ItBuysALockedVariantOnlyWhenItsCashPaysThePrice)
{
    struct Case {
        float cash;
        bool buys;
    };
    for (const Case& c : {Case{55.0f, true}, Case{54.99f, false}}) {
        SCOPED_TRACE(c.cash);
        Restart();
        analytics.Clear();
        steps.clear();
        popupsSeen.clear();
        prefs.SetFloat(PrefKeys::Cash, c.cash);
        prefs.SetInt("UnlockPaintPurple", 0);
        AutoPlayer::Options options = NoChoices();
        options.chances.buy = 1.0;
        // The cash when the purchase was made, before anyone paid.
        float cashAfterBuying = -1.0f;
        Play(options, [this](const AutoPlayer& bot) { return FirstCustomerDone(bot); }, 200.0, [&] {
            if (cashAfterBuying < 0.0f && prefs.GetInt("UnlockPaintPurple") == 1) {
                cashAfterBuying = prefs.GetFloat(PrefKeys::Cash);
            }
        });
        EXPECT_EQ(prefs.GetInt("UnlockPaintPurple") == 1, c.buys);
        EXPECT_EQ(LogHas("design GamePlay:ItemUnlocked_Purple"), c.buys);
        EXPECT_FALSE(popupsSeen.count(UiNames::NotEnoughPopup)) << "asked for a variant it could not pay for";
        if (c.buys) {
            EXPECT_FLOAT_EQ(cashAfterBuying, c.cash - 55.0f) << "the price on the buy button";
            EXPECT_TRUE(TookInOrder({"buy a tool variant", "close the unlock message", "buy a tool variant"})) << Road();
        }
    }
}

// The +100 $ offer during the day and the 2X at its end, asked for whatever the ads do:
// with a video the rewards are collected; without one the game's popup says so, is closed
// and the day goes on to its end. The takings the bot read are what the store gained.
TEST_F(AutoplayChoices, TheCashOffersAreTakenAndNothingWaitsForAnAd)
{
    struct Case {
        const char* name;
        bool offline;
        float fill;
        const char* popup; // what the game answers the offers with
    };
    for (const Case& c : {Case{"no network", true, 0.0f, UiNames::NoInternetPopup}, Case{"no video filled", false, 0.0f, UiNames::AdNotAvailablePopup},
                          Case{"videos", false, 1.0f, UiNames::GotCashPopup}}) {
        SCOPED_TRACE(c.name);
        Restart();
        analytics.Clear();
        steps.clear();
        popupsSeen.clear();
        prefs.SetFloat(PrefKeys::Cash, 0.0f);
        prefs.SetInt(PrefKeys::Day, 1);
        prefs.SetInt("UnlockPaintPurple", 1); // every wanted colour free: nothing is bought
        Device::SetSimulatedOffline(c.offline);
        Ads::simulatedNetwork().setDefaultFillRate(c.fill);
        Ads::simulatedNetwork().setOutcomeOdds(0.0f, 0.0f);
        AutoPlayer::Options options = NoChoices();
        options.days = 1;
        options.chances.cashOffer = 1.0;
        options.chances.doubleCash = 1.0;
        Play(options, [](const AutoPlayer& bot) { return bot.done(); }, 400.0);
        EXPECT_TRUE(TookInOrder({"wait for a customer", "answer the cash offer", "finish the day"})) << Road();
        EXPECT_TRUE(popupsSeen.count(UiNames::WatchAdCash));
        EXPECT_TRUE(popupsSeen.count(c.popup)) << c.popup;
        const bool rewarded = c.fill > 0.0f;
        EXPECT_EQ(LogHas("ad RewardReceived RewardedVideo GamePlay Cash"), rewarded);
        EXPECT_EQ(LogHas("ad RewardReceived RewardedVideo GamePlay 2xCash"), rewarded);
        EXPECT_EQ(LogHas("ad Show RewardedVideo GamePlay 2xCash"), !c.offline) << "the 2X was asked for";
        EXPECT_EQ(LogHas("ad FailedShow RewardedVideo GamePlay 2xCash"), !rewarded);
        EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 2);
        EXPECT_NEAR(prefs.GetFloat(PrefKeys::Cash), cashEarned, 0.005) << "the day-end screen, read after the 2X";
        EXPECT_FALSE(Shown(c.popup));
    }
}

} // namespace
} // namespace bd::test
