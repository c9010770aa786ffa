#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/ads/AdsSdk.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentPaths.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "services/AdsManager.h"
#include "services/AdsSetup.h"
#include "tests/support/GatewayTestSupport.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using test::kFrame;

// Records what the gateway asks of the SDK as text ("load rewarded R"); a test says
// which units are ready and delivers notifications itself. Actions under test write
// into the same journal, so the order of loads and actions is visible.
class RecordingAdsSdk final : public AdsSdk {
public:
    std::vector<std::string> journal;
    // Filled by the tests alone: a load request is written down but makes nothing ready. Each show
    // uses up its entry, so a second show needs a new SetReady.
    std::set<std::pair<AdFormat, std::string>> ready;

    // Only the fact of the call is noted, not the key.
    void SetSdkKey(std::string_view) override { journal.push_back("set sdk key"); }
    // Counts as initialised from this call on, with no delay and no notification.
    void Initialize() override
    {
        journal.push_back("initialise");
        initialised_ = true;
    }
    bool isInitialized() const override { return initialised_; }

    void LoadAppOpenAd(std::string_view unit) override { Note("load app-open", unit); }
    bool IsAppOpenAdReady(std::string_view unit) const override { return IsReady(AdFormat::AppOpen, unit); }
    void ShowAppOpenAd(std::string_view unit) override { Show(AdFormat::AppOpen, "show app-open", unit); }
    void LoadInterstitial(std::string_view unit) override { Note("load interstitial", unit); }
    bool IsInterstitialReady(std::string_view unit) const override { return IsReady(AdFormat::Interstitial, unit); }
    void ShowInterstitial(std::string_view unit) override { Show(AdFormat::Interstitial, "show interstitial", unit); }
    void LoadRewardedAd(std::string_view unit) override { Note("load rewarded", unit); }
    bool IsRewardedAdReady(std::string_view unit) const override { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(std::string_view unit) override { Show(AdFormat::Rewarded, "show rewarded", unit); }

    void CreateBanner(std::string_view unit, AdAnchor anchor) override
    {
        Note("create banner", std::string(unit) + " " + std::string(AdAnchorName(anchor)));
    }
    void ShowBanner(std::string_view unit) override { Note("show banner", unit); }
    void HideBanner(std::string_view unit) override { Note("hide banner", unit); }
    void CreateMrec(std::string_view unit, AdAnchor anchor) override
    {
        Note("create mrec", std::string(unit) + " " + std::string(AdAnchorName(anchor)));
    }
    void ShowMrec(std::string_view unit) override { Note("show mrec", unit); }
    void HideMrec(std::string_view unit) override { Note("hide mrec", unit); }
    // With this recorder no ad is ever on screen, so the case of one full-screen ad over another
    // is tested with the simulated network.
    bool isShowingFullscreen() const override { return false; }
    // Nothing happens by itself as frames pass; what the gateway hears is what the test sends.
    void Pump(float) override {}
    // The format's number is the index, so the values of AdFormat have to run from 0 to below
    // kAdFormatCount.
    AdUnitEvents& events(AdFormat format) override { return events_[static_cast<int>(format)]; }

    void SetReady(AdFormat format, std::string_view unit) { ready.emplace(format, std::string(unit)); }

    void RewardReceived(std::string_view unit) { rewardedEvents().onRewardReceived.Invoke(unit, AdReward{"coins", 1}, info_); }
    void Hidden(AdFormat format, std::string_view unit) { events(format).onHidden.Invoke(unit, info_); }
    void DisplayFailed(AdFormat format, std::string_view unit)
    {
        events(format).onDisplayFailed.Invoke(unit, AdError{AdErrorCode::DisplayFailed, "broken"}, info_);
    }
    void LoadFailed(AdFormat format, std::string_view unit)
    {
        events(format).onLoadFailed.Invoke(unit, AdError{AdErrorCode::NoFill, "no fill"});
    }

private:
    void Note(std::string_view verb, std::string_view unit) { journal.push_back(std::string(verb) + " " + std::string(unit)); }
    bool IsReady(AdFormat format, std::string_view unit) const { return ready.contains({format, std::string(unit)}); }
    // Does not check that the unit was ready. A show without a ready ad would still be noted, and
    // so would turn up in the journal as an unexpected line.
    void Show(AdFormat format, std::string_view verb, std::string_view unit)
    {
        ready.erase({format, std::string(unit)}); // a shown ad is used up
        Note(verb, unit);
    }

    bool initialised_ = false;
    std::array<AdUnitEvents, kAdFormatCount> events_;
    // Sent with each notification that carries an info, an interstitial's too, so its format says
    // nothing about the ad concerned.
    AdInfo info_{AdFormat::Rewarded, "Recording"};
};

// Each unit has its own letter, so a journal line tells at once which unit was addressed and a
// mixed-up id shows as a wrong letter.
AdsSettings TestSettings()
{
    AdsSettings settings;
    settings.PackageName = "com.seedstudio.barberday";
    settings.sdkKey = "key-under-test";
    settings.RectBannerPosition = AdAnchor::CenterLeft;
    settings.rectbannerID = "M";
    settings.bannerPosition = AdAnchor::BottomCenter;
    settings.appOpenID = "A";
    settings.bannerID = "B";
    settings.interstitialID = "I";
    settings.rewardedID = "R";
    return settings;
}

void Frames(Engine& engine, int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine.Step(kFrame);
    }
}

// Rounds to the nearest whole number of frames. With a frame of 0.02 s, 1.1 s gives 55 + 0.5, cut
// to 55; without the half, a quotient of 54.9999 would lose a frame.
void Seconds(Engine& engine, float seconds) { Frames(engine, static_cast<int>(seconds / kFrame + 0.5f)); }

// Looks in both scenes because a gateway that has woken lives in the persistent one, while a newly
// added one may still be in the active scene.
int CountAdsManagers(Engine& engine)
{
    int count = 0;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& object : scene->objects()) {
            count += static_cast<int>(object->GetComponents<AdsManager>().size());
        }
    }
    return count;
}

// The first loading scene holds the gateway; the next scene is empty unless a test
// fills it. The recording SDK is declared first so it outlives the engine, whose
// teardown unsubscribes the gateway.
class AdsManagerTest : public ::testing::Test {
protected:
    // The recorder goes in before the scene loads, since the gateway talks to the SDK as it
    // starts. The frame after the load lets start-up finish, so each test begins with the start-up
    // requests already in the journal and clears them if they are in the way.
    AdsManagerTest()
    {
        Ads::Install(&sdk);
        engine.RegisterScene("SampleScene", 0, [this](Scene& scene) { ads = AddAdsManager(scene, TestSettings()); });
        // The member is read when the scene loads, not here, so a test can set it at any point
        // before it loads "Next".
        engine.RegisterScene("Next", 1, [this](Scene& scene) {
            if (nextScene) {
                nextScene(scene);
            }
        });
        engine.LoadNow("SampleScene");
        engine.Step(kFrame);
    }
    // Ads holds a plain pointer for the whole process, and it must not outlive this fixture's
    // recorder.
    ~AdsManagerTest() override { Ads::Install(nullptr); }

    void ReadyRewarded() { sdk.SetReady(AdFormat::Rewarded, "R"); }
    void RequestWithActions()
    {
        ads->ShowRewardedAd([this] { sdk.journal.push_back("success"); }, [this] { sdk.journal.push_back("fail"); });
    }

    RecordingAdsSdk sdk;
    Engine engine;
    // Set while the first scene is built. It stays good after other loads because the gateway
    // moves to the persistent scene.
    AdsManager* ads = nullptr;
    std::function<void(Scene&)> nextScene;
};

TEST_F(AdsManagerTest, StartUpKeysInitialisesLoadsAndCreatesBothViewsHidden)
{
    // The order is part of the check: the key comes before initialising, and loads come after it.
    // Both views are created with no show line, which is what leaves them hidden.
    EXPECT_THAT(sdk.journal, ElementsAre("set sdk key", "initialise", "load app-open A", "load interstitial I",
                                         "load rewarded R", "create banner B BottomCenter", "create mrec M CenterLeft"));
    EXPECT_EQ(AdsManager::instance(), ads);
    // One listener each shows that the gateway subscribed exactly once.
    EXPECT_EQ(sdk.interstitialEvents().onLoadFailed.size(), 1u);
    EXPECT_EQ(sdk.rewardedEvents().onRewardReceived.size(), 1u);
    EXPECT_EQ(&ads->gameObject().scene(), &engine.persistentScene());
}

// One step played after a request. The seconds count only for WaitSeconds; the other notices
// ignore them.
enum class Notice { Reward, Hidden, DisplayFailed, WaitSeconds };
struct Beat {
    Notice notice;
    float seconds = 0.0f;
};

struct RewardedCase {
    const char* name;
    bool adReady;
    std::vector<Beat> afterRequest;
    std::vector<std::string> expected; // journal from the request on
};

TEST_F(AdsManagerTest, RewardedOutcomesRunTheRightActionAndRequestLoads)
{
    // A reward runs success and then asks for a load; hiding asks for a load of its own, so a
    // video watched to the end loads twice. Closing early runs neither action. Both ways to fail
    // ask for the load first and run fail after it. In the case with rewards 0.5 s apart, the
    // second adds neither success nor load, and the last load comes from hiding. At 1.1 s apart
    // the guard is over and the second reward counts in full.
    const std::vector<RewardedCase> cases = {
        {"watched to the end", true, {{Notice::Reward}, {Notice::Hidden}},
         {"show rewarded R", "success", "load rewarded R", "load rewarded R"}},
        {"closed early", true, {{Notice::Hidden}}, {"show rewarded R", "load rewarded R"}},
        // Some networks close the video before they grant its reward.
        {"hidden, then reward", true, {{Notice::Hidden}, {Notice::Reward}},
         {"show rewarded R", "load rewarded R", "success", "load rewarded R"}},
        {"no fill: fails before returning", false, {}, {"load rewarded R", "fail"}},
        {"display failed: load, then fail", true, {{Notice::DisplayFailed}}, {"show rewarded R", "load rewarded R", "fail"}},
        {"two rewards inside one second", true,
         {{Notice::Reward}, {Notice::WaitSeconds, 0.5f}, {Notice::Reward}, {Notice::Hidden}},
         {"show rewarded R", "success", "load rewarded R", "load rewarded R"}},
        {"a reward more than one second after the last", true,
         {{Notice::Reward}, {Notice::WaitSeconds, 1.1f}, {Notice::Reward}},
         {"show rewarded R", "success", "load rewarded R", "success", "load rewarded R"}},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one gateway, so a guard still running would swallow the first reward of
        // the next case.
        Seconds(engine, 1.5f); // the guard of an earlier case has run out
        // Makes sure that the no-fill case finds nothing ready.
        sdk.ready.clear();
        if (c.adReady) {
            ReadyRewarded();
        }
        // Cleared just before the request, so the expected lists start with what the request
        // itself does.
        sdk.journal.clear();
        RequestWithActions();
        for (const Beat& beat : c.afterRequest) {
            switch (beat.notice) {
            case Notice::Reward: sdk.RewardReceived("R"); break;
            case Notice::Hidden: sdk.Hidden(AdFormat::Rewarded, "R"); break;
            case Notice::DisplayFailed: sdk.DisplayFailed(AdFormat::Rewarded, "R"); break;
            case Notice::WaitSeconds: Seconds(engine, beat.seconds); break;
            }
        }
        // In the no-fill case no beat has run by now: both lines were written inside the request.
        EXPECT_THAT(sdk.journal, ElementsAreArray(c.expected));
    }
}

TEST_F(AdsManagerTest, AnOwnersActionsRunOnlyWhileTheOwnerLives)
{
    std::vector<std::string> ran;
    // On the heap, so that the test can end its life between the request and the notifications.
    auto owner = std::make_unique<RewardOwner>();
    ReadyRewarded();
    ads->ShowRewardedAd(*owner, [&] { ran.push_back("success"); }, [&] { ran.push_back("fail"); });
    sdk.RewardReceived("R");
    EXPECT_THAT(ran, ElementsAre("success"));

    // Waits out the guard of the first reward. Otherwise the silence below could come from the
    // guard and not from the missing owner.
    Seconds(engine, 1.5f);
    ReadyRewarded();
    ads->ShowRewardedAd(*owner, [&] { ran.push_back("late success"); }, [&] { ran.push_back("late fail"); });
    owner.reset(); // the screen that asked went with its scene
    sdk.RewardReceived("R");
    // The reward tries the success action and this tries the fail action; each has to be dropped.
    sdk.DisplayFailed(AdFormat::Rewarded, "R");
    EXPECT_THAT(ran, ElementsAre("success")) << "nothing runs for an owner that is gone";

    sdk.ready.clear();
    RewardOwner gone;
    {
        RewardOwner brief;
        // Nothing is ready, so fail runs inside this call, while the owner is still in scope.
        ads->ShowRewardedAd(brief, [] {}, [&] { ran.push_back("no fill"); });
    }
    EXPECT_THAT(ran, ElementsAre("success", "no fill")) << "a fail that runs before returning has its owner";
}

TEST_F(AdsManagerTest, RewardGuardRunsOnGameTimeAndANewRequestReplacesTheActions)
{
    std::vector<std::string> ran;
    ReadyRewarded();
    ads->ShowRewardedAd([&] { ran.push_back("first success"); }, [&] { ran.push_back("first fail"); });
    // The first pair stays stored after an early close, and the next request has to replace it.
    // Were it kept, the reward below would run "first success".
    sdk.Hidden(AdFormat::Rewarded, "R"); // closed early: nothing runs
    ReadyRewarded();
    ads->ShowRewardedAd([&] { ran.push_back("second success"); }, [&] { ran.push_back("second fail"); });
    sdk.RewardReceived("R");
    // This flag is the guard: a counted reward sets it, and it clears after one second of game
    // time. While it is set, further rewards are dropped.
    EXPECT_TRUE(ads->once);

    Time::SetTimeScale(0.0f); // settings popup open: the guard holds
    // Frames pass here but scaled time stands still, so five seconds do not bring the guard any
    // nearer to its end.
    Seconds(engine, 5.0f);
    sdk.RewardReceived("R");
    EXPECT_TRUE(ads->once);
    Time::SetTimeScale(1.0f);
    Seconds(engine, 1.1f);
    EXPECT_FALSE(ads->once);
    sdk.RewardReceived("R"); // stored actions stay after the request
    // Three rewards were sent after the second request: the first counts, the one under the paused
    // guard is dropped, and the one after 1.1 s counts again. That makes two successes.
    EXPECT_THAT(ran, ElementsAre("second success", "second success"));
}

TEST_F(AdsManagerTest, ShowRewardedWithoutActionsOnlyShowsOrLoads)
{
    sdk.journal.clear();
    // Nothing is ready yet, so this asks for a load and has no fail to run; the second call finds
    // the ad and shows it.
    ads->ShowRewardedAd();
    ReadyRewarded();
    ads->ShowRewardedAd();
    EXPECT_THAT(sdk.journal, ElementsAre("load rewarded R", "show rewarded R"));
    EXPECT_FALSE(ads->successAction);
    EXPECT_FALSE(ads->failAction);
}

TEST_F(AdsManagerTest, InterstitialRetryWaitsThreeSecondsOfGameTime)
{
    sdk.journal.clear();
    Time::SetTimeScale(0.0f);
    sdk.LoadFailed(AdFormat::Interstitial, "I");
    // Far longer than the retry delay, so a retry counted in real time would show up here.
    Seconds(engine, 10.0f);
    EXPECT_THAT(sdk.journal, IsEmpty()) << "the retry must not run while the game is paused";

    Time::SetTimeScale(1.0f);
    Seconds(engine, 2.9f);
    EXPECT_THAT(sdk.journal, IsEmpty());
    // 2.9 s and 0.15 s make 3.05 s of running game time, just past the three seconds. The ten
    // paused seconds count for nothing.
    Seconds(engine, 0.15f);
    EXPECT_THAT(sdk.journal, ElementsAre("load interstitial I"));
    // One failure earns one retry. The recorder reports no second failure, so no further load may
    // follow.
    Seconds(engine, 5.0f);
    EXPECT_THAT(sdk.journal, ElementsAre("load interstitial I"));
}

TEST_F(AdsManagerTest, FullScreenNotificationsReloadAtOnce)
{
    struct Case {
        const char* name;
        std::function<void()> deliver;
        std::vector<std::string> expected;
    };
    // These three differ from a failed interstitial load, which waits before it tries again.
    const std::vector<Case> cases = {
        {"interstitial hidden", [this] { sdk.Hidden(AdFormat::Interstitial, "I"); }, {"load interstitial I"}},
        {"interstitial display failed", [this] { sdk.DisplayFailed(AdFormat::Interstitial, "I"); }, {"load interstitial I"}},
        {"rewarded load failed", [this] { sdk.LoadFailed(AdFormat::Rewarded, "R"); }, {"load rewarded R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.journal.clear();
        c.deliver();
        // No frame is stepped between the notification and this check, so the load has to be asked
        // for inside the handler.
        EXPECT_THAT(sdk.journal, ElementsAreArray(c.expected));
    }
}

TEST_F(AdsManagerTest, NotificationsForForeignUnitsAreIgnored)
{
    ReadyRewarded();
    // Stores a pair of actions first; a foreign reward or failure that got through would then
    // write "success" or "fail" into the journal.
    RequestWithActions();
    sdk.journal.clear();
    sdk.LoadFailed(AdFormat::Interstitial, "other");
    sdk.Hidden(AdFormat::Interstitial, "other");
    sdk.DisplayFailed(AdFormat::Interstitial, "other");
    sdk.LoadFailed(AdFormat::Rewarded, "other");
    sdk.Hidden(AdFormat::Rewarded, "other");
    sdk.DisplayFailed(AdFormat::Rewarded, "other");
    sdk.RewardReceived("other");
    sdk.RewardReceived("I"); // our interstitial id is not our rewarded unit
    // Longer than the three-second retry, so a retry wrongly started for the foreign interstitial
    // would have run by now.
    Seconds(engine, 4.0f);
    EXPECT_THAT(sdk.journal, IsEmpty());
    // A foreign reward must not start the guard either, or it would swallow a real one that
    // follows.
    EXPECT_FALSE(ads->once);
}

TEST_F(AdsManagerTest, ViewsAndInterstitialTalkToTheirOwnUnits)
{
    sdk.journal.clear();
    ads->ShowInterstitial(); // nothing loaded: nothing happens, no load either
    sdk.SetReady(AdFormat::Interstitial, "I");
    ads->ShowInterstitial();
    ads->ShowBanner();
    ads->HideBanner();
    ads->ShowMREC();
    ads->HideMREC();
    // No load follows the shown interstitial here, since the gateway asks for the next one when it
    // is hidden.
    EXPECT_THAT(sdk.journal,
                ElementsAre("show interstitial I", "show banner B", "hide banner B", "show mrec M", "hide mrec M"));
}

TEST_F(AdsManagerTest, EveryReturnFromTheBackgroundTriesTheAppOpenAd)
{
    sdk.journal.clear();
    engine.SetApplicationPaused(true);
    // Going to the background asks for nothing; the attempt belongs to the return.
    EXPECT_THAT(sdk.journal, IsEmpty());
    engine.SetApplicationPaused(false);
    EXPECT_THAT(sdk.journal, ElementsAre("load app-open A"));

    sdk.SetReady(AdFormat::AppOpen, "A");
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // Showing requests no load, so the next return finds none and only asks for one.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // Three returns, three lines: nothing ready gives a load, a ready ad gives a show that uses it
    // up, and the last return finds nothing again and loads.
    EXPECT_THAT(sdk.journal, ElementsAre("load app-open A", "show app-open A", "load app-open A"));
}

TEST_F(AdsManagerTest, RateUsOpensTheStorePage)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"com.seedstudio.barberday", "market://details?id=com.seedstudio.barberday"},
        {"", "market://details?id="},
    };
    for (const auto& [package, url] : cases) {
        Device::urlRecorder().Clear();
        // Changed after start-up, so this also shows that the package name is read at the time of
        // the call. An empty name still opens the page address, with nothing after the id.
        ads->settings.PackageName = package;
        ads->RateUs();
        EXPECT_THAT(Device::urlRecorder().opened(), ElementsAre(url));
    }
}

TEST_F(AdsManagerTest, ASecondGatewayDestroysItselfAndTouchesNothing)
{
    // The other rewarded unit makes the newcomer visible: if it took over or subscribed, requests
    // for R2 would appear or the listener counts below would rise.
    nextScene = [](Scene& scene) {
        AdsSettings other = TestSettings();
        other.rewardedID = "R2";
        AddAdsManager(scene, other);
    };
    sdk.journal.clear();
    engine.LoadNow("Next");
    engine.Step(kFrame);

    EXPECT_THAT(sdk.journal, IsEmpty()) << "no second key, initialise, load or view";
    EXPECT_EQ(CountAdsManagers(engine), 1);
    EXPECT_EQ(AdsManager::instance(), ads);
    EXPECT_FALSE(ads->isDestroyed());
    // Still one listener each: the second gateway neither added its own nor removed the first
    // one's while destroying itself.
    EXPECT_EQ(sdk.rewardedEvents().onRewardReceived.size(), 1u);
    EXPECT_EQ(sdk.rewardedEvents().onHidden.size(), 1u);
    EXPECT_EQ(sdk.interstitialEvents().onLoadFailed.size(), 1u);

    ReadyRewarded();
    int successes = 0;
    // The counts alone do not prove that the first gateway still works, so one full rewarded
    // request is run through it.
    ads->ShowRewardedAd([&] { ++successes; }, [] {});
    sdk.RewardReceived("R");
    EXPECT_EQ(successes, 1);
}

// A caller that asks for the gateway in its own Awake, before the gateway woke.
class EarlyCaller : public Component {
public:
    AdsManager* seen = nullptr;
    void Awake() override { seen = AdsManager::instance(); }
};

TEST(AdsManagerLookupTest, InstanceFindsAGatewayThatHasNotWokenAndItStillStartsOnce)
{
    RecordingAdsSdk sdk;
    Ads::Install(&sdk);
    {
        Engine engine;
        EarlyCaller* caller = nullptr;
        AdsManager* ads = nullptr;
        engine.RegisterScene("SampleScene", 0, [&](Scene& scene) {
            // Created ahead of the gateway, so that its Awake runs while the gateway is still
            // asleep.
            caller = scene.CreateGameObject("Caller").AddComponent<EarlyCaller>();
            ads = AddAdsManager(scene, TestSettings());
        });
        engine.RegisterScene("Next", 1, [](Scene&) {});
        engine.LoadNow("SampleScene");
        engine.Step(kFrame);
        EXPECT_EQ(caller->seen, ads);
        // The lookup registers the gateway before its own Awake. That Awake must then recognise
        // itself and start, not take itself for a second gateway and leave, and it must not start
        // twice.
        EXPECT_EQ(std::count(sdk.journal.begin(), sdk.journal.end(), "initialise"), 1);

        engine.LoadNow("Next");
        engine.Step(kFrame);
        EXPECT_EQ(AdsManager::instance(), ads) << "registered by the lookup, it survives loads";
        EXPECT_FALSE(ads->isDestroyed());
    }
    // The inner scope has ended the engine while the recorder still lives, so the listeners left
    // behind can be counted.
    EXPECT_TRUE(sdk.rewardedEvents().onRewardReceived.empty()) << "OnDestroy leaves the SDK";
    Ads::Install(nullptr);
}

TEST(AdsManagerLookupTest, NoGatewayAnywhereIsNamedInTheLog)
{
    Engine engine;
    // Has to exist before the lookup, since it is the lookup that writes the message.
    LogCapture log;
    EXPECT_EQ(AdsManager::instance(), nullptr);
    EXPECT_TRUE(log.contains("no AdsManager in the loaded scenes"));
}

TEST(AdsManagerLookupTest, CompletedRewardedListenersAreNeverRunByTheGateway)
{
    RecordingAdsSdk sdk;
    Ads::Install(&sdk);
    {
        Engine engine;
        engine.RegisterScene("SampleScene", 0, [](Scene& scene) { AddAdsManager(scene, TestSettings()); });
        engine.LoadNow("SampleScene");
        int completed = 0;
        // The event is static and outlives this test, while the listener refers to a local
        // counter, so it has to be removed before the scope ends.
        const SdkEventHandle joined = AdsManager::OnRewardedVideoCompleted.Add([&] { ++completed; });
        sdk.SetReady(AdFormat::Rewarded, "R");
        AdsManager::instance()->ShowRewardedAd([] {}, [] {});
        sdk.RewardReceived("R");
        sdk.Hidden(AdFormat::Rewarded, "R");
        EXPECT_EQ(completed, 0);
        // A true result shows that the listener was still joined during the reward, so the zero
        // above is not due to a lost subscription.
        EXPECT_TRUE(AdsManager::OnRewardedVideoCompleted.Remove(joined));
    }
    Ads::Install(nullptr);
}

// ---- with the simulated network and the deployment file ------------------------

constexpr const char* kSecret = "sk-live-0b7f2c9d4e";

std::string Deployment(const std::string& adsBody)
{
    return "{\n  \"ads\": {\n" + adsBody + "\n  },\n  \"studio\": {\"websiteURL\": \"https://seedstudio.example/\", "
                                           "\"privacyPolicyURL\": \"https://seedstudio.example/privacy\"}\n}\n";
}

// The key is passed as raw JSON, quotes included, so that a caller can put in an array or another
// wrong type. The text ends without a comma, so further fields are added by appending ",\n" and
// the field.
std::string GoodAdsBody(const std::string& sdkKeyJson)
{
    return "    \"PackageName\": \"com.seedstudio.barberday\",\n"
           "    \"sdkKey\": " +
           sdkKeyJson +
           ",\n"
           "    \"RectBannerPosition\": \"CenterLeft\", \"rectbannerID\": \"m-1\",\n"
           "    \"bannerPosition\": \"BottomCenter\", \"appOpenID\": \"a-1\", \"bannerID\": \"b-1\",\n"
           "    \"interstitialID\": \"i-1\", \"rewardedID\": \"r-1\"";
}

TEST(AdsDeploymentTest, TheSdkKeyNeverReachesTheLogEvenWhenTheFileIsBad)
{
    test::TempContentFolder folder;
    // Points the content folder at the temporary one for as long as this object lives.
    test::ScopedEnv contentDir(ContentPaths::kOverrideVariable, folder.path());
    LogCapture log;
    std::vector<std::string> errors;

    const std::string secretJson = std::string("\"") + kSecret + "\"";
    const std::string good = Deployment(GoodAdsBody(secretJson));
    // Each text puts the key near a different kind of error: a repeated field, a file that ends
    // four characters into the key, a list where a text belongs, and a field name with the wrong
    // case.
    for (const std::string& bad : {
             Deployment(GoodAdsBody(secretJson) + ",\n    \"sdkKey\": " + secretJson), // written twice
             good.substr(0, good.find(kSecret) + 4),                                  // cut inside the key
             Deployment(GoodAdsBody("[" + secretJson + "]")),                         // not a text
             Deployment(GoodAdsBody(secretJson) + ",\n    \"sdkkey\": " + secretJson), // unknown field
         }) {
        folder.Write("deployment.json", bad);
        Engine engine;
        // Added without settings, the gateway reads the deployment file itself, so a bad file
        // surfaces as an exception from the load.
        engine.RegisterScene("SampleScene", 0, [](Scene& scene) { AddAdsManager(scene); });
        try {
            engine.LoadNow("SampleScene");
            ADD_FAILURE() << "a bad deployment file must fail the load";
        } catch (const ContentError& error) {
            errors.emplace_back(error.what());
        }
    }
    ASSERT_EQ(errors.size(), 4u);
    for (const std::string& error : errors) {
        // The message must name the file, so that the mistake can be found, but must not quote the
        // key that stands beside it.
        EXPECT_EQ(error.find(kSecret), std::string::npos) << error;
        EXPECT_NE(error.find(folder.path() + "/deployment.json"), std::string::npos) << error;
    }

    // A good file, then a whole rewarded round trip through the simulated network.
    folder.Write("deployment.json", good);
    Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork); // the network fills only online
    SimulatedAdNetwork& network = Ads::simulatedNetwork();
    network.Reset(7);
    // The run below counts on a video that plays to its reward; its fail action reports a test
    // failure.
    network.setOutcomeOdds(0.0f, 0.0f);
    network.setUnitFillRate("i-1", 0.0f); // failing loads and their retries write warnings of their own
    {
        Engine engine;
        // The network moves on only when pumped. Unscaled time keeps its loads and videos running
        // even when the game's time scale is zero.
        engine.AddFrameHook(FramePhase::Input, [] { Ads::sdk().Pump(Time::unscaledDeltaTime()); });
        engine.RegisterScene("SampleScene", 0, [](Scene& scene) { AddAdsManager(scene); });
        engine.LoadNow("SampleScene");
        // Proves that the key did reach the network, so its absence from the log is not just
        // because it was never read.
        EXPECT_EQ(network.sdkKey(), kSecret);
        Seconds(engine, 2.0f);
        int successes = 0;
        AdsManager::instance()->ShowRewardedAd([&] { ++successes; }, [] { ADD_FAILURE() << "fail ran"; });
        Seconds(engine, 10.0f);
        EXPECT_EQ(successes, 1);
        // These two calls are here for the log lines they may write, which the loop at the end
        // searches as well.
        AdsManager::instance()->ShowInterstitial();
        AdsManager::instance()->RateUs();
    }
    // Done after the engine's scope has ended, so the gateway has left the network before it is
    // reset.
    network.Reset(1);
    Device::SetFixedReachability(std::nullopt);
    // The capture began before the bad files were written, so this covers the failed loads as well
    // as the good run.
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
    }
}

TEST(AdsDeploymentTest, InterstitialRetriesAgainstTheSimulatedNetwork)
{
    Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SimulatedAdNetwork& network = Ads::simulatedNetwork();
    network.Reset(3);
    network.setUnitFillRate("I", 0.0f);
    network.setUnitLoadDelay("I", 0.5f);
    {
        Engine engine;
        engine.AddFrameHook(FramePhase::Input, [] { Ads::sdk().Pump(Time::unscaledDeltaTime()); });
        engine.RegisterScene("SampleScene", 0, [](Scene& scene) { AddAdsManager(scene, TestSettings()); });
        engine.LoadNow("SampleScene");
        network.clearCalls();
        // The load asked for at start-up takes 0.5 s and fails; its call was cleared above and is
        // not in the count.
        Seconds(engine, 0.6f); // the first load fails
        Seconds(engine, 3.0f);
        // The retry comes 3 s after the failure, at about 3.5 s. At 3.6 s it is still under way,
        // so exactly one call is listed.
        EXPECT_EQ(std::count(network.calls().begin(), network.calls().end(), "load interstitial I"), 1);
        network.setUnitFillRate("I", 1.0f); // the load under way still fails; the one after fills
        // The load under way fails at about 4.0 s, the next one starts at about 7.0 s and is
        // filled at about 7.5 s. The wait ends at 8.6 s, which leaves a margin of a second.
        Seconds(engine, 5.0f);
        EXPECT_TRUE(network.IsInterstitialReady("I"));
    }
    network.Reset(1);
    Device::SetFixedReachability(std::nullopt);
}

// The player leaves the game from inside a rewarded video (its store link) and comes
// back: the resume tries the app-open ad, which must not stack on the video.
TEST(AdsDeploymentTest, AResumeDuringARewardedVideoShowsNoSecondFullScreenAd)
{
    Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SimulatedAdNetwork& network = Ads::simulatedNetwork();
    network.Reset(5);
    network.setOutcomeOdds(0.0f, 0.0f);
    // Counts app-open and rewarded ads together, so one ad stacked on another would make it 2.
    int displayed = 0;
    const auto appOpenShown =
        network.events(AdFormat::AppOpen).onDisplayed.Add([&](std::string_view, const AdInfo&) { ++displayed; });
    const auto rewardedShown =
        network.events(AdFormat::Rewarded).onDisplayed.Add([&](std::string_view, const AdInfo&) { ++displayed; });
    {
        Engine engine;
        engine.AddFrameHook(FramePhase::Input, [] { Ads::sdk().Pump(Time::unscaledDeltaTime()); });
        engine.RegisterScene("SampleScene", 0, [](Scene& scene) { AddAdsManager(scene, TestSettings()); });
        engine.LoadNow("SampleScene");
        Seconds(engine, 2.0f); // every unit has loaded
        // Without a ready app-open ad the resume would have nothing to show, and the check below
        // would pass for the wrong reason.
        ASSERT_TRUE(network.IsAppOpenAdReady("A"));
        int successes = 0;
        AdsManager::instance()->ShowRewardedAd([&] { ++successes; }, [] { ADD_FAILURE() << "fail ran"; });
        Seconds(engine, 2.0f);
        ASSERT_TRUE(network.isShowingFullscreen());

        engine.SetApplicationPaused(true);
        engine.SetApplicationPaused(false);
        // Gives the network frames in which a wrongly accepted app-open ad would report itself as
        // displayed.
        Frames(engine, 2);
        EXPECT_EQ(displayed, 1) << "the app-open ad came up over the video";
        EXPECT_EQ(network.currentFullscreenAd()->format, AdFormat::Rewarded);

        // Together with the time already played this makes ten seconds, enough for the video to
        // end and grant its reward.
        Seconds(engine, 8.0f);
        EXPECT_EQ(successes, 1) << "the video still ends in its reward";
        EXPECT_FALSE(network.isShowingFullscreen());
        // The app-open ad was loaded earlier and has not been shown; the network merely reports it
        // as not ready until the pacing interval after the video has passed.
        EXPECT_FALSE(network.IsAppOpenAdReady("A")) << "paced: the player has just sat through a video";
        Seconds(engine, AdsSettings::kDefaultPacingSeconds);
        EXPECT_TRUE(network.IsAppOpenAdReady("A")) << "the unshown app-open ad waits for a later resume";
    }
    // Both listeners refer to the local counter and the network outlives the test, so they must go
    // before the counter does.
    network.events(AdFormat::AppOpen).onDisplayed.Remove(appOpenShown);
    network.events(AdFormat::Rewarded).onDisplayed.Remove(rewardedShown);
    network.Reset(1);
    Device::SetFixedReachability(std::nullopt);
}

TEST(AdsDeploymentTest, ThePacingIntervalIsReadWithinItsBoundsAndReachesTheNetwork)
{
    test::TempContentFolder folder;
    test::ScopedEnv contentDir(ContentPaths::kOverrideVariable, folder.path());
    const std::string body = GoodAdsBody("\"k\"");
    struct Case {
        std::string field; // appended to the ads table; empty: no field
        float pacing;      // what is read, when it is good
        bool good;
    };
    // The bounds belong to the range: 0 and 3600 are read, -1 and 3601 are refused. A missing
    // field gives the default, and a number written as text is refused.
    const Case cases[] = {
        {"", AdsSettings::kDefaultPacingSeconds, true},
        {"0", 0.0f, true},
        {"90.5", 90.5f, true},
        {"3600", 3600.0f, true},
        {"-1", 0.0f, false},
        {"3601", 0.0f, false},
        {"\"60\"", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        folder.Write("deployment.json",
                     Deployment(c.field.empty() ? body : body + ",\n    \"fullscreenPacingSeconds\": " + c.field));
        try {
            const AdsSettings settings = AdsSettings::Load();
            // Reached only when the load did not throw, so a bad value that is accepted fails here
            // and prints what was read.
            EXPECT_TRUE(c.good) << "read " << settings.fullscreenPacingSeconds;
            EXPECT_EQ(settings.fullscreenPacingSeconds, c.pacing);
        } catch (const ContentError& error) {
            EXPECT_FALSE(c.good) << error.what();
            // The message has to name the field with its table, so that whoever edits the file can
            // find it.
            EXPECT_NE(std::string(error.what()).find("ads.fullscreenPacingSeconds"), std::string::npos) << error.what();
        }
    }

    folder.Write("deployment.json", Deployment(body + ",\n    \"fullscreenPacingSeconds\": 45"));
    SimulatedAdNetwork& network = Ads::simulatedNetwork();
    network.Reset(5);
    {
        Engine engine;
        engine.RegisterScene("SampleScene", 0, [](Scene& scene) { AddAdsManager(scene); });
        engine.LoadNow("SampleScene");
        // Checked straight after the load, with no frame stepped: the interval has to be handed
        // over as the gateway wakes.
        EXPECT_EQ(network.fullscreenPacing(), 45.0f) << "the gateway hands the deployment's interval to the network";
    }
    network.Reset(1);
}

} // namespace
} // namespace bd
