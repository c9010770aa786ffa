#include <gtest/gtest.h>

#include "frontend/LoadingInGame.h"
#include "game/AICharacterControl.h"
#include "game/FootStep.h"
#include "game/GameplayController.h"
#include "game/SofaSittingHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The real shop scene as its builder wires it: the day's controller with its room,
// screens and buttons.
class ShopSceneTest : public FrontendTest {
protected:
    void OpenShop(int tutorial, int day, float cash = 0.0f)
    {
        prefs.SetInt("Tutorial", tutorial);
        prefs.SetInt("Day", day);
        prefs.SetFloat("Cash", cash);
        Load(SceneTable::Shop.name);
        Step();
        controller = GameplayController::instance;
        ASSERT_NE(controller, nullptr);
    }
    std::string TextOf(std::string_view name) const
    {
        GameObject* object = Find(name);
        return object != nullptr && object->GetComponent<Text>() != nullptr ? object->GetComponent<Text>()->text : "<none>";
    }

    GameplayController* controller = nullptr;
};

TEST_F(ShopSceneTest, EveryReferenceTheDayUsesIsPlaced)
{
    OpenShop(1, 3);
    const GameplayController& c = *controller;
    EXPECT_NE(c.Character, nullptr);
    EXPECT_NE(c.characterPlace, nullptr);
    ASSERT_EQ(c.sofaArea.size(), 2u);
    for (SofaSittingHandler* sofa : c.sofaArea) {
        ASSERT_NE(sofa, nullptr);
        EXPECT_TRUE(sofa->CompareTag("Sofa"));
        EXPECT_EQ(sofa->sittingPoints.size(), 3u);
    }
    EXPECT_NE(c.outsidePoint, nullptr);
    for (const void* field : {static_cast<const void*>(c.CashText), static_cast<const void*>(c.ObjectiveText),
                              static_cast<const void*>(c.DayText), static_cast<const void*>(c.ObjectivePopup),
                              static_cast<const void*>(c.DayPopup), static_cast<const void*>(c.WatchAdCash),
                              static_cast<const void*>(c.AdNotAvailblePopup), static_cast<const void*>(c.NoInternetPopup),
                              static_cast<const void*>(c.gotCashPopup), static_cast<const void*>(c.DayEndPopup),
                              static_cast<const void*>(c.watchAdButton), static_cast<const void*>(c.DayEndCustomer),
                              static_cast<const void*>(c.DayEndCash), static_cast<const void*>(c.DayEndTotalCash),
                              static_cast<const void*>(c.AdComingPopup), static_cast<const void*>(c.adComingText)}) {
        EXPECT_NE(field, nullptr);
    }
    EXPECT_NE(LoadingInGame::instance, nullptr);
}

TEST_F(ShopSceneTest, ARegularDayOpensOnItsObjectiveWithTheHudFilled)
{
    OpenShop(1, 3, 152.5f);
    EXPECT_TRUE(Shown("ObjectivePopup"));
    EXPECT_TRUE(Shown("DayPopup"));
    EXPECT_EQ(TextOf("DayText"), "3");
    EXPECT_EQ(TextOf("ObjectiveText"), "6");
    EXPECT_EQ(TextOf("Goal"), "Serve 6 customers") << "the popup repeats the quota";
    EXPECT_EQ(TextOf("CashText"), "152.5");
    EXPECT_TRUE(LogHas("progression Start GamePlay Day_3"));

    Press("ObjectiveCloseBtn");
    EXPECT_FALSE(Shown("ObjectivePopup"));
    EXPECT_TRUE(Shown("DayPopup"));
    EXPECT_FALSE(controller->isDayCompleted);
}

TEST_F(ShopSceneTest, TheTutorialDayHasNoObjectiveAndNoDayNumber)
{
    OpenShop(0, 1);
    EXPECT_FALSE(Shown("ObjectivePopup"));
    EXPECT_FALSE(Shown("DayPopup"));
    EXPECT_EQ(TextOf("ObjectiveText"), "2");
    EXPECT_TRUE(LogHas("progression Start GamePlay Day_0"));
}

TEST_F(ShopSceneTest, TheCashButtonOpensTheOfferAndItsButtonsLeadOn)
{
    OpenShop(1, 2);
    Press("ObjectiveCloseBtn");
    Run(2.0); // the ads load
    Press("WatchAdCashBtn");
    EXPECT_TRUE(Shown("WatchAdCash"));
    Press("WatchAdNoBtn");
    EXPECT_FALSE(Shown("WatchAdCash"));

    Device::SetSimulatedOffline(true);
    Press("WatchAdCashBtn");
    Press("WatchAdYesBtn");
    EXPECT_TRUE(Shown("NoInternetPopup"));
    Press("NoInternetCloseBtn");
    EXPECT_FALSE(Shown("NoInternetPopup"));
    EXPECT_FALSE(Shown("WatchAdCash"));
}

TEST_F(ShopSceneTest, TheEndOfDayScreenShowsItsAmountsAndItsButtonsLeave)
{
    OpenShop(1, 1, 20.0f);
    Press("ObjectiveCloseBtn");
    controller->updateCashValue(12.5f);
    controller->CheckEndDay();
    controller->updateCashValue(18.0f);
    controller->CheckEndDay();
    EXPECT_TRUE(Shown("DayEndPopup"));
    EXPECT_TRUE(Shown("LoadingPopup")) << "the in-game overlay covers the switch";
    EXPECT_EQ(TextOf("Amount"), "2") << "customers served";
    EXPECT_EQ(controller->DayEndCash->text, "30.5$");
    EXPECT_EQ(controller->DayEndTotalCash->text, "50.5$");
    Run(6.0);
    EXPECT_FALSE(Shown("LoadingPopup"));
    EXPECT_TRUE(Shown("DoubleCashBtn"));

    Press("NextDayBtn");
    RunUntilScene(SceneTable::Loading.name);
    EXPECT_EQ(GameManager::Instance().SceneToLoad, SceneTable::Shop.buildIndex);
}

TEST_F(ShopSceneTest, TheFootstepTrailRunsFromTheStreetToTheDoor)
{
    OpenShop(1, 2);
    GameObject* trailObject = Find("FootStepTrail");
    ASSERT_NE(trailObject, nullptr);
    FootStep& trail = *trailObject->GetComponent<FootStep>();
    ASSERT_GE(trail.FootStepList.size(), 3u);
    EXPECT_FALSE(trail.FootStepList.front()->activeSelf());
    Run(trail.delayTime + 0.05);
    EXPECT_TRUE(trail.FootStepList.front()->activeSelf());
    const Vector3 first = trail.FootStepList.front()->transform().position();
    const Vector3 last = trail.FootStepList.back()->transform().position();
    const Vector3 door = Find("Door")->transform().position();
    EXPECT_LT((last - door).magnitude(), (first - door).magnitude()) << "walking order leads to the door";
}

TEST_F(ShopSceneTest, CustomersComeToTheSofasOfTheRoom)
{
    OpenShop(1, 2);
    Run(5.2);
    GameObject* customer = Find("Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->activeSelf());
    EXPECT_EQ(customer->GetComponent<AICharacterControl>()->sofa, controller->sofaArea[0]);
}

TEST_F(ShopSceneTest, TheRoomBlocksWhereItHasWallsAndLetsThroughTheDoor)
{
    OpenShop(1, 2);
    Physics::SyncTransforms();
    const Vector3 start = Find("PlayerStart")->transform().position() + Vector3{0.0f, 1.2f, 0.0f};
    const Vector3 door = Find("Door")->transform().position() + Vector3{0.0f, 1.2f, 0.0f};
    const Vector3 window = Find("Window")->transform().position();
    auto hitName = [](Vector3 from, Vector3 towards, float* distance = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast(from, (towards - from).normalized(), hit, 100.0f, Physics::kDefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore)) {
            return std::string("<nothing>");
        }
        if (distance != nullptr) {
            *distance = hit.distance;
        }
        return hit.collider->gameObject().name();
    };
    EXPECT_EQ(hitName(start, start - Vector3{0, 5, 0}), "Pavement");
    EXPECT_EQ(hitName(start, window), "Window");
    float throughDoor = 0.0f;
    const std::string inside = hitName(start, door, &throughDoor);
    EXPECT_GT(throughDoor, (door - start).magnitude() + 1.0f) << "the ray went through the door and met " << inside;
    EXPECT_EQ(hitName(start, start + Vector3{0, 0, -10}), "Kerb Bound") << "the street ends at the kerb";
}

TEST_F(ShopSceneTest, ThePreviewEndsItsDayAndLeavesTheStoredProgress)
{
    prefs.SetInt("Tutorial", 1);
    prefs.SetInt("Day", 3);
    prefs.SetFloat("Cash", 40.0f);
    Load(SceneTable::ShopDayEnd.name);
    Step(3);
    EXPECT_TRUE(Shown("DayEndPopup"));
    EXPECT_EQ(GameplayController::instance->DayEndCustomer->text, "6");
    EXPECT_EQ(prefs.GetInt("Day"), 3);
    EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
    EXPECT_EQ(prefs.GetFloat("Cash"), 40.0f);
}

} // namespace
} // namespace bd::test
