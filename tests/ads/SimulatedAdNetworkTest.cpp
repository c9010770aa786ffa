/*
 * Drives the simulated ad network through its public calls and compares what it announces, written
 * out as text lines, with an expected list. A typical test tunes a unit's fill, delay or duration,
 * asks for a load or a show, then moves time with Pump and reads the lines that Listen collected.
 * The fixture shares one network and one list between its helpers, so tests clear the list before
 * the part they check. Time passes for the network through Pump, which lets long waits run at once
 * and repeatably. The last tests cover anchor names, the event type and the installed-network
 * access point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Log.h"

namespace bd {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Twice the longest interval the pacing setting keeps, 2 * 3600 = 7200 seconds, so one Pump of
// this length ends whatever interval is running.
constexpr float kPastAnyInterval = 2.0f * SimulatedAdNetwork::kMaxPacingSeconds;

// Turns an error code into the last word of a failure line. The switch has no default, so
// compilers that warn about unhandled enumerators can point out a new code; until it is added here
// it reads as "?".
std::string ErrorName(AdErrorCode code)
{
    switch (code) {
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::NotReady: return "NotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
    case AdErrorCode::DisplayFailed: return "DisplayFailed";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    }
    return "?";
}

// Writes each notification of `format` as "<what> <format> <unit>[ <extra>]".
void Listen(SimulatedAdNetwork& sdk, AdFormat format, std::vector<std::string>& out)
{
    // A copy that the handlers can keep, because they run long after this function has returned.
    const std::string name(AdFormatName(format));
    AdUnitEvents& events = sdk.events(format);
    // Captures the list by reference and the name by value: the list must stay alive for as long
    // as the network may notify. An empty extra adds no trailing space, so a load reads "loaded
    // rewarded rw" and a failure "load-failed rewarded rw NoFill".
    auto line = [&out, name](std::string what, std::string_view unit, std::string extra = {}) {
        out.push_back(what + " " + name + " " + std::string(unit) + (extra.empty() ? "" : " " + extra));
    };
    events.onLoaded.Add([line](std::string_view unit, const AdInfo&) { line("loaded", unit); });
    events.onLoadFailed.Add(
        [line](std::string_view unit, const AdError& error) { line("load-failed", unit, ErrorName(error.code)); });
    events.onDisplayed.Add([line](std::string_view unit, const AdInfo&) { line("displayed", unit); });
    events.onDisplayFailed.Add([line](std::string_view unit, const AdError& error, const AdInfo&) {
        line("display-failed", unit, ErrorName(error.code));
    });
    events.onHidden.Add([line](std::string_view unit, const AdInfo&) { line("hidden", unit); });
    // Label and amount are joined with an x, so one unit of "reward" becomes "rewardx1".
    events.onRewardReceived.Add([line](std::string_view unit, const AdReward& reward, const AdInfo&) {
        line("reward", unit, std::string(reward.label) + "x" + std::to_string(reward.amount));
    });
}

// An initialised network that hears every notification of every format and never
// draws a bad outcome unless a test forces one.
class AdNetworkFixture : public ::testing::Test {
protected:
    // The seed is fixed, so whatever the network draws is the same on each run.
    AdNetworkFixture() : network(42)
    {
        // Subscribed once per test: the handlers survive Reset, and tests that reset the network
        // go on reading the same list without listening again.
        for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                AdFormat::Mrec}) {
            Listen(network, format, notices);
        }
        network.setOutcomeOdds(0.0f, 0.0f);
        network.SetSdkKey("test-key");
        network.Initialize();
    }

    // Asks for a full-screen ad and settles the request at once. The zero delay lets Pump(0)
    // deliver the result without moving time, so pacing intervals stay where they were. The delay
    // stays set for that unit afterwards. Formats other than app-open and interstitial are loaded
    // as rewarded, so do not pass Banner or Mrec.
    void LoadNow(AdFormat format, const std::string& unit)
    {
        network.setUnitLoadDelay(unit, 0.0f);
        switch (format) {
        case AdFormat::AppOpen: network.LoadAppOpenAd(unit); break;
        case AdFormat::Interstitial: network.LoadInterstitial(unit); break;
        default: network.LoadRewardedAd(unit); break;
        }
        network.Pump(0.0f);
    }

    // Only makes the request; the caller pumps afterwards to let the ad run and to collect the
    // notifications. As in LoadNow, every format not named here is treated as rewarded.
    void Show(AdFormat format, const std::string& unit)
    {
        switch (format) {
        case AdFormat::AppOpen: network.ShowAppOpenAd(unit); break;
        case AdFormat::Interstitial: network.ShowInterstitial(unit); break;
        default: network.ShowRewardedAd(unit); break;
        }
    }

    // Asks the network itself, so the answer covers pacing as well as loading: a loaded
    // interstitial can still be reported as not ready.
    bool IsReady(AdFormat format, const std::string& unit) const
    {
        switch (format) {
        case AdFormat::AppOpen: return network.IsAppOpenAdReady(unit);
        case AdFormat::Interstitial: return network.IsInterstitialReady(unit);
        default: return network.IsRewardedAdReady(unit);
        }
    }

    SimulatedAdNetwork network;
    // Lines from all formats in the order they were heard. It grows through the whole test, and
    // Reset does not empty it.
    std::vector<std::string> notices;
};

// Runs a fixed script of loads and shows against a seeded network with random fill
// and outcomes, and returns everything it heard.
std::vector<std::string> PlayScript(std::uint32_t seed)
{
    SimulatedAdNetwork sdk(seed);
    std::vector<std::string> heard;
    Listen(sdk, AdFormat::Rewarded, heard);
    Listen(sdk, AdFormat::Interstitial, heard);
    // Leaves about four loads in ten unfilled, so the replay has failures as well as ads to
    // compare.
    sdk.setDefaultFillRate(0.6f);
    sdk.setOutcomeOdds(0.3f, 0.2f);
    sdk.SetSdkKey("k");
    sdk.Initialize();
    // Each round pumps 1 + 10 + 10 = 21 seconds, 840 in all. The shows are requested whether or
    // not the load was filled, so refused shows are part of the compared output too.
    for (int round = 0; round < 40; ++round) {
        sdk.LoadRewardedAd("rw");
        sdk.LoadInterstitial("is");
        sdk.Pump(1.0f);
        sdk.ShowRewardedAd("rw");
        // Ten seconds in one-second steps give the rewarded ad time to finish before the
        // interstitial is asked for.
        for (int frame = 0; frame < 10; ++frame) {
            sdk.Pump(1.0f);
        }
        sdk.ShowInterstitial("is");
        for (int frame = 0; frame < 10; ++frame) {
            sdk.Pump(1.0f);
        }
    }
    return heard;
}

TEST(SimulatedAdNetworkSeed, SameSeedReplaysTheSameNotificationsAndAnotherSeedDoesNot)
{
    const std::vector<std::string> first = PlayScript(7);
    // A second network built from the same seed must repeat the whole list, order included.
    EXPECT_EQ(first, PlayScript(7));
    EXPECT_NE(first, PlayScript(8));

    // The script must really exercise the random parts, or equality proves nothing.
    auto count = [&](const std::string& prefix) {
        // Matches only the start of a line, so "reward" counts the reward notifications and not
        // lines such as "displayed rewarded rw".
        return std::count_if(first.begin(), first.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    };
    EXPECT_GT(count("load-failed"), 0);
    EXPECT_GT(count("reward"), 0);
    // The prefix includes the error name because a show without a filled ad also gives a
    // "display-failed" line, ending in NotReady; only DisplayFailed shows that a bad outcome was
    // drawn.
    EXPECT_GT(count("display-failed rewarded rw DisplayFailed"), 0);
    EXPECT_GT(count("hidden"), count("reward")); // some closed early
}

// Repeats load and show on one unit many times and counts the fills. With no delay, no show time
// and no bad outcomes, the fill draw is what decides each pass.
TEST(SimulatedAdNetworkSeed, FillRateIsHonouredWithoutBias)
{
    SimulatedAdNetwork sdk(3);
    int loaded = 0;
    sdk.interstitialEvents().onLoaded.Add([&](std::string_view, const AdInfo&) { ++loaded; });
    sdk.SetSdkKey("k");
    sdk.Initialize();
    sdk.setDefaultFillRate(0.25f);
    sdk.setDefaultLoadDelay(0.0f);
    sdk.setOutcomeOdds(0.0f, 0.0f);
    // A show of zero length is over by the next Pump(0), so the screen is free again for the
    // following pass.
    sdk.setUnitShowDuration("is", 0.0f);
    // Enough loads for a narrow check: the deviation is sqrt(8000 * 0.25 * 0.75), about 38.7, so
    // the tolerance of 160 is roughly four deviations. The fixed seed keeps the count the same
    // from run to run.
    constexpr int kLoads = 8000;
    for (int i = 0; i < kLoads; ++i) {
        sdk.LoadInterstitial("is");
        sdk.Pump(0.0f);
        // A filled ad is shown to use it up, so that the next pass has to load again; an unfilled
        // pass has nothing to use up.
        if (sdk.IsInterstitialReady("is")) {
            sdk.ShowInterstitial("is");
            sdk.Pump(0.0f);
        }
    }
    // Expected 2000, standard deviation about 39.
    EXPECT_NEAR(loaded, kLoads / 4, 160);
}

TEST_F(AdNetworkFixture, FillRateDecidesLoadedOrLoadFailed)
{
    struct Case {
        float fill;
        const char* expected;
        bool ready;
    };
    const Case cases[] = {
        {0.0f, "load-failed rewarded unit NoFill", false},
        {1.0f, "loaded rewarded unit", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // Starts each case from a fresh network. Reset also undoes Initialize, which has to be
        // called again or the load would fail with NotInitialized instead of reaching the fill
        // rate.
        network.Reset(42);
        network.Initialize();
        notices.clear();
        network.setUnitFillRate("unit", c.fill);
        LoadNow(AdFormat::Rewarded, "unit");
        EXPECT_THAT(notices, ElementsAre(c.expected));
        EXPECT_EQ(network.IsRewardedAdReady("unit"), c.ready);
    }
}

// The device's reachability as the network hears it.
TEST_F(AdNetworkFixture, OfflineLoadsFailAndReloadByThemselvesWhenTheNetworkIsBack)
{
    bool online = true;
    // The network asks this function for its state, so changing the local is all a test needs to
    // do to go offline or come back.
    network.setReachability([&] { return online; });
    network.setUnitFillRate("dry", 0.0f);
    LoadNow(AdFormat::Rewarded, "dry"); // an online no-fill is the game's to retry, not the network's
    online = false;
    LoadNow(AdFormat::AppOpen, "open");
    LoadNow(AdFormat::Interstitial, "is");
    EXPECT_THAT(notices, ElementsAre("load-failed rewarded dry NoFill", "load-failed app-open open NoNetwork",
                                     "load-failed interstitial is NoNetwork"));
    EXPECT_FALSE(network.IsAppOpenAdReady("open"));
    EXPECT_FALSE(network.IsInterstitialReady("is"));
    network.Pump(1.0f);
    EXPECT_EQ(notices.size(), 3u) << "nothing happens while the device stays offline";

    notices.clear();
    // Empties the record as well, so that what is left below are the reloads the network made on
    // its own.
    network.clearCalls();
    online = true;
    // One Pump of no length both notices the return and finishes the reloads, because LoadNow left
    // these units with a zero delay.
    network.Pump(0.0f);
    // The unit "dry" is missing on purpose: only loads that failed with NoNetwork are repeated,
    // not the one that failed with NoFill.
    EXPECT_THAT(notices, ElementsAre("loaded app-open open", "loaded interstitial is"));
    // Reloads made by the network are recorded as "reload" with their cause, which sets them apart
    // from the game's own "load" calls.
    EXPECT_THAT(network.calls(), ElementsAre("reload app-open open network back", "reload interstitial is network back"));
    EXPECT_TRUE(network.IsAppOpenAdReady("open"));
    EXPECT_TRUE(network.IsInterstitialReady("is"));
    // The function refers to a local variable while the network belongs to the fixture and lives
    // longer, so it is taken out before the test ends.
    network.setReachability({});
}

// The load is halfway through its one second when the connection goes, and the second half ends in
// NoNetwork. The rewarded ad had finished loading before that and is not touched.
TEST_F(AdNetworkFixture, ALoadUnderWayFailsWhenTheDeviceGoesOfflineAndAReadyAdStays)
{
    bool online = true;
    network.setReachability([&] { return online; });
    LoadNow(AdFormat::Rewarded, "kept");
    network.setUnitLoadDelay("late", 1.0f);
    network.LoadInterstitial("late");
    network.Pump(0.5f);
    online = false;
    network.Pump(0.5f);
    EXPECT_THAT(notices, ElementsAre("loaded rewarded kept", "load-failed interstitial late NoNetwork"));
    EXPECT_TRUE(network.IsRewardedAdReady("kept")) << "an ad already on the device can still be shown";
}

TEST_F(AdNetworkFixture, ABannerWaitingOnTheNetworkFillsAsSoonAsItIsBack)
{
    // Starting offline makes the banner's first attempt fail, which leaves it waiting although it
    // was created and asked to show.
    bool online = false;
    network.setReachability([&] { return online; });
    // With no load delay, the only thing that can hold the banner back is the connection.
    network.setUnitLoadDelay("ban", 0.0f);
    network.CreateBanner("ban", AdAnchor::BottomCenter);
    network.ShowBanner("ban");
    network.Pump(0.0f);
    EXPECT_FALSE(network.bannerVisible());
    online = true;
    network.Pump(0.1f); // long before its ten-second retry
    EXPECT_TRUE(network.bannerVisible());
}

TEST_F(AdNetworkFixture, LoadDelayRunsOnPumpTimeOnly)
{
    network.setUnitLoadDelay("is", 2.0f);
    network.LoadInterstitial("is");
    network.LoadInterstitial("is"); // a second request while loading does not restart it
    network.Pump(1.5f);
    EXPECT_THAT(notices, IsEmpty());
    EXPECT_FALSE(network.IsInterstitialReady("is"));
    // 1.5 + 0.49 = 1.99 seconds, just short of the two-second delay; the next 0.01 completes it.
    network.Pump(0.49f);
    EXPECT_THAT(notices, IsEmpty());
    network.Pump(0.01f);
    // Two requests give a single notification, as the second joined the load already under way.
    EXPECT_THAT(notices, ElementsAre("loaded interstitial is"));
    EXPECT_TRUE(network.IsInterstitialReady("is"));
}

TEST_F(AdNetworkFixture, LoadBeforeInitializeFailsAfterTheDelay)
{
    // Takes back the Initialize made by the fixture, while its listeners stay in place.
    network.Reset(1);
    network.setDefaultLoadDelay(0.5f);
    network.LoadRewardedAd("rw");
    // The failure is not reported from the load call itself; it comes when the delay has run, as a
    // normal result would.
    network.Pump(0.5f);
    EXPECT_THAT(notices, ElementsAre("load-failed rewarded rw NotInitialized"));
}

// For each outcome, loads an ad, forces the outcome, shows it and compares the complete list of
// notifications, so a missing, extra or misplaced one fails the case.
TEST_F(AdNetworkFixture, EachOutcomeSendsItsNotificationsInOrderAndUsesTheAdUp)
{
    struct Case {
        AdFormat format;
        AdOutcome outcome;
        std::vector<std::string> expected;
    };
    // Only a rewarded ad makes closing early visible, by the missing reward line; for an
    // interstitial both outcomes read the same. A failed display sends neither "displayed" nor
    // "hidden".
    const Case cases[] = {
        {AdFormat::Rewarded, AdOutcome::WatchedToEnd, {"displayed rewarded u", "reward rewarded u rewardx1", "hidden rewarded u"}},
        {AdFormat::Rewarded, AdOutcome::ClosedEarly, {"displayed rewarded u", "hidden rewarded u"}},
        {AdFormat::Rewarded, AdOutcome::DisplayFailed, {"display-failed rewarded u DisplayFailed"}},
        {AdFormat::Interstitial, AdOutcome::WatchedToEnd, {"displayed interstitial u", "hidden interstitial u"}},
        {AdFormat::Interstitial, AdOutcome::ClosedEarly, {"displayed interstitial u", "hidden interstitial u"}},
        {AdFormat::AppOpen, AdOutcome::WatchedToEnd, {"displayed app-open u", "hidden app-open u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)) + " outcome " + std::to_string(static_cast<int>(c.outcome)));
        LoadNow(c.format, "u");
        ASSERT_TRUE(IsReady(c.format, "u"));
        notices.clear();
        // Has to come before the show, since it sets the outcome of the next one.
        network.ForceNextOutcome(c.outcome);
        Show(c.format, "u");
        EXPECT_FALSE(IsReady(c.format, "u")) << "a shown ad is used up";
        // 1200 frames of 1/60 second are 20 seconds, long enough for the ad to end, in steps the
        // size a running game would make.
        for (int frame = 0; frame < 20 * 60; ++frame) {
            network.Pump(1.0f / 60.0f);
        }
        EXPECT_EQ(notices, c.expected);
        EXPECT_FALSE(network.isShowingFullscreen());
        EXPECT_FALSE(IsReady(c.format, "u")) << "not ready again until loaded";
    }
}

// Covers the two refusals: nothing loaded for the unit, and another ad on screen. The lines come
// out in the order of the three show calls.
TEST_F(AdNetworkFixture, ShowingWithoutAReadyAdFailsToDisplay)
{
    LoadNow(AdFormat::Interstitial, "a");
    LoadNow(AdFormat::Rewarded, "b");
    notices.clear();
    network.ShowRewardedAd("never-loaded");
    network.ShowInterstitial("a");
    network.ShowRewardedAd("b"); // the interstitial still covers the screen
    network.Pump(0.0f);
    EXPECT_THAT(notices, ElementsAre("display-failed rewarded never-loaded NotReady", "displayed interstitial a",
                                     "display-failed rewarded b AlreadyShowing"));
    EXPECT_TRUE(network.IsRewardedAdReady("b")) << "a refused show keeps the ad";
}

TEST_F(AdNetworkFixture, RewardArrivesExactlyWhenTheCountdownEnds)
{
    network.setUnitShowDuration("rw", 8.0f);
    LoadNow(AdFormat::Rewarded, "rw");
    notices.clear();
    network.ForceNextOutcome(AdOutcome::WatchedToEnd);
    network.ShowRewardedAd("rw");
    // Stops a quarter of a second before the end, 8 - 7.75 = 0.25. These values are exact in
    // binary, so no rounding blurs the moment of the reward.
    network.Pump(7.75f);
    // A fatal check, because the lines below read through this pointer, which is null when no ad
    // is on screen.
    ASSERT_NE(network.currentFullscreenAd(), nullptr);
    EXPECT_EQ(network.currentFullscreenAd()->format, AdFormat::Rewarded);
    EXPECT_EQ(network.currentFullscreenAd()->unitId, "rw");
    EXPECT_FLOAT_EQ(network.currentFullscreenAd()->secondsLeft, 0.25f);
    EXPECT_TRUE(network.isShowingFullscreen());
    EXPECT_THAT(notices, ElementsAre("displayed rewarded rw"));
    // The remaining 0.25 seconds bring both reward and hidden within one Pump, with the reward
    // first.
    network.Pump(0.25f);
    EXPECT_THAT(notices, ElementsAre("displayed rewarded rw", "reward rewarded rw rewardx1", "hidden rewarded rw"));
    EXPECT_EQ(network.currentFullscreenAd(), nullptr);
}

// Checks that the time watched decides the reward when the player closes the ads. On an 8 second
// ad, closing at 7.9 gives none, while closing at exactly 8 already does.
TEST_F(AdNetworkFixture, CloseButtonClosesEarlyUntilTheCountdownEnds)
{
    struct Case {
        float watchedSeconds;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> closedEarly = {"displayed rewarded rw", "hidden rewarded rw"};
    const std::vector<std::string> watched = {"displayed rewarded rw", "reward rewarded rw rewardx1",
                                              "hidden rewarded rw"};
    const Case cases[] = {{0.0f, closedEarly}, {7.9f, closedEarly}, {8.0f, watched}, {60.0f, watched}};
    // In this mode an ad does not go away when its countdown ends, which is why the 60 second case
    // still finds it on screen.
    network.setPlayerClosesAds(true);
    network.setUnitShowDuration("rw", 8.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchedSeconds);
        LoadNow(AdFormat::Rewarded, "rw");
        notices.clear();
        network.ForceNextOutcome(AdOutcome::ClosedEarly); // the player decides, not the outcome
        network.ShowRewardedAd("rw");
        network.Pump(c.watchedSeconds);
        EXPECT_TRUE(network.isShowingFullscreen()) << "stays up until the player closes it";
        network.CloseCurrentAd();
        // Collects what the close has set off before the list is compared.
        network.Pump(0.0f);
        EXPECT_EQ(notices, c.expected);
        EXPECT_FALSE(network.isShowingFullscreen());
    }
}

// A view needs all three: created, asked to show, and filled. The banner goes through the normal
// path, the other view through a failed fill and its retry.
TEST_F(AdNetworkFixture, ViewsAreVisibleOnlyOnceCreatedShownAndFilled)
{
    network.setUnitLoadDelay("ban", 1.0f);
    network.CreateBanner("ban", AdAnchor::BottomCenter);
    network.ShowBanner("ban");
    EXPECT_FALSE(network.bannerVisible()) << "not filled yet";
    network.Pump(1.0f);
    EXPECT_TRUE(network.bannerVisible());
    EXPECT_EQ(network.bannerAnchor(), AdAnchor::BottomCenter);
    network.HideBanner("ban");
    // Hiding twice must be harmless: the banner stays hidden and no notification is added.
    network.HideBanner("ban");
    EXPECT_FALSE(network.bannerVisible());

    network.setUnitFillRate("rect", 0.0f);
    network.setUnitLoadDelay("rect", 0.0f);
    network.CreateMrec("rect", AdAnchor::Centered);
    network.ShowMrec("rect");
    network.Pump(0.0f);
    EXPECT_FALSE(network.mrecVisible());
    network.setUnitFillRate("rect", 1.0f);
    // Waits out the whole retry time; the Pump(0) after it lets the repeated load, which has no
    // delay, deliver its result.
    network.Pump(SimulatedAdNetwork::kViewRetrySeconds);
    network.Pump(0.0f);
    EXPECT_TRUE(network.mrecVisible()) << "a view that failed to fill tries again";
    EXPECT_EQ(network.mrecAnchor(), AdAnchor::Centered);
    EXPECT_THAT(notices, ElementsAre("loaded banner ban", "load-failed mrec rect NoFill", "loaded mrec rect"));

    // Starts capturing here so that only messages from the show below are searched.
    LogCapture log;
    network.ShowMrec("other");
    EXPECT_TRUE(log.contains("show mrec \"other\" before it was created"));
}

TEST_F(AdNetworkFixture, CallsAreRecordedInOrder)
{
    // Empties the record too; otherwise the key and initialise calls made by the fixture would
    // stand before the expected lines.
    network.Reset(1);
    network.SetSdkKey("secret-key");
    network.Initialize();
    network.LoadAppOpenAd("ao");
    network.LoadInterstitial("is");
    network.LoadRewardedAd("rw");
    network.CreateBanner("ban", AdAnchor::BottomCenter);
    network.CreateMrec("rect", AdAnchor::TopLeft);
    network.ShowInterstitial("is");
    network.HideMrec("rect");
    // The calls are recorded as they are made, without a Pump and whether or not they can succeed.
    // The key call is listed without its value, which has to be read through sdkKey.
    EXPECT_THAT(network.calls(),
                ElementsAre("set sdk key", "initialise", "load app-open ao", "load interstitial is", "load rewarded rw",
                            "create banner ban BottomCenter", "create mrec rect TopLeft", "show interstitial is",
                            "hide mrec rect"));
    EXPECT_EQ(network.sdkKey(), "secret-key");
}

// The game switches the record off: a long session must not carry thousands of lines, and
// the ads must work the same without it.
TEST_F(AdNetworkFixture, TheCallRecordKeepsTheLatestCallsOnlyWhileSwitchedOn)
{
    network.clearCalls();
    // Goes ten calls over the limit, so the size checked below can only be right if older entries
    // are dropped.
    for (std::size_t i = 0; i < SimulatedAdNetwork::kMaxRecordedCalls + 10; ++i) {
        network.LoadInterstitial("is");
    }
    ASSERT_EQ(network.calls().size(), SimulatedAdNetwork::kMaxRecordedCalls);

    network.setRecordsCalls(false);
    EXPECT_TRUE(network.calls().empty()) << "switching the record off drops what it held";
    notices.clear();
    LoadNow(AdFormat::Rewarded, "rw");
    Show(AdFormat::Rewarded, "rw");
    network.HideMrec("rect");
    EXPECT_TRUE(network.calls().empty());
    EXPECT_FALSE(notices.empty()) << "the ads go on unrecorded";

    network.setRecordsCalls(true);
    network.LoadInterstitial("is");
    // Recording starts again from empty: the calls made while it was off do not reappear.
    EXPECT_THAT(network.calls(), ElementsAre("load interstitial is"));
}

// ---- pacing of full-screen ads ---------------------------------------------------

// Shows a loaded ad of `format` and lets it run to its end.
class PacedNetworkFixture : public AdNetworkFixture {
protected:
    // Runs after the base fixture has initialised the network, so each test here starts with a 60
    // second interval set and none under way.
    PacedNetworkFixture() { network.setFullscreenPacing(60.0f); }

    // Pumps in one-second steps, ten at most, and stops as soon as the ad is gone, so that hardly
    // any of the following interval is used up. An interstitial or app-open ad must not be inside
    // an interval when this is called. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void WatchToEnd(AdFormat format, const std::string& unit)
    {
        LoadNow(format, unit);
        ASSERT_TRUE(IsReady(format, unit)) << AdFormatName(format) << " " << unit;
        Show(format, unit);
        for (int second = 0; second < 10 && network.isShowingFullscreen(); ++second) {
            network.Pump(1.0f);
        }
        ASSERT_FALSE(network.isShowingFullscreen());
    }
};

TEST_F(PacedNetworkFixture, BackToBackFullScreenAdsFindNothingReadyUntilTheIntervalEnds)
{
    // Day end then HOME: an interstitial and, right after it, an app-open or another
    // interstitial. Each is loaded, and each finds nothing ready.
    WatchToEnd(AdFormat::Interstitial, "is");
    // Loading works as usual during the interval; only the readiness is held back, so the ad is
    // there once the time is over.
    LoadNow(AdFormat::Interstitial, "is");
    LoadNow(AdFormat::AppOpen, "ao");
    EXPECT_FALSE(IsReady(AdFormat::Interstitial, "is"));
    EXPECT_FALSE(IsReady(AdFormat::AppOpen, "ao"));
    notices.clear();
    // Asks for the show although the ad is not ready, to prove that the network itself refuses and
    // does not rely on the caller checking first.
    Show(AdFormat::Interstitial, "is");
    network.Pump(0.0f);
    EXPECT_THAT(notices, ElementsAre("display-failed interstitial is NotReady"));
    EXPECT_FALSE(network.isShowingFullscreen());

    // The loaded ads wait out the interval (counted from the close) and are then ready.
    network.Pump(59.0f);
    EXPECT_FALSE(IsReady(AdFormat::Interstitial, "is")) << "59 s after the close";
    // Completes the interval, 59 + 1 = 60 seconds. The loads and the Pump(0) before it took no
    // time from it.
    network.Pump(1.0f);
    EXPECT_TRUE(IsReady(AdFormat::Interstitial, "is")) << "60 s after the close";
    EXPECT_TRUE(IsReady(AdFormat::AppOpen, "ao"));
    notices.clear();
    Show(AdFormat::AppOpen, "ao");
    network.Pump(0.0f);
    EXPECT_THAT(notices, ElementsAre("displayed app-open ao"));
}

TEST_F(PacedNetworkFixture, RewardedAdsAreNeverPacedAndStillStartTheInterval)
{
    for (AdFormat first : {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded}) {
        SCOPED_TRACE(AdFormatName(first));
        // Ends the interval left by the rewarded ad of the previous pass, which would otherwise
        // keep the first ad of this one from being ready.
        network.Pump(kPastAnyInterval);
        WatchToEnd(first, "first");
        LoadNow(AdFormat::Rewarded, "rw");
        EXPECT_TRUE(IsReady(AdFormat::Rewarded, "rw")) << "the player asked for it";
        WatchToEnd(AdFormat::Rewarded, "rw");
        LoadNow(AdFormat::Interstitial, "is");
        // The pass that begins with a rewarded ad is the decisive one: no other format was shown
        // since the long Pump, so only a rewarded ad can have started this interval.
        EXPECT_FALSE(IsReady(AdFormat::Interstitial, "is")) << "a rewarded ad was just watched";
    }
}

TEST_F(PacedNetworkFixture, AFailedDisplayStartsNoIntervalAndZeroPacesNothing)
{
    LoadNow(AdFormat::Interstitial, "is");
    // The show fails before anything is seen, so the next interstitial must be ready as soon as it
    // is loaded.
    network.ForceNextOutcome(AdOutcome::DisplayFailed);
    Show(AdFormat::Interstitial, "is");
    network.Pump(0.0f);
    LoadNow(AdFormat::Interstitial, "is");
    EXPECT_TRUE(IsReady(AdFormat::Interstitial, "is")) << "no ad was seen";

    // An interval of zero switches pacing off, so even an ad watched to its end holds nothing
    // back.
    network.setFullscreenPacing(0.0f);
    WatchToEnd(AdFormat::Interstitial, "is");
    LoadNow(AdFormat::Interstitial, "is");
    EXPECT_TRUE(IsReady(AdFormat::Interstitial, "is"));
}

TEST_F(PacedNetworkFixture, ThePacingSettingIsKeptInItsBounds)
{
    struct Case {
        float asked;
        float kept;
        bool warned;
    };
    // Values inside 0 to 3600 are kept silently, the ends included; others move to the nearer end
    // with one warning. NaN has a row of its own because every ordered comparison with it is
    // false; it has to end up as 0.
    const Case cases[] = {
        {0.0f, 0.0f, false},     {60.0f, 60.0f, false}, {SimulatedAdNetwork::kMaxPacingSeconds, 3600.0f, false},
        {-1.0f, 0.0f, true},     {1.0e6f, 3600.0f, true}, {std::nanf(""), 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        LogCapture log;
        network.setFullscreenPacing(c.asked);
        EXPECT_EQ(network.fullscreenPacing(), c.kept);
        EXPECT_EQ(log.count(LogLevel::Warning), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_TRUE(log.contains("full-screen pacing"));
        }
    }
    // A shorter interval shortens the one under way; Reset goes back to no pacing.
    network.setFullscreenPacing(60.0f);
    WatchToEnd(AdFormat::Interstitial, "is");
    // The ad has just closed with up to 60 seconds to wait; the new setting cuts that to 5 at once
    // instead of applying from the next ad.
    network.setFullscreenPacing(5.0f);
    EXPECT_EQ(network.pacingSecondsLeft(), 5.0f);
    network.Reset(42);
    EXPECT_EQ(network.fullscreenPacing(), 0.0f);
    EXPECT_EQ(network.pacingSecondsLeft(), 0.0f);
}

// Each value out of range gives one warning, 1.5 becoming 1 and -0.5 becoming 0, and the message
// quotes the value asked for.
TEST_F(AdNetworkFixture, BadTuningIsClampedAndNamed)
{
    LogCapture log;
    network.setDefaultFillRate(1.5f);
    EXPECT_EQ(network.defaultFillRate(), 1.0f);
    network.setDefaultFillRate(-0.5f);
    EXPECT_EQ(network.defaultFillRate(), 0.0f);
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("fill rate 1.5"));
}

TEST(AdAnchorParse, ReadsTheNineNamesAndRefusesOthers)
{
    struct Case {
        const char* text;
        std::optional<AdAnchor> expected;
    };
    // Besides the exact names, lower case with a dash or underscore between the words is read.
    // Part of a name, a name with extra letters and the empty text are refused rather than matched
    // to the nearest.
    const Case cases[] = {
        {"TopLeft", AdAnchor::TopLeft},          {"TopCenter", AdAnchor::TopCenter},
        {"TopRight", AdAnchor::TopRight},        {"Centered", AdAnchor::Centered},
        {"CenterLeft", AdAnchor::CenterLeft},    {"CenterRight", AdAnchor::CenterRight},
        {"BottomLeft", AdAnchor::BottomLeft},    {"BottomCenter", AdAnchor::BottomCenter},
        {"BottomRight", AdAnchor::BottomRight},  {"bottom-center", AdAnchor::BottomCenter},
        {"top_right", AdAnchor::TopRight},       {"", std::nullopt},
        {"Bottom", std::nullopt},                {"BottomCenterX", std::nullopt},
        {"Center", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAdAnchor(c.text), c.expected);
        // Rows that parse are also turned back into text and read again, so the two functions
        // cannot drift apart.
        if (c.expected) {
            EXPECT_EQ(ParseAdAnchor(AdAnchorName(*c.expected)), c.expected);
        }
    }
}

TEST(SdkEventTest, HandlersMayRemoveThemselvesAndAddOthersWhileRunning)
{
    SdkEvent<int> event;
    std::vector<std::string> ran;
    // Declared ahead of the Add call because the handler needs its own handle, which is only known
    // once Add has returned.
    SdkEventHandle self;
    self = event.Add([&](int v) {
        ran.push_back("self " + std::to_string(v));
        event.Remove(self);
        event.Add([&](int w) { ran.push_back("added " + std::to_string(w)); });
    });
    SdkEventHandle later = event.Add([&](int v) { ran.push_back("later " + std::to_string(v)); });
    // The first call runs "self" and "later"; the handler added meanwhile has to wait. The second
    // runs "later" and then "added", since "self" has removed itself.
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(ran, ElementsAre("self 1", "later 1", "later 2", "added 2"));

    SdkEvent<int> other;
    EXPECT_FALSE(other.Remove(later)) << "a handle only removes from its own event";
    EXPECT_TRUE(event.Remove(later));
    EXPECT_FALSE(event.Remove(later));
    // Only the handler added during the first call is left.
    EXPECT_EQ(event.size(), 1u);
}

TEST(AdsAccessPoint, DefaultsToTheSimulatedNetworkAndSwapsOnInstall)
{
    EXPECT_EQ(&Ads::sdk(), &Ads::simulatedNetwork());
    SimulatedAdNetwork mine;
    Ads::Install(&mine);
    EXPECT_EQ(&Ads::sdk(), &mine);
    // Null brings back the simulated default. It also stops the access point from referring to the
    // local network, which is destroyed when the test ends.
    Ads::Install(nullptr);
    EXPECT_EQ(&Ads::sdk(), &Ads::simulatedNetwork());
}

} // namespace
} // namespace bd
