/*
 * Drives the main menu scene with button presses, back-key presses and simulated frames, then
 * checks the outcome in the places it leaves traces: popups shown, preferences stored, analytics
 * entries, the simulated ad network and the device's record of links and quit requests. A test
 * loads the menu first, either with Load and Step or through OpenAcceptedMenu when the consent
 * panel must be out of the way, and only then presses buttons. Preferences, ad outcomes and the
 * offline flag are set before the step that reads them. GameManager's ForUI flag is checked where
 * an open popup or a started play holds the screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "frontend/AdsConsent.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/kits/Tween.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using MainMenuTest = FrontendTest;

// A missing text object yields a placeholder string instead of a null dereference, so the
// comparison in the calling test fails with a readable message.
std::string CashShown(const FrontendTest&, GameObject* cashText)
{
    return cashText != nullptr ? cashText->GetComponent<Text>()->text : "<no CashText>";
}

TEST_F(MainMenuTest, FirstStartWritesProgressAfterTheCashAndLaterStartsRewriteNothing)
{
    Load(SceneTable::MainMenu.name);
    Step();
    // Cash first (shown, then written back), then the first-run pair; the settings popup
    // and the consent panel do their own first-run writes.
    EXPECT_THAT(prefs.writes, ::testing::IsSupersetOf({"Cash=0.000000", "IsFirst=1", "Day=1", "IsFirstTime=1", "Music=1",
                                                       "Volume=1", "Vibration=1", "ConsentSet=1"}));
    // This is a reference to the live list, not a copy, so it sees whatever is in the list when a
    // lookup runs. The lookups below have to finish before the list is cleared for the second
    // start.
    const auto& w = prefs.writes;
    // Gives the index of the first matching write. A write that is absent yields the list's size,
    // which is larger than any real index, so the order checks below rely on the superset check
    // above to prove that each write is there.
    const auto at = [&](const std::string& write) { return std::find(w.begin(), w.end(), write) - w.begin(); };
    EXPECT_LT(at("Cash=0.000000"), at("IsFirst=1"));
    EXPECT_LT(at("IsFirst=1"), at("Day=1"));

    // The value differs from the first-run value of 1, so a first-run setup that ran again would
    // show up as Day falling back to 1.
    prefs.SetInt(PrefKeys::Day, 4); // a few days played since
    // Cleared after the SetInt above, so the list holds only what the second start writes.
    prefs.writes.clear();
    Load(SceneTable::MainMenu.name);
    Step();
    // The match is exact but ignores order: one extra key, such as Day or Music, fails the test.
    EXPECT_THAT(prefs.keysWritten(), ::testing::UnorderedElementsAre(PrefKeys::Cash, PrefKeys::ConsentSet))
        << "a later start only writes back the unchanged cash and marks the consent panel";
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 4);
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 0.0f);
}

TEST_F(MainMenuTest, CashTextShowsThePlainNumber)
{
    // The cases pin down a format without trailing zeros or exponent. As a float, 1234.56 is
    // really 1234.56005859375 and must still show two decimals, while 12345678 needs eight digits,
    // where a six-digit format would give 1.23457e+07.
    struct Case {
        float stored;
        const char* shown;
    } cases[] = {{0.0f, "0"}, {12.5f, "12.5"}, {100.0f, "100"}, {1234.56f, "1234.56"}, {12345678.0f, "12345678"}};
    for (const Case& c : cases) {
        prefs.SetFloat(PrefKeys::Cash, c.stored);
        OpenAcceptedMenu();
        EXPECT_EQ(CashShown(*this, Find(UiNames::CashText)), c.shown);
    }
}

TEST_F(MainMenuTest, PlayButtonPulsesFromItsSceneScale)
{
    OpenAcceptedMenu();
    GameObject* play = Find(UiNames::PlayBtn);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(Tween::IsTweening(*play));
    // Taken from the running scene, so the test follows the scene's own start scale. One pulse is
    // 0.8 s to scale 1.0 and 0.8 s back, which is why the two runs below add up to 1.6 s.
    const float start = play->transform().localScale().x;
    Run(0.8);
    EXPECT_NEAR(play->transform().localScale().x, 1.0f, 0.01f);
    Run(0.8);
    EXPECT_NEAR(play->transform().localScale().x, start, 0.01f) << "and back, forever";
}

TEST_F(MainMenuTest, SecondPlayPressDuringTheWaitDoesNothing)
{
    OpenAcceptedMenu();
    Press(UiNames::PlayBtn);
    EXPECT_TRUE(GameManager::Instance().ForUI);
    // Half of the 0.2 s wait, so the second press lands while the first is still pending.
    Run(0.1);
    Press(UiNames::PlayBtn);
    RunUntilScene(SceneTable::Loading.name);
    // A second LoadingScene call would take the counter from 1 back to 0 and turn the pass into an
    // ad pass, so 1 proves that there was a single call.
    EXPECT_EQ(GameManager::Instance().CounterforDisplayAds, 1) << "one call of LoadingScene";
    EXPECT_EQ(GameManager::Instance().SceneToLoad, 2);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_EQ(std::count(analytics.log().begin(), analytics.log().end(), "design MainMenu:To_Gameplay"), 1);
}

// The jingle lasts longer than the 0.2 s wait, so the menu unloads under it.
TEST_F(MainMenuTest, PlayJingleIsHeardToItsEndOverTheLoadingScreen)
{
    OpenAcceptedMenu();
    ASSERT_NE(SoundManager::instance, nullptr);
    // Fetched while the menu is still loaded, because the checks further down run after the scene
    // has changed.
    const AudioClip* jingle = SoundManager::instance->LetsPlay;
    ASSERT_NE(jingle, nullptr);
    Press(UiNames::PlayBtn);
    RunUntilScene(SceneTable::Loading.name);
    EXPECT_TRUE(AudioMixer::Shared().IsClipPlaying(*jingle)) << "the menu's unload cut the jingle";
    const double heard = RunUntil([&] { return !AudioMixer::Shared().IsClipPlaying(*jingle); }, 5.0);
    // The clip starts at the press, so the 0.2 s spent before the scene change counts towards its
    // length along with the time measured here. The tolerance is three frames at 60 per second,
    // 0.05 s.
    EXPECT_NEAR(0.2 + heard, jingle->length(), 3.0 / 60.0) << "the whole clip plays once";
}

TEST_F(MainMenuTest, PlayWaitsForGameTime)
{
    OpenAcceptedMenu();
    Press(UiNames::PlayBtn);
    // Time is frozen right after the press, so practically the whole wait is still to come. The
    // 1.0 s run is five times the wait; once the scale is 1 again, the full 0.2 s must still pass.
    Time::SetTimeScale(0.0f);
    Run(1.0);
    EXPECT_EQ(sceneName(), SceneTable::MainMenu.name) << "a frozen game holds the 0.2 s wait";
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(RunUntilScene(SceneTable::Loading.name), 0.2, 2.5 / 60.0);
}

// When the back key opens the exit popup, and when it is ignored.
TEST_F(MainMenuTest, BackKeyOpensTheExitPopupOnlyWhenNothingElseOwnsTheScreen)
{
    // A policyOff of 100 keeps the consent panel away, so each row has one thing on screen at
    // most. The last row is the exception to the rule: an open watch-ad offer does not keep the
    // exit popup from opening.
    struct Case {
        const char* situation;
        int policyOff;
        const char* pressFirst; // a button pressed before the back key, or null
        bool opens;
    } cases[] = {
        {"menu alone", 100, nullptr, true},
        {"consent panel showing", 0, nullptr, false},
        {"privacy popup open", 100, UiNames::PolicyBtn, false},
        {"settings open", 100, UiNames::SettingOpenButton, false},
        {"during the play wait", 100, UiNames::PlayBtn, false},
        {"watch-ad offer open", 100, UiNames::WatchAdCashBtn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        prefs.SetInt(PrefKeys::PolicyConsent, c.policyOff);
        Time::SetTimeScale(1.0f);
        Load(SceneTable::MainMenu.name);
        Step();
        if (c.pressFirst != nullptr) {
            Press(c.pressFirst);
        }
        // Drops the entries of earlier cases and of the first press, so that an ExitPopup_Open
        // entry found below can only come from this back key.
        analytics.Clear();
        PressBack();
        EXPECT_EQ(Shown(UiNames::ExitPopup), c.opens);
        EXPECT_EQ(LogHas("design MainMenu:ExitPopup_Open"), c.opens);
    }
}

TEST_F(MainMenuTest, BackKeyBelongsToAFullScreenAdCoveringTheMenu)
{
    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
    OpenAcceptedMenu();
    Run(1.5); // the rewarded ad loads
    Press(UiNames::WatchAdCashBtn);
    Press(UiNames::WatchAdYesBtn);
    Step();
    // Without a video on screen the back-key checks below would prove nothing about ads, so the
    // test stops here if none is showing.
    ASSERT_TRUE(Ads::sdk().isShowingFullscreen());
    PressBack();
    EXPECT_FALSE(Shown(UiNames::ExitPopup)) << "nothing may open unseen under the video";
    EXPECT_FALSE(LogHas("design MainMenu:ExitPopup_Open"));

    // The offer itself does not block the back key, as the table in the previous test shows, so
    // the end of the video is what makes the difference here.
    RunUntil([] { return !Ads::sdk().isShowingFullscreen(); });
    PressBack();
    EXPECT_TRUE(Shown(UiNames::ExitPopup)) << "once the video is gone the back key is the menu's again";
}

TEST_F(MainMenuTest, ExitPopupNoClosesItAndYesQuits)
{
    OpenAcceptedMenu();
    PressBack();
    ASSERT_TRUE(Shown(UiNames::ExitPopup));
    EXPECT_TRUE(Ads::simulatedNetwork().mrecState().shown);
    // The log is not cleared between the two back keys, so a count of 1 covers both of them.
    PressBack();
    EXPECT_EQ(std::count(analytics.log().begin(), analytics.log().end(), "design MainMenu:ExitPopup_Open"), 1)
        << "a second back key while it is open does nothing";

    Press(UiNames::NoBtn);
    EXPECT_FALSE(Shown(UiNames::ExitPopup));
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
    EXPECT_FALSE(Device::quitRequested());

    // Opening the popup again shows that No gave the back key back to the menu. The quit request
    // was checked as absent just before, so the one seen below comes from Yes.
    PressBack();
    Press(UiNames::YesBtn);
    EXPECT_TRUE(Device::quitRequested());
    EXPECT_TRUE(LogHas("design MainMenu:Exit_Yes_Press"));
}

TEST_F(MainMenuTest, LinksOpenTheDeploymentAddressesAndTheStorePage)
{
    OpenAcceptedMenu();
    Press(UiNames::VisitWebBtn);
    Press(UiNames::PolicyBtn);
    Press(UiNames::PolicyLinkBtn);
    Press(UiNames::PolicyOkBtn);
    Press(UiNames::RateusBtn);
    // The list must match in full and in order. Five presses leave three entries, because opening
    // the privacy popup and closing it with its OK button open no link.
    EXPECT_THAT(Device::urlRecorder().opened(),
                ElementsAre("https://seedstudio.example/", "https://seedstudio.example/barberday/privacy",
                            "market://details?id=com.seedstudio.barberday"));
    EXPECT_FALSE(Shown(UiNames::PrivacyPopup));
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_TRUE(LogHas("design MainMenu:Rateus"));
}

// The watch-ad-for-cash offer and its three endings.
TEST_F(MainMenuTest, WatchAdForCashOutcomes)
{
    // The rows differ in which ad events are logged as well as in the popup. Offline, only
    // FailedShow appears; online without a loaded ad, Show is logged first and FailedShow follows;
    // a watched video gives Show and then RewardReceived, and 100 cash.
    struct Case {
        const char* situation;
        bool online;
        float fillRate;
        const char* popup;      // the result popup left open
        float cashAfter;
        std::vector<std::string> adEvents;
    } cases[] = {
        {"no network", false, 1.0f, UiNames::NoInternetPopup, 0.0f, {"ad FailedShow RewardedVideo MainMenu Cash"}},
        {"no ad loaded", true, 0.0f, UiNames::AdNotAvailablePopup, 0.0f,
         {"ad Show RewardedVideo MainMenu Cash", "ad FailedShow RewardedVideo MainMenu Cash"}},
        {"watched", true, 1.0f, UiNames::GotCashPopup, 100.0f,
         {"ad Show RewardedVideo MainMenu Cash", "ad RewardReceived RewardedVideo MainMenu Cash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // Each case starts over, and the fill rate, outcome and network state are set before the
        // menu opens, because the ad request they influence is made during the 1.5 s run below.
        Restart();
        Ads::simulatedNetwork().setDefaultFillRate(c.fillRate);
        Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
        Device::SetSimulatedOffline(!c.online);
        prefs.SetFloat(PrefKeys::Cash, 0.0f);
        OpenAcceptedMenu();
        Run(1.5); // the rewarded ad loads (or fails to)
        analytics.Clear();

        Press(UiNames::WatchAdCashBtn);
        EXPECT_TRUE(Shown(UiNames::WatchAdCash));
        Press(UiNames::WatchAdYesBtn);
        Run(40.0); // a shown video plays to its end
        EXPECT_TRUE(Shown(c.popup));
        EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), c.cashAfter);
        // The text is read without reloading the menu, so the reward has to update the label in
        // place as well as the stored value.
        EXPECT_EQ(CashShown(*this, Find(UiNames::CashText)), c.cashAfter == 100.0f ? "100" : "0");
        std::vector<std::string> ads;
        for (const std::string& entry : analytics.log()) {
            // Keeps entries such as "ad Show ..." and leaves out the "design ..." ones, which also
            // go into the same log.
            if (entry.starts_with("ad ")) {
                ads.push_back(entry);
            }
        }
        EXPECT_EQ(ads, c.adEvents);

        // One side is wrapped in std::string so that the names are compared as text and not as
        // pointers. The watched case closes the cash popup; of the other two, the online one
        // closes the no-ad popup and the offline one the no-internet popup.
        Press(c.popup == std::string(UiNames::GotCashPopup) ? UiNames::GotCashCloseBtn
                                                     : (c.online ? UiNames::AdNotAvailableCloseBtn : UiNames::NoInternetCloseBtn));
        // A single close press must leave the offer closed too, not just the result popup on top
        // of it.
        for (const char* popup : {UiNames::WatchAdCash, UiNames::NoInternetPopup, UiNames::AdNotAvailablePopup, UiNames::GotCashPopup}) {
            EXPECT_FALSE(Shown(popup)) << popup;
        }
        EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
    }
}

TEST_F(MainMenuTest, RewardArrivingAfterTheMenuIsGoneIsDropped)
{
    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
    OpenAcceptedMenu();
    Run(1.5);
    Press(UiNames::WatchAdCashBtn);
    Press(UiNames::WatchAdYesBtn);
    Load(SceneTable::Loading.name); // the menu goes while the video still plays
    // Long enough for the video to reach its rewarded end with no menu loaded. The stored cash
    // must then still be 0 and not the 100 of a normal reward.
    Run(40.0);
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 0.0f);
}

// The consent panel: "PolicyOff" 100 means accepted; anything else shows the panel, which
// blocks the back key until accepted.
TEST_F(MainMenuTest, ConsentPanelFollowsThePolicyValue)
{
    // The value 7 shows that the test is for exactly 100 and not for any value other than 0.
    struct Case {
        int stored;
        bool shown;
        int afterTap; // "PolicyOff" after tapping the accept button (when shown)
    } cases[] = {{0, true, 100}, {100, false, 100}, {7, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE("PolicyOff " + std::to_string(c.stored));
        prefs.SetInt(PrefKeys::PolicyConsent, c.stored);
        // Reset in each pass, so the 1 expected below must have been written by this start and not
        // left over from the previous one.
        prefs.SetInt(PrefKeys::ConsentSet, 0);
        Load(SceneTable::MainMenu.name);
        Step();
        EXPECT_EQ(prefs.GetInt(PrefKeys::ConsentSet), 1) << "written on every start";
        EXPECT_EQ(Shown("AdsConsent"), c.shown);
        EXPECT_EQ(GameManager::Instance().isPolicy, c.shown);
        // With the panel hidden there is no accept button to press, so the rest applies only to
        // the other rows.
        if (!c.shown) {
            continue;
        }
        Press(UiNames::PolicyButton);
        EXPECT_EQ(prefs.GetInt(PrefKeys::PolicyConsent), c.afterTap);
        EXPECT_FALSE(Shown("AdsConsent"));
        EXPECT_FALSE(GameManager::Instance().isPolicy);
        PressBack();
        EXPECT_TRUE(Shown(UiNames::ExitPopup)) << "the back key works once consent is given";
    }
}

TEST_F(MainMenuTest, SecondConsentTapWritesNothing)
{
    Load(SceneTable::MainMenu.name);
    Step();
    // The component is kept and called directly, since the first tap hides the panel. The list is
    // cleared between the taps, so it shows the second one alone.
    AdsConsent* consent = Find("AdsConsent")->GetComponent<AdsConsent>();
    consent->ButtonTapped();
    prefs.writes.clear();
    consent->ButtonTapped();
    EXPECT_THAT(prefs.writes, IsEmpty());
}

} // namespace
} // namespace bd::test
