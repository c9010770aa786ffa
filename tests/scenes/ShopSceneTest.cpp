/*
 * Drives the whole shop scene through its prefs, buttons, keys and frames, and checks what a
 * player would see, hear or bump into. Each test picks its starting day by storing prefs and then
 * loading the scene, since the scene reads them as it starts. Regular days open under an objective
 * popup, which most of the flows close before going on. The later tests leave the screens for the
 * room itself, using rays, walking and recorded sounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "frontend/LoadingInGame.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/FootStep.h"
#include "game/day/GameplayController.h"
#include "game/customers/SofaSittingHandler.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The real shop scene as its builder wires it: the day's controller with its room,
// screens and buttons.
class ShopSceneTest : public FrontendTest {
protected:
    // The prefs have to be stored before the load to decide which day opens. Calling it again
    // within a test loads the shop afresh and points controller at the new instance.
    void OpenShop(int tutorial, int day, float cash = 0.0f)
    {
        prefs.SetInt(PrefKeys::Tutorial, tutorial);
        prefs.SetInt(PrefKeys::Day, day);
        prefs.SetFloat(PrefKeys::Cash, cash);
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

    // Belongs to the scene loaded by OpenShop. Once a test moves on to another scene, it has to go
    // through GameplayController::instance instead.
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
    // The fields have different pointer types, and a braced list needs a single one, hence the
    // casts to const void*.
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
    EXPECT_TRUE(Shown(UiNames::ObjectivePopup));
    EXPECT_TRUE(Shown(UiNames::DayPopup));
    EXPECT_EQ(TextOf(UiNames::DayText), "3");
    // The quota grows with the day: 6 customers on day 3, while the end-of-day tests below reach
    // the end after 2 on day 1 and 4 on day 2.
    EXPECT_EQ(TextOf(UiNames::ObjectiveText), "6");
    EXPECT_EQ(TextOf("Goal"), "Serve 6 customers") << "the popup repeats the quota";
    EXPECT_EQ(TextOf("ServedText"), "0 / 6");
    EXPECT_EQ(TextOf(UiNames::CashText), "152.5");
    EXPECT_TRUE(LogHas("progression Start GamePlay Day_3"));

    Press(UiNames::ObjectiveCloseBtn);
    EXPECT_FALSE(Shown(UiNames::ObjectivePopup));
    EXPECT_TRUE(Shown(UiNames::DayPopup));
    // isDayCompleted is also true while the objective popup is up, so closing the popup is what
    // clears it.
    EXPECT_FALSE(controller->isDayCompleted);
}

TEST_F(ShopSceneTest, TheTutorialDayHasNoObjectiveAndNoDayNumber)
{
    OpenShop(0, 1);
    EXPECT_FALSE(Shown(UiNames::ObjectivePopup));
    EXPECT_FALSE(Shown(UiNames::DayPopup));
    EXPECT_EQ(TextOf(UiNames::ObjectiveText), "1") << "the guide ends the day after its one customer";
    Step();
    EXPECT_EQ(TextOf("ServedText"), "0 / 1");
    // The tutorial is logged as day 0 although the stored day is 1.
    EXPECT_TRUE(LogHas("progression Start GamePlay Day_0"));
}

TEST_F(ShopSceneTest, TheCashButtonOpensTheOfferAndItsButtonsLeadOn)
{
    OpenShop(1, 2);
    Press(UiNames::ObjectiveCloseBtn);
    Run(2.0); // the ads load
    Press(UiNames::WatchAdCashBtn);
    EXPECT_TRUE(Shown(UiNames::WatchAdCash));
    Press(UiNames::WatchAdNoBtn);
    EXPECT_FALSE(Shown(UiNames::WatchAdCash));

    // Going offline before the offer is reopened makes its yes button lead to the notice instead
    // of an ad. Closing the notice must not bring the offer back.
    Device::SetSimulatedOffline(true);
    Press(UiNames::WatchAdCashBtn);
    Press(UiNames::WatchAdYesBtn);
    EXPECT_TRUE(Shown(UiNames::NoInternetPopup));
    Press(UiNames::NoInternetCloseBtn);
    EXPECT_FALSE(Shown(UiNames::NoInternetPopup));
    EXPECT_FALSE(Shown(UiNames::WatchAdCash));
}

// 167772.16 is 16777216 cents, or 2 to the 24th, the point past which a float can no longer count
// single cents. Floats of this size lie 1/64 apart, so the stored pref is really 167772.15625 and
// has to be brought back to whole cents on loading.
TEST_F(ShopSceneTest, AnOldStoreTotalLoadsToItsCentsAndPaymentsStayExactAboveWhatAFloatHolds)
{
    OpenShop(1, 1, 167772.16f); // as an earlier build stored it
    EXPECT_EQ(TextOf(UiNames::CashText), "167772.16");
    Press(UiNames::ObjectiveCloseBtn);
    controller->updateCashValue(0.01f); // a float sum would have made it 167772.18
    EXPECT_EQ(TextOf(UiNames::CashText), "167772.17");
    controller->updateCashValue(18.0f);
    EXPECT_EQ(TextOf(UiNames::CashText), "167790.17");
    controller->CheckEndDay();
    // The day's takings are 0.01 + 18.00 = 18.01, and the total is 167772.16 + 18.01 = 167790.17.
    EXPECT_EQ(controller->DayEndCash->text, "18.01$");
    EXPECT_EQ(controller->DayEndTotalCash->text, "167790.17$");
}

TEST_F(ShopSceneTest, TheEndOfDayScreenShowsItsAmountsAndItsButtonsLeave)
{
    OpenShop(1, 1, 20.0f);
    Press(UiNames::ObjectiveCloseBtn);
    controller->updateCashValue(12.5f);
    controller->CheckEndDay();
    // Second payment of a day with a quota of 2, so the check after it ends the day.
    controller->updateCashValue(18.0f);
    controller->CheckEndDay();
    EXPECT_TRUE(Shown(UiNames::DayEndPopup));
    EXPECT_TRUE(Shown(UiNames::LoadingPopup)) << "the in-game overlay covers the switch";
    EXPECT_EQ(TextOf(UiNames::ResultAmount), "2") << "customers served";
    // The day's own takings are 12.5 + 18 = 30.5; with the 20 already stored the total is 50.5.
    EXPECT_EQ(controller->DayEndCash->text, "30.5$");
    EXPECT_EQ(controller->DayEndTotalCash->text, "50.5$");
    Run(6.0);
    EXPECT_FALSE(Shown(UiNames::LoadingPopup));
    EXPECT_TRUE(Shown(UiNames::DoubleCashBtn));

    Press(UiNames::NextDayBtn);
    RunUntilScene(SceneTable::Loading.name);
    // The next day goes by way of the loading scene, so the shop is not open yet; only the scene
    // to load after it can be checked here.
    EXPECT_EQ(GameManager::Instance().SceneToLoad, SceneTable::Shop.buildIndex);
}

TEST_F(ShopSceneTest, NextDayStartsTheFollowingDayAfreshThroughTheLoadingScreen)
{
    OpenShop(1, 2, 10.0f);
    Press(UiNames::ObjectiveCloseBtn);
    // Four payments of 5 fill day 2's quota and raise the cash from 10 to 30, the amount expected
    // after the reload.
    for (int paid = 0; paid < 4; ++paid) {
        controller->updateCashValue(5.0f);
        controller->CheckEndDay();
    }
    ASSERT_TRUE(Shown(UiNames::DayEndPopup));
    Run(6.0); // the overlay and its interstitial
    // The wait in the line above may end while an ad still covers the screen, and the next-day
    // button has to be pressed after it is gone.
    RunUntil([] { return !Ads::sdk().isShowingFullscreen(); });
    Press(UiNames::NextDayBtn);
    RunUntilScene(SceneTable::Loading.name);
    RunUntilScene(SceneTable::Shop.name);
    Step();
    EXPECT_EQ(TextOf(UiNames::DayText), "3");
    EXPECT_EQ(TextOf("Goal"), "Serve 6 customers");
    EXPECT_EQ(TextOf(UiNames::CashText), "30");
    // Read through instance because the shop has been loaded a second time; controller still
    // points at the one from the first load.
    EXPECT_EQ(GameplayController::instance->customerCount, 0);
    Press(UiNames::ObjectiveCloseBtn);
    Press(UiNames::SettingOpenButton);
    EXPECT_TRUE(Shown(UiNames::SettingPanelPopup)) << "nothing from the last day still holds the screen";
}

TEST_F(ShopSceneTest, TheFootstepTrailRunsFromTheStreetToTheDoor)
{
    OpenShop(1, 2);
    GameObject* trailObject = Find("FootStepTrail");
    ASSERT_NE(trailObject, nullptr);
    FootStep& trail = *trailObject->GetComponent<FootStep>();
    ASSERT_GE(trail.FootStepList.size(), 3u);
    EXPECT_FALSE(trail.FootStepList.front()->activeSelf());
    // The first step appears after delayTime; the extra 0.05 leaves room for the frame in which
    // that time runs out.
    Run(trail.delayTime + 0.05);
    EXPECT_TRUE(trail.FootStepList.front()->activeSelf());
    const Vector3 first = trail.FootStepList.front()->transform().position();
    const Vector3 last = trail.FootStepList.back()->transform().position();
    const Vector3 door = Find("Door")->transform().position();
    // Only the two ends are compared: the last step has to lie nearer the door than the first.
    EXPECT_LT((last - door).magnitude(), (first - door).magnitude()) << "walking order leads to the door";
}

TEST_F(ShopSceneTest, CustomersComeToTheSofasOfTheRoom)
{
    OpenShop(1, 2);
    // Long enough for the first customer to appear, who has to be given the first sofa in the
    // list.
    Run(5.2);
    GameObject* customer = Find("Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->activeSelf());
    EXPECT_EQ(customer->GetComponent<AICharacterControl>()->sofa, controller->sofaArea[0]);
}

// The nearest solid the ray meets (triggers ignored), or "<nothing>".
std::string SolidAhead(Vector3 from, Vector3 direction, float* distance = nullptr)
{
    RaycastHit hit;
    // Normalizing lets callers pass a direction of any length and still read the distance in world
    // units. Anything beyond 60 counts as nothing.
    if (!Physics::Raycast(from, direction.normalized(), hit, 60.0f, Physics::kDefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore)) {
        return "<nothing>";
    }
    // A miss returns earlier and leaves the caller's value as it was, so callers start from 0 and
    // have to allow for that.
    if (distance != nullptr) {
        *distance = hit.distance;
    }
    return hit.collider->gameObject().name();
}

TEST_F(ShopSceneTest, TheRoomsCollidersCloseTheShopAndTheStreet)
{
    OpenShop(1, 2);
    Physics::SyncTransforms();
    const Vector3 up{0.0f, 1.0f, 0.0f};
    // Rays start one unit above the markers, so that the level ones pass over the floor instead of
    // starting in it.
    const Vector3 start = Find("PlayerStart")->transform().position() + up;
    EXPECT_EQ(SolidAhead(start, -up), "Col_Floor");
    for (const char* place : {"PlayerStart", "OutsidePoint", "FootstepStart"}) {
        const Vector3 from = Find(place)->transform().position() + up;
        // Sixteen steps of 22.5 degrees make a full turn; the last factor converts degrees to
        // radians. For i = 4 the angle is 90 degrees and the ray points along +x.
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 22.5f * 0.01745329f;
            EXPECT_NE(SolidAhead(from, {std::sin(angle), 0.0f, std::cos(angle)}), "<nothing>")
                << "an open way out of the shop and the street from " << place << " at " << i * 22.5f << " degrees";
        }
    }
    // The doorway itself is open: its panels slide, they do not block.
    const Transform& door = Find("Door")->transform();
    float clear = 0.0f;
    // The ray starts one unit behind the door, so more than 2 clear means over one unit free
    // beyond it. Should nothing be hit, clear stays 0 and the check fails.
    SolidAhead(door.position() + up - door.forward() * 1.0f, door.forward(), &clear);
    EXPECT_GT(clear, 2.0f) << "the way in through the door";
}

TEST_F(ShopSceneTest, ThePlayerWalksInTheRoomAndIsStoppedByItsWalls)
{
    OpenShop(1, 2);
    Press(UiNames::ObjectiveCloseBtn);
    GameObject* player = Find("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 from = player->transform().position();
    Input::feed().PressKey(KeyCode::W);
    Run(1.0);
    const Vector3 walked = player->transform().position() - from;
    EXPECT_GT(walked.magnitude(), 1.0f) << "W walks the player forward";
    // The key is still down from the first second of walking, so the player keeps pushing against
    // whatever stopped it.
    Run(20.0); // far longer than any room is deep
    Input::feed().ReleaseKey(KeyCode::W);
    Step();
    const Vector3 at = player->transform().position();
    EXPECT_NEAR(at.y, from.y, 0.1f) << "still on the floor";
    EXPECT_LT((at - from).magnitude(), 20.0f) << "a wall stopped the walk";
    float ahead = 0.0f;
    // This check has to go with the next one: on a miss ahead stays 0, which alone would pass as
    // standing close to a wall.
    EXPECT_NE(SolidAhead(at + Vector3{0.0f, 1.0f, 0.0f}, player->transform().forward(), &ahead), "<nothing>");
    EXPECT_LT(ahead, 1.2f) << "the player stands at what it walked into";
}

TEST_F(ShopSceneTest, FootstepsAreHeardOnlyWithSoundEffectsOn)
{
    // The loop value is stored as the sound effects pref: steps have to be heard with 1 and be
    // absent with 0.
    for (int music : {1, 0}) {
        prefs.SetInt(PrefKeys::SettingsSetUpDone, 1);
        prefs.SetInt(PrefKeys::SoundEffects, music);
        OpenShop(1, 2);
        Press(UiNames::ObjectiveCloseBtn);
        // A new recorder for each pass, so that steps heard in the first cannot count in the
        // second.
        AudioRecorder sounds;
        Input::feed().PressKey(KeyCode::W);
        Run(1.5);
        Input::feed().ReleaseKey(KeyCode::W);
        Step();
        EXPECT_EQ(sounds.count("Footstep") > 0, music == 1) << "Music=" << music;
    }
}

TEST_F(ShopSceneTest, TheDoorOpensForThePlayerAndIsHeardOnlyWithoutADayPopup)
{
    OpenShop(1, 2);
    ASSERT_TRUE(controller->isDayCompleted) << "the objective popup is up";
    GameObject* player = Find("Player");
    const Transform& door = Find("Door")->transform();
    // Records from before the first visit to the door, so the counts add up over the whole test:
    // exactly one at the end also shows that the silent visit left nothing behind.
    AudioRecorder sounds;
    auto* sound = SoundManager::instance;
    ASSERT_NE(sound, nullptr);

    // Standing in the doorway opens the door; the objective popup keeps it silent.
    player->transform().setPosition(door.position());
    Run(0.5);
    // Four units along the door's forward is far enough away for it to close again.
    player->transform().setPosition(door.position() + door.forward() * 4.0f);
    Run(0.5);
    EXPECT_EQ(sounds.count(sound->DoorOpenSound->name()) + sounds.count(sound->DoorCloseSound->name()), 0u);

    // Closing the popup is the only difference between the two visits, so it has to be what lets
    // the door be heard.
    Press(UiNames::ObjectiveCloseBtn);
    player->transform().setPosition(door.position());
    Run(0.5);
    EXPECT_EQ(sounds.count(sound->DoorOpenSound->name()), 1u);
    player->transform().setPosition(door.position() + door.forward() * 4.0f);
    Run(0.5);
    EXPECT_EQ(sounds.count(sound->DoorCloseSound->name()), 1u);
}

// The preview scene is loaded directly, without OpenShop, so controller stays null here and
// instance is used. It shows day 3's full quota of 6 as served, yet the prefs must read as they
// were stored.
TEST_F(ShopSceneTest, ThePreviewEndsItsDayAndLeavesTheStoredProgress)
{
    prefs.SetInt(PrefKeys::Tutorial, 1);
    prefs.SetInt(PrefKeys::Day, 3);
    prefs.SetFloat(PrefKeys::Cash, 40.0f);
    Load(SceneTable::ShopDayEnd.name);
    Step(3);
    EXPECT_TRUE(Shown(UiNames::DayEndPopup));
    EXPECT_EQ(GameplayController::instance->DayEndCustomer->text, "6");
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 3);
    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
    // An exact comparison is right here: 40 has an exact float value, and the pref is expected to
    // be untouched.
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 40.0f);
}

} // namespace
} // namespace bd::test
