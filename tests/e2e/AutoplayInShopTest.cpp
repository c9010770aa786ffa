#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "bot/AutoPlayer.h"
#include "game/customers/AICharacterControl.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/ads/Ads.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "tests/support/BotRoad.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The bot on the real scenes from a fresh store, in this process so a test can watch
// where it goes: the outside world is faked as the front-end tests fake it.
class AutoplayInShop : public FrontendTest, protected BotRoad {
protected:
    // Steps until `done`, noting each step the bot takes, in order.
    void PlayUntil(AutoPlayer& bot, const std::function<bool()>& done, double limit)
    {
        RunUntil(
            [&] {
                NoteStep(bot.stepName());
                return done() || bot.stuck();
            },
            limit);
    }

    // A player's store on day 2: set up, tutorial done, ads consent given.
    void StoreAfterTheTutorial()
    {
        prefs.SetInt(PrefKeys::ProgressSetUpDone, 1);
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 2);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
    }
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
    EXPECT_EQ(prefs.GetInt(PrefKeys::PolicyConsent), 100) << "the consent was accepted by a tap on its button";
    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 1) << "the tutorial day does not advance the day";
    EXPECT_EQ(bot.daysFinished(), 1);
    EXPECT_EQ(bot.customersServed(), 1);
    EXPECT_GT(prefs.GetFloat(PrefKeys::Cash), 0.0f);
    EXPECT_DOUBLE_EQ(bot.cashEarned(), static_cast<double>(prefs.GetFloat(PrefKeys::Cash)))
        << "the day-end screen's takings are what the store holds";
    bot.Detach();
}

TEST_F(AutoplayInShop, ALaterDayClosesTheObjectivePopupBeforeWalking)
{
    StoreAfterTheTutorial();
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::MainMenu.name);
    PlayUntil(bot, [&] { return Visited("pick a seated customer"); }, 60.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_TRUE(TookInOrder({"leave the menu", "close today's goal", "walk in through the door", "pick a seated customer"}))
        << Road();
    EXPECT_FALSE(Shown(UiNames::ObjectivePopup));
    EXPECT_TRUE(LogHas("progression Start GamePlay Day_2")) << ::testing::PrintToString(analytics.log());
    bot.Detach();
}

// While a picked customer walks to the chair, the bot waits beside the chair, away from
// the side the customer comes from: waiting straight in front of it, it stood in the
// customer's way, and the two pushed at each other for good.
TEST_F(AutoplayInShop, WaitingForThePickedCustomerItStandsOutOfTheirWay)
{
    StoreAfterTheTutorial();
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::MainMenu.name);
    PlayUntil(bot, [&] { return bot.stepName() == "follow the customer to the chair"; }, 120.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    const AICharacterControl* picked = nullptr;
    for (const auto& object : engine->activeScene().objects()) {
        if (auto* customer = object->activeInHierarchy() ? object->GetComponent<AICharacterControl>() : nullptr;
            customer != nullptr && customer->seatIndex >= 0) {
            picked = customer;
        }
    }
    ASSERT_NE(picked, nullptr);
    const Transform& player = FindObjectOfType<FirstPersonController>()->transform();
    float closest = std::numeric_limits<float>::infinity();
    PlayUntil(
        bot,
        [&] {
            if (picked->gameObject().activeInHierarchy()) {
                Vector3 between = picked->transform().position() - player.position();
                between.y = 0.0f;
                closest = std::min(closest, between.magnitude());
            }
            return bot.stepName() == "step up to the chair";
        },
        60.0);
    EXPECT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_FALSE(picked->gameObject().activeInHierarchy()) << "the customer sits in the chair" << Road();
    EXPECT_GT(closest, 1.0f) << "the customer passed this close to the waiting bot";
    bot.Detach();
}

// Something stands in the bot's way to a seated customer and stays there: a crate on the
// very place it picks from, or across its way to it. Pushing on at it, the bot came no
// nearer for good (a customer walking to the sofa held it so on a long run); it must pick
// from where it was held up, or step aside and walk round.
struct Obstacle {
    const char* name;
    bool onThePickingPlace; // else across the way, a metre ahead of the bot
    bool picksFromThere;    // the bot still stands on the picking place to pick
};
constexpr Obstacle kObstacles[] = {{"CrateOnThePickingPlace", true, false}, {"CrateAcrossTheWay", false, true}};

class AutoplayHeldUp : public AutoplayInShop, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(AutoplayHeldUp, PicksTheSeatedCustomerAnyway)
{
    const Obstacle& obstacle = GetParam();
    StoreAfterTheTutorial();
    AutoPlayer::Options options;
    options.patience = 30.0; // the crate stays for good: no need to wait out the long-run patience
    AutoPlayer bot(options);
    bot.Attach(*engine);
    Load(SceneTable::MainMenu.name);
    const auto waiting = [this] {
        std::vector<AICharacterControl*> seated;
        for (const auto& object : engine->activeScene().objects()) {
            auto* customer = object->activeInHierarchy() ? object->GetComponent<AICharacterControl>() : nullptr;
            if (customer != nullptr && customer->stage == VisitStage::OnSofa) {
                seated.push_back(customer);
            }
        }
        return seated;
    };
    PlayUntil(bot, [&] { return bot.stepName() == "pick a seated customer"; }, 120.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    ASSERT_EQ(waiting().size(), 1u) << "the bot is to pick the one customer seated";
    const AICharacterControl* customer = waiting().front();
    // Where the bot picks from: in front of the customer, who settles into the sofa a while yet.
    const Transform& seated = customer->transform();
    const auto place = [&seated] { return seated.position() + seated.forward() * 1.5f; };
    const Transform& player = FindObjectOfType<FirstPersonController>()->transform();
    const auto flat = [](Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z}); };
    PlayUntil(bot, [&] { return flat(player.position(), place()) < 2.5f; }, 60.0);
    ASSERT_EQ(bot.stepName(), "pick a seated customer") << Road();
    // Waist high: the bot looks over it at the customer's chest, but cannot walk through.
    GameObject& crate = engine->activeScene().CreateGameObject("Crate");
    auto* box = crate.AddComponent<BoxCollider>();
    if (obstacle.onThePickingPlace) {
        box->size = {0.8f, 0.9f, 0.8f};
        crate.transform().setPosition({place().x, player.position().y + 0.45f, place().z});
    } else {
        // A metre ahead, square across the way the bot is walking.
        box->size = {1.2f, 0.9f, 0.3f};
        const Vector3 ahead = player.forward();
        crate.transform().setPosition(player.position() + ahead * 1.0f + Vector3{0.0f, 0.45f, 0.0f});
        crate.transform().setRotation(Quaternion::LookRotation({ahead.x, 0.0f, ahead.z}));
    }
    float closest = std::numeric_limits<float>::infinity();
    PlayUntil(
        bot,
        [&] {
            if (customer->stage == VisitStage::OnSofa) {
                closest = std::min(closest, flat(player.position(), place()));
            }
            return bot.stepName() == "follow the customer to the chair";
        },
        60.0);
    EXPECT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
    EXPECT_EQ(bot.stepName(), "follow the customer to the chair") << Road();
    EXPECT_GE(customer->seatIndex, 0) << "the customer seated was picked and sent to a chair";
    EXPECT_EQ(closest <= 0.3f, obstacle.picksFromThere) << "it came this near the picking place: " << closest;
    bot.Detach();
}

INSTANTIATE_TEST_SUITE_P(Obstacles, AutoplayHeldUp, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

// Its choices follow the seed: two seeds tap at other moments, one seed always at the same.
TEST_F(AutoplayInShop, TheSeedVariesWhenItTaps)
{
    const auto menuLeftAt = [this](std::uint64_t seed) {
        Restart();
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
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

// Where the close-up looks from when the customer sits down: it keeps its angle from
// the customer before.
struct StartingView {
    const char* name;
    float yaw;   // degrees round from the front
    float pitch; // degrees above the head; the orbit allows -10 to 70
};
constexpr StartingView kStartingViews[] = {{"front", 0.0f, 12.0f}, {"side from below", 90.0f, -10.0f},
                                           {"behind from above", 180.0f, 70.0f}};

// The bot in the close-up at a chair, with no network and no ad that would ever fill.
class AutoplayAtTheChair : public AutoplayInShop {
protected:
    // A customer of `style` takes seat 0 (wanting yellow on a mask, paint `paint` on a
    // colouring) and the player walks into the taken seat.
    void SeatCustomerAndWalkIn(int style, const StartingView& from, int paint = kFreePaint)
    {
        Screen::SetSize(1280, 720);
        Ads::simulatedNetwork().setDefaultFillRate(0.0f);
        Device::SetSimulatedOffline(true);
        StoreAfterTheTutorial();
        Load(SceneTable::Shop.name);
        Step();
        area = WorkingAreaController::instance;
        ASSERT_NE(area, nullptr);
        auto* orbit = area->SeatCamera->GetComponent<CameraFollow>();
        orbit->currentX += from.yaw;
        orbit->currentY = from.pitch;
        GameObject& walker = engine->activeScene().CreateGameObject("Walker");
        auto* styles = walker.AddComponent<StyleHandler>();
        styles->selectedStyle = style;
        styles->SetPaintMaterialStarting(area->otherBeforepaintColor[0]);
        styles->SetPaintMaterialRequired(style == kColouring ? area->otherAfterpaintColor[static_cast<std::size_t>(paint)]
                                                             : area->otherBeforepaintColor[0]);
        styles->setMaskValue(1);
        walker.SetActive(false);
        area->SeatPoint[0]->gameObject().GetComponent<SeatPlaceHandler>()->isAllowed = true;
        area->setCharacterOnSeat(&walker, 0, 0, 0);
        Transform& player = area->PlayerMain->transform();
        player.setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        Step(3);
        player.setPosition(area->SeatPoint[0]->position());
        Step(3);
        ASSERT_TRUE(area->isWorking) << "walking into the taken seat starts the work";
    }

    // The hair-colouring style, and two of its paints: one free, one for sale (55 $).
    static constexpr int kColouring = 5;
    static constexpr int kFreePaint = 3;
    static constexpr int kPaintForSale = 2;

    WorkingAreaController* area = nullptr;
};

// One style per case: there is no skip to fall back on, so the bot must bring the
// percentage to where the Complete button shows by its drags alone.
class AutoplayGrooming : public AutoplayAtTheChair,
                         public ::testing::WithParamInterface<std::tuple<int, StartingView>> {};

TEST_P(AutoplayGrooming, BringsTheStyleToTheCompleteButtonWithoutAnAd)
{
    const auto& [style, from] = GetParam();
    SeatCustomerAndWalkIn(style, from);
    const std::string name = area->SeatedStyle()->selected().styleName;
    AutoPlayer bot({});
    bot.Attach(*engine);
    PlayUntil(bot, [&] { return Shown(UiNames::CompleteBtn) || Visited("skip the customer"); }, 150.0);
    bot.Detach();
    EXPECT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_TRUE(Shown(UiNames::CompleteBtn)) << name << " from the " << from.name << " reads " << area->PercentageText->text
                                      << Road();
    EXPECT_FALSE(Visited("skip the customer")) << name << Road();
}

INSTANTIATE_TEST_SUITE_P(EachStyleFromEachSide, AutoplayGrooming,
                         ::testing::Combine(::testing::Range(0, StyleHandler::kStyleCount), ::testing::ValuesIn(kStartingViews)),
                         [](const auto& info) {
                             std::string name = "Style" + std::to_string(std::get<0>(info.param)) + "_" +
                                                std::get<1>(info.param).name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A grooming that cannot move on (the tool finds no head to glide over) is skipped; with
// no network the skip's video never plays, so the bot goes back to the grooming and
// tries the skip again later, instead of tapping WATCH for ever.
TEST_F(AutoplayAtTheChair, ASkipWhoseVideoCannotPlayGoesBackToTheGrooming)
{
    SeatCustomerAndWalkIn(1, kStartingViews[0]);
    area->SeatedSeat()->ThickCharacterHead->setEnabled(false);
    AutoPlayer bot({});
    bot.Attach(*engine);
    PlayUntil(bot, [&] { return std::count(steps.begin(), steps.end(), "skip the customer") == 2; }, 120.0);
    bot.Detach();
    EXPECT_FALSE(bot.stuck()) << bot.stuckReport();
    // The skip's popup lies over the no-internet message: back first, then the message.
    EXPECT_TRUE(TookInOrder({"skip the customer", "watch the ad to skip", "go back to the grooming",
                             "close the no-internet message", "groom with the tool", "skip the customer"}))
        << Road();
    EXPECT_TRUE(area->isWorking) << "the customer is still in the chair";
}

// Offline, a customer who wants a paint for sale beyond the cash can never be finished:
// the bot tries the skip, backs out when no video comes, grooms on with what it has, and
// once the skip popup offers it lets the customer go unpaid rather than buying what it
// cannot pay for.
TEST_F(AutoplayAtTheChair, APaintBeyondTheCashWithNoVideoIsLetGoUnpaid)
{
    SeatCustomerAndWalkIn(kColouring, kStartingViews[0], kPaintForSale);
    AutoPlayer::Options options;
    options.chances = {0, 0, 0, 0, 0, 0, 0, 0};
    options.patience = 30.0;
    AutoPlayer bot(options);
    bot.Attach(*engine);
    PlayUntil(bot, [&] { return Visited("let the customer go") && !area->isWorking; }, 120.0);
    bot.Detach();
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport() << Road();
    EXPECT_TRUE(TookInOrder({"skip the customer", "watch the ad to skip", "go back to the grooming",
                             "close the no-internet message", "groom in a colour it cannot buy", "skip the customer",
                             "watch the ad to skip", "let the customer go"}))
        << Road();
    EXPECT_FALSE(Visited("close the cash message")) << "asked to buy a paint it could not pay for" << Road();
    EXPECT_FALSE(area->isWorking) << "the customer has left the chair";
}

} // namespace
} // namespace bd::test
