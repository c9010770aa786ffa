/*
 * Feeds mouse and touch input to the menu fixture and checks which button is clicked, what is
 * selected and whether the pointer counts as over the UI. Input takes effect when the engine
 * steps, so a test feeds an event, steps a frame and then reads the recorded names or the button's
 * state. A click needs a press and a release, which is why many tests change the menu between the
 * two. The last test lays a simulated full-screen ad over the menu and resets the shared ad and
 * network state when it is done.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/ads/Ads.h"
#include "platform/device/Device.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "tests/support/UITestSupport.h"

namespace bd {
namespace {

using test::MenuFixture;

struct HitCase {
    const char* name;
    // May be empty (nullptr in the table), which leaves the menu as the fixture built it, with the
    // popup closed.
    std::function<void(MenuFixture&)> setup;
    Vector2 tap;
    const char* clicked; // comma-separated object names, "" for none
};

TEST(EventSystemHits, TapsGoToTheTopmostTargetOnly)
{
    auto open = [](MenuFixture& m) { m.popup->SetActive(true); };
    // Points are in the 1280 x 720 layout of MenuFixture. PlayBtn spans x 490..790, so (500, 360)
    // is 10 units inside its left edge. The lower left point (100, 50) lies in both Back and
    // Front, so the name that comes out tells which of them was on top.
    const HitCase cases[] = {
        {"a tap on a button clicks it", nullptr, test::kPlayPoint, "PlayBtn"},
        {"a tap on the label clicks the button under it", nullptr, {500, 360}, "PlayBtn"},
        {"a tap on empty screen clicks nothing", nullptr, test::kEmptyPoint, ""},
        {"of two siblings the later one is on top", nullptr, test::kLowerLeftPoint, "Front"},
        {"an open popup blocks the menu behind its panel", open, test::kPlayPoint, ""},
        {"an open popup's dimmer blocks the rest of the screen", open, test::kSettingsPoint, ""},
        {"the popup's own button works (higher sorting order, though made first)", open, test::kClosePoint,
         "CloseBtn"},
        {"a popup faded to alpha 0 takes no clicks",
         [&](MenuFixture& m) {
             open(m);
             // The popup is opened first so that alpha alone decides: a closed popup would let
             // this tap reach PlayBtn anyway.
             m.popupGroup->alpha = 0.0f;
         },
         test::kPlayPoint, "PlayBtn"},
        {"a popup that does not block raycasts lets taps through",
         [&](MenuFixture& m) {
             open(m);
             m.popupGroup->blocksRaycasts = false;
         },
         test::kPlayPoint, "PlayBtn"},
        {"a non-interactable popup still blocks, and its buttons do nothing",
         [&](MenuFixture& m) {
             open(m);
             // The tap at (640, 240) is inside CloseBtn, so without this flag the case would
             // record "CloseBtn".
             m.popupGroup->interactable = false;
         },
         test::kClosePoint, ""},
        {"a non-interactable button takes no click", [](MenuFixture& m) { m.play->interactable = false; },
         test::kPlayPoint, ""},
        {"an inactive button neither clicks nor blocks", [](MenuFixture& m) { m.front->gameObject().SetActive(false); },
         test::kLowerLeftPoint, "Back"},
        {"a disabled Button component takes no click", [](MenuFixture& m) { m.play->setEnabled(false); },
         test::kPlayPoint, ""},
        {"a disabled event system clicks nothing",
         [](MenuFixture&) { EventSystem::current->setEnabled(false); }, test::kPlayPoint, ""},
    };
    for (const HitCase& c : cases) {
        // A new fixture for each case keeps its changed flags and recorded clicks out of the next
        // one.
        MenuFixture menu;
        if (c.setup) {
            c.setup(menu);
        }
        menu.Tap(c.tap);
        EXPECT_EQ(c.clicked, menu.Clicked()) << c.name;
    }
}

TEST(EventSystemClicks, AClickIsDownAndUpOnTheSameButton)
{
    MenuFixture menu;
    menu.Down(test::kPlayPoint);
    EXPECT_TRUE(menu.play->isPressed());
    EXPECT_EQ(menu.play->pressedColor, menu.play->currentTint());
    // Neither button may be clicked: PlayBtn had the press but not the release, SettingsBtn the
    // release but not the press.
    menu.Up(test::kSettingsPoint); // slid off onto another button
    EXPECT_EQ("", menu.Clicked());
    EXPECT_FALSE(menu.play->isPressed());

    menu.Down(test::kPlayPoint);
    // The mouse button stays down during this move, so the press still belongs to PlayBtn when the
    // release comes back to it. The path between the two does not matter.
    Input::feed().MoveMouse(test::kEmptyPoint);
    menu.engine.Step(test::kFrame);
    menu.Up(test::kPlayPoint); // wandered off and came back
    EXPECT_EQ("PlayBtn", menu.Clicked());
}

TEST(EventSystemClicks, RealTouchesClickLikeTheMouse)
{
    MenuFixture menu;
    // Two fingers go down in the same frame and come up in the same frame, so each press has to be
    // matched to its release by finger id. Finger 42 is cancelled right where it began, which
    // leaves its phase as the sole reason SettingsBtn is not clicked.
    Input::feed().Touch(42, TouchPhase::Began, test::kSettingsPoint);
    Input::feed().Touch(43, TouchPhase::Began, test::kPlayPoint);
    menu.engine.Step(test::kFrame);
    Input::feed().Touch(43, TouchPhase::Ended, test::kPlayPoint);
    Input::feed().Touch(42, TouchPhase::Canceled, test::kSettingsPoint); // a cancelled touch clicks nothing
    menu.engine.Step(test::kFrame);
    EXPECT_EQ("PlayBtn", menu.Clicked());
}

TEST(EventSystemClicks, AButtonSwitchedOffWhileHeldIsNotClickedAndNotLeftPressed)
{
    MenuFixture menu;
    menu.Down(test::kPlayPoint);
    menu.play->gameObject().SetActive(false);
    menu.Up(test::kPlayPoint);
    // Switched on again before the checks, so that a pressed state kept from before the switch-off
    // would show up here.
    menu.play->gameObject().SetActive(true);
    EXPECT_FALSE(menu.play->isPressed());
    EXPECT_EQ("", menu.Clicked());
}

TEST(EventSystemClicks, AButtonDestroyedWhileHeldAndSelectedIsForgotten)
{
    MenuFixture menu;
    menu.Down(test::kPlayPoint);
    // The button has to be selected at this point, or the null check at the end would prove
    // nothing.
    ASSERT_EQ(&menu.play->gameObject(), EventSystem::current->currentSelectedGameObject());
    Destroy(&menu.play->gameObject());
    menu.engine.Step(test::kFrame); // destroyed at the end of this frame
    menu.Up(test::kPlayPoint);      // must not touch the freed button
    // From here on menu.play points to a destroyed object, so the checks use the event system and
    // the recorded names instead.
    EXPECT_EQ(nullptr, EventSystem::current->currentSelectedGameObject());
    EXPECT_EQ("", menu.Clicked());
}

TEST(EventSystemClicks, ClosingThePopupFromItsButtonFreesTheMenu)
{
    MenuFixture menu;
    // Runs after the fixture's own listener, which was added earlier, so "CloseBtn" is recorded
    // before the popup closes.
    menu.close->onClick.AddListener([&] { menu.popup->SetActive(false); });
    menu.settings->onClick.AddListener([&] { menu.popup->SetActive(true); });
    menu.Tap(test::kSettingsPoint);
    menu.Tap(test::kPlayPoint); // blocked by the popup
    menu.Tap(test::kClosePoint);
    menu.Tap(test::kPlayPoint);
    // Four taps leave three names: the first tap on PlayBtn fell while the popup was open.
    EXPECT_EQ("SettingsBtn,CloseBtn,PlayBtn", menu.Clicked());
}

TEST(EventSystemSelection, SetOnAButtonPressClearedByAPressOutsideTheUI)
{
    MenuFixture menu;
    EventSystem& events = *EventSystem::current;
    EXPECT_EQ(nullptr, events.currentSelectedGameObject());
    menu.Tap(test::kPlayPoint);
    EXPECT_EQ(&menu.play->gameObject(), events.currentSelectedGameObject());
    menu.Down(test::kEmptyPoint);
    // Checked before the release, because the press alone must clear the selection.
    EXPECT_EQ(nullptr, events.currentSelectedGameObject());
    menu.Up(test::kEmptyPoint);

    // A press made from code selects the button too, with no pointer involved.
    menu.settings->Press();
    EXPECT_EQ(&menu.settings->gameObject(), events.currentSelectedGameObject());
}

TEST(EventSystemPointer, IsPointerOverGameObjectSeesRaycastTargetsOnly)
{
    MenuFixture menu;
    EventSystem& events = *EventSystem::current;
    EXPECT_FALSE(events.IsPointerOverGameObject()); // no mouse yet, no touches
    struct Case {
        Vector2 at;
        bool popupOpen;
        bool over;
    };
    const Case cases[] = {
        {test::kPlayPoint, false, true},
        {test::kEmptyPoint, false, false},
        {test::kEmptyPoint, true, true}, // the popup's dimmer is UI too
    };
    for (const Case& c : cases) {
        menu.popup->SetActive(c.popupOpen);
        // No mouse button goes down here: hovering is enough to count as over the UI.
        Input::feed().MoveMouse(c.at);
        menu.engine.Step(test::kFrame);
        EXPECT_EQ(c.over, events.IsPointerOverGameObject()) << c.at.x << "," << c.at.y;
    }
    Input::feed().Touch(1, TouchPhase::Began, test::kEmptyPoint);
    // The last case left the popup open, and its dimmer would otherwise lie under the finger.
    menu.popup->SetActive(false);
    menu.engine.Step(test::kFrame);
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_FALSE(events.IsPointerOverGameObject(Input::GetTouch(0).fingerId));
    EXPECT_FALSE(events.IsPointerOverGameObject(7)); // no such finger
}

TEST(ButtonPress, PressClicksOnlyAnActiveInteractableButton)
{
    MenuFixture menu;
    EXPECT_TRUE(menu.play->Press());
    menu.play->interactable = false;
    EXPECT_FALSE(menu.play->Press());
    EXPECT_EQ(menu.play->disabledColor, menu.play->currentTint());
    menu.play->interactable = true;
    // The button itself is still active and interactable; its canvas being off must be enough to
    // refuse the press.
    menu.menu->gameObject().SetActive(false);
    EXPECT_FALSE(menu.play->Press());
    EXPECT_EQ("PlayBtn", menu.Clicked());
}

TEST(FindButton, FindsActiveButtonsByObjectNameInEitherScene)
{
    MenuFixture menu;
    EXPECT_EQ(menu.play, ui::FindButton("PlayBtn"));
    EXPECT_EQ(nullptr, ui::FindButton("CloseBtn")); // its popup is closed
    EXPECT_EQ(nullptr, ui::FindButton("Nope"));
    // Keeps the overlay across scene loads, so the lookup below has to find a button outside the
    // active scene as well.
    DontDestroyOnLoad(menu.overlay->gameObject());
    menu.popup->SetActive(true);
    EXPECT_EQ(menu.close, ui::FindButton("CloseBtn"));
}

} // namespace
} // namespace bd

namespace bd {
namespace {

TEST(EventSystemClicks, AFullScreenAdTakesThePressesMeantForItsCloseButton)
{
    test::MenuFixture menu;
    Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork); // ads fill only online
    SimulatedAdNetwork& ads = Ads::simulatedNetwork();
    ads.Reset(7);
    // With no load delay, the single Pump after LoadInterstitial is enough to have the ad ready to
    // show.
    ads.setDefaultLoadDelay(0.0f);
    ads.setPlayerClosesAds(true);
    ads.Initialize();
    ads.LoadInterstitial("unit");
    ads.Pump(0.1f);
    ads.ShowInterstitial("unit");
    ads.Pump(0.1f);
    ASSERT_TRUE(ads.isShowingFullscreen());

    menu.Tap(test::kPlayPoint);
    EXPECT_TRUE(menu.clicks.empty());

    ads.CloseCurrentAd();
    ads.Pump(0.1f);
    // The same tap as before now gets through, which shows that the ad was what held it back.
    menu.Tap(test::kPlayPoint);
    EXPECT_EQ(std::vector<std::string>{"PlayBtn"}, menu.clicks);
    // The ad network and the reachability setting are shared and outlive the fixture, so both are
    // put back for later tests.
    ads.Reset(1);
    Device::SetFixedReachability(std::nullopt);
}

} // namespace
} // namespace bd
