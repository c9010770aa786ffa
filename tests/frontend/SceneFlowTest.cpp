/*
 * Follows the game from scene to scene and measures how long each screen lasts, when ads are asked
 * for and which events are logged. Most tests load a scene or open the accepted menu, then step
 * frames until a condition or scene is reached and compare the elapsed time with the expected one
 * within kSlack. Ad requests are read as running totals from AdCalls, so tests with several passes
 * take a count beforehand and check the difference. GameManager carries the pass counter, the ad
 * flag and the destination between scenes. The last test stands apart from the fixture and checks
 * the content files through an environment variable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/UiNames.h"
#include "frontend/LoadingInGame.h"
#include "platform/kits/Tween.h"
#include "services/AdsManager.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Two frames: a wait ends on the first frame at or past its time and the switch
// happens after that frame.
constexpr double kSlack = 2.5 / 60.0;

using SceneFlowTest = FrontendTest;

TEST_F(SceneFlowTest, SplashThenFirstLoadingScreenThenMenuOnTime)
{
    Load(SceneTable::Splash.name);
    EXPECT_EQ(analytics.initializeCount(), 0) << "nothing may start analytics before the first loading screen";

    EXPECT_NEAR(RunUntilScene(SceneTable::StartingLoading.name), 5.0, kSlack);
    Step();
    EXPECT_EQ(analytics.initializeCount(), 1);
    ASSERT_NE(Find("AdsManager"), nullptr);
    ASSERT_NE(Find("BgSoundMain"), nullptr);

    // The Step above already used one frame of this scene, so kFrame is added back to measure from
    // the scene's start.
    const double toAd = RunUntil([&] { return !analytics.adEvents().empty(); }) + kFrame;
    EXPECT_NEAR(toAd, 7.0, kSlack);
    EXPECT_EQ(AdCalls("show app-open"), 1) << "the app-open ad loaded meanwhile, so it is shown";
    EXPECT_NEAR(RunUntilScene(SceneTable::MainMenu.name), 1.0, kSlack);
    Step();

    // Both services survived the loads, and the first events came in this order.
    EXPECT_NE(Find("AdsManager"), nullptr);
    EXPECT_NE(Find("BgSoundMain"), nullptr);
    // The whole log is compared, so an extra or repeated event during the three scenes also fails.
    EXPECT_THAT(analytics.log(), ElementsAre("initialise", "ad Show Interstitial StartingLoading OpenApp_AdShown",
                                             "design screenName:MainMenu_Started"));
}

TEST_F(SceneFlowTest, AppOpenEventIsSentAlsoWhenNoAdIsLoaded)
{
    Ads::simulatedNetwork().setDefaultFillRate(0.0f);
    Load(SceneTable::StartingLoading.name);
    RunUntilScene(SceneTable::MainMenu.name);
    EXPECT_TRUE(LogHas("ad Show Interstitial StartingLoading OpenApp_AdShown"));
    EXPECT_EQ(AdCalls("show app-open"), 0);
    // With a fill rate of 0 the first request brings nothing, so at least one more request must
    // follow it. Only a lower bound is checked, as further retries are allowed.
    EXPECT_GE(AdCalls("load app-open"), 2) << "no ad was ready, so a new one was asked for";
}

// Every second pass through the loading screen in a run asks for an interstitial at 40 %
// of its 5 s bar, whichever way it leads.
TEST_F(SceneFlowTest, EverySecondLoadingScreenAsksForAnInterstitialAtTwoSeconds)
{
    OpenAcceptedMenu();
    // The passes come faster than the network's pacing would let a second ad through;
    // what is tested here is the asking.
    Ads::simulatedNetwork().setFullscreenPacing(0.0f);
    struct Pass {
        std::vector<const char*> presses;
        std::string_view destination;
        bool withAd;
    };
    // The rows form a round trip: each destination is the scene that holds the buttons of the next
    // row, so their order cannot be changed freely. Passes 2 and 4 are the ad passes.
    const Pass passes[] = {
        {{UiNames::PlayBtn}, SceneTable::Shop.name, false},
        {{UiNames::SettingOpenButton, UiNames::HomeButton}, SceneTable::MainMenu.name, true},
        {{UiNames::PlayBtn}, SceneTable::Shop.name, false},
        {{UiNames::SettingOpenButton, UiNames::HomeButton}, SceneTable::MainMenu.name, true},
    };
    int pass = 0;
    for (const Pass& p : passes) {
        SCOPED_TRACE("pass " + std::to_string(++pass));
        for (const char* button : p.presses) {
            Press(button);
        }
        RunUntilScene(SceneTable::Loading.name);
        Step();
        EXPECT_EQ(Shown(UiNames::LoadingAdText), p.withAd);
        EXPECT_EQ(Shown(UiNames::LoadingText), !p.withAd);

        // The total covers the whole run, so pass 4 already finds the request of pass 2 in it.
        // Only the increase counts.
        const int before = AdCalls("show interstitial");
        // A negative value means that no request has been seen yet, so the moment is recorded
        // once, on the first frame where the total has grown.
        double askedAt = -1.0;
        // Moved back by one frame because the Step above already ran one in this scene. The same
        // frame is added to the total duration below.
        const double start = Time::unscaledTimeAsDouble() - kFrame;
        const double took = RunUntil([&] {
            if (askedAt < 0.0 && AdCalls("show interstitial") > before) {
                askedAt = Time::unscaledTimeAsDouble() - start;
            }
            return sceneName() != SceneTable::Loading.name;
        }) + kFrame;
        EXPECT_EQ(sceneName(), p.destination);
        EXPECT_NEAR(took, 5.0, kSlack);
        EXPECT_EQ(AdCalls("show interstitial") - before, p.withAd ? 1 : 0);
        if (p.withAd) {
            EXPECT_NEAR(askedAt, 2.0, kSlack);
        }
        Step();
        EXPECT_FALSE(GameManager::Instance().ForUI);
    }
}

// A first start without a network: the app-open ad and the loading screens' ads have
// nothing to show, while the events stay those of an online start with no ad loaded.
TEST_F(SceneFlowTest, OfflineRunFromAFreshStartShowsNoFullScreenAd)
{
    Device::SetSimulatedOffline(true);
    int displayed = 0;
    // Counts ads that the SDK reports as displayed, while the covered flag below samples its
    // full-screen state frame by frame. An ad seen by either one fails the test.
    const auto counter = Ads::sdk().events(AdFormat::AppOpen).onDisplayed.Add(
        [&](std::string_view, const AdInfo&) { ++displayed; });
    const auto interstitials = Ads::sdk().events(AdFormat::Interstitial).onDisplayed.Add(
        [&](std::string_view, const AdInfo&) { ++displayed; });
    bool covered = false;
    Load(SceneTable::Splash.name);
    RunUntil([&] {
        // Once true, the flag stays true, so an ad that covers the screen for a single frame is
        // not forgotten. The condition passed to RunUntil doubles as the sampling point.
        covered = covered || Ads::sdk().isShowingFullscreen();
        return sceneName() == SceneTable::MainMenu.name;
    });
    // Goes on sampling for 180 frames, 3 s at 60 frames per second, to catch an ad that would
    // appear only after the menu has opened.
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        covered = covered || Ads::sdk().isShowingFullscreen();
    }
    // Both handlers refer to the local counter, so they have to be removed before the test
    // returns; a later ad would otherwise write to a variable that no longer exists.
    Ads::sdk().events(AdFormat::AppOpen).onDisplayed.Remove(counter);
    Ads::sdk().events(AdFormat::Interstitial).onDisplayed.Remove(interstitials);
    EXPECT_FALSE(covered);
    EXPECT_EQ(displayed, 0);
    ASSERT_NE(AdsManager::instance(), nullptr);
    EXPECT_FALSE(Ads::simulatedNetwork().IsAppOpenAdReady(AdsManager::instance()->settings.appOpenID));
    EXPECT_THAT(analytics.log(), ElementsAre("initialise", "ad Show Interstitial StartingLoading OpenApp_AdShown",
                                             "design screenName:MainMenu_Started"));
}

TEST_F(SceneFlowTest, OfflineAdPassShowsThePlainCaptionButStillAsks)
{
    OpenAcceptedMenu();
    Run(1.5); // the interstitial loads while the network is there
    GameManager::Instance().CounterforDisplayAds = 1; // the next pass is the second of the run
    // Set only after the 1.5 s run, so the ad is already loaded. The caption depends on the
    // network as well as on the pass, while the request depends on the pass and still goes out.
    Device::SetSimulatedOffline(true);
    Press(UiNames::PlayBtn);
    RunUntilScene(SceneTable::Loading.name);
    Step();
    EXPECT_TRUE(Shown(UiNames::LoadingText));
    EXPECT_FALSE(Shown(UiNames::LoadingAdText));
    RunUntilScene(SceneTable::Shop.name);
    EXPECT_EQ(AdCalls("show interstitial"), 1) << "the ad was loaded before the network went";
}

TEST_F(SceneFlowTest, EveryLoadingSceneCallCountsEvenBeforeTheSwitch)
{
    // The counter goes from 0 to 1 on the first call, back to 0 with the ad flag set on the
    // second, and to 1 with the flag cleared on the third. The third call comes after the scene
    // switch and counts just like the others.
    OpenAcceptedMenu();
    Loading::LoadingScene(2);
    EXPECT_FALSE(GameManager::Instance().LoadingAd);
    Loading::LoadingScene(1);
    EXPECT_TRUE(GameManager::Instance().LoadingAd) << "the second call of the run is an ad pass";
    EXPECT_EQ(GameManager::Instance().CounterforDisplayAds, 0);
    EXPECT_EQ(GameManager::Instance().SceneToLoad, 1) << "the later call decides where the bar leads";
    Step();
    EXPECT_EQ(sceneName(), SceneTable::Loading.name);
    Loading::LoadingScene(2);
    EXPECT_FALSE(GameManager::Instance().LoadingAd);
    EXPECT_EQ(GameManager::Instance().CounterforDisplayAds, 1);
}

TEST_F(SceneFlowTest, LoadingScreenHandsOverToTheBanner)
{
    OpenAcceptedMenu();
    Press(UiNames::PlayBtn);
    RunUntilScene(SceneTable::Loading.name);
    Step();
    // The loading screen shows the MREC and no banner, and the shop shows the banner and no MREC.
    // Checking both at each point catches an ad that is left on screen after the switch.
    EXPECT_TRUE(Ads::simulatedNetwork().mrecState().shown);
    EXPECT_FALSE(Ads::simulatedNetwork().bannerState().shown);
    RunUntilScene(SceneTable::Shop.name);
    EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
    EXPECT_TRUE(Ads::simulatedNetwork().bannerState().shown);
}

// The shop's loading overlay: 5 s of bar, its interstitial asked for once at 90 % when
// opened with an ad, the MREC 0.1 s in and away at the end, ForUI held meanwhile.
TEST_F(SceneFlowTest, InGameOverlayRunsFiveSecondsAndAsksAtFourAndAHalf)
{
    for (const bool showAd : {true, false}) {
        SCOPED_TRACE(showAd ? "with ad" : "without ad");
        Load(SceneTable::Shop.name);
        Step();
        ASSERT_NE(LoadingInGame::instance, nullptr);
        // Both totals are taken before the overlay opens, so the second round is not misled by the
        // requests of the first.
        const int asksBefore = AdCalls("show interstitial");
        const int mrecBefore = AdCalls("show mrec");

        LoadingInGame::instance->ShowLoadingInGame(showAd);
        EXPECT_TRUE(Shown(UiNames::LoadingPopup));
        EXPECT_TRUE(GameManager::Instance().ForUI);
        EXPECT_EQ(Shown(UiNames::LoadingAdText), showAd);

        // No frame has been stepped since the overlay was opened, so the time needs no correction
        // here, unlike in the loading screen test.
        const double start = Time::unscaledTimeAsDouble();
        double mrecAt = -1.0;
        double askedAt = -1.0;
        const double took = RunUntil([&] {
            const double now = Time::unscaledTimeAsDouble() - start;
            if (mrecAt < 0.0 && AdCalls("show mrec") > mrecBefore) {
                mrecAt = now;
            }
            if (askedAt < 0.0 && AdCalls("show interstitial") > asksBefore) {
                askedAt = now;
            }
            return !Shown(UiNames::LoadingPopup);
        });
        EXPECT_NEAR(took, 5.0, kSlack);
        EXPECT_NEAR(mrecAt, 0.1, kSlack);
        EXPECT_EQ(AdCalls("show interstitial") - asksBefore, showAd ? 1 : 0);
        // Without an ad askedAt keeps its -1, so the time is compared only in the round that asks.
        if (showAd) {
            EXPECT_NEAR(askedAt, 4.5, kSlack);
        }
        EXPECT_FALSE(GameManager::Instance().ForUI);
        EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
        EXPECT_EQ(sceneName(), SceneTable::Shop.name) << "the overlay loads no scene";
    }
}

TEST_F(SceneFlowTest, ScenesStartedOnTheirOwnBringTheirServices)
{
    for (std::string_view scene : {SceneTable::MainMenu.name, SceneTable::Loading.name, SceneTable::Shop.name,
                                   SceneTable::AdsTest.name}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Step();
        EXPECT_NE(Find("AdsManager"), nullptr);
    }
    // Counted after four scene loads, each of which could have placed its own object. Objects
    // already marked as destroyed may still be in the list and are left out.
    int gateways = 0;
    for (const auto& object : engine->persistentScene().objects()) {
        gateways += object->name() == "AdsManager" && !object->isDestroyed() ? 1 : 0;
    }
    EXPECT_EQ(gateways, 1) << "later scenes do not place copies";
}

// Content files without the studio's web addresses stop the start, naming file and field.
TEST(GameContentTest, MissingStudioLinksAreNamed)
{
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bd-frontend-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ifstream original(std::string(BD_SOURCE_DIR) + "/content/deployment.json");
    std::string text((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    // Only the key is renamed, so the file stays valid JSON and the missing field is the one thing
    // to complain about. If the key were not in the text, replace would throw and the test would
    // end here.
    text.replace(text.find("\"websiteURL\""), std::string("\"websiteURL\"").size(), "\"webSite\"");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the check reads it.
    std::ofstream(folder / "deployment.json") << text;

    const char* previous = std::getenv("BD_CONTENT_DIR");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable. After that, the pointer is only compared with null.
    const std::string kept = previous != nullptr ? previous : "";
    ::setenv("BD_CONTENT_DIR", folder.c_str(), 1);
    // The result is kept and judged later, so the variable is restored and the folder removed
    // whether or not the expectations hold.
    const std::string problem = CheckGameContent();
    previous != nullptr ? ::setenv("BD_CONTENT_DIR", kept.c_str(), 1) : ::unsetenv("BD_CONTENT_DIR");
    std::filesystem::remove_all(folder);

    EXPECT_THAT(problem, HasSubstr("deployment.json"));
    EXPECT_THAT(problem, HasSubstr("websiteURL"));
    // Runs with the variable back to its earlier state, so it checks the regular content instead
    // of the altered copy. An empty string means that no problem was found.
    EXPECT_EQ(CheckGameContent(), "") << "the shipped content is complete";
}

} // namespace
} // namespace bd::test
