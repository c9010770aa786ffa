/*
 * Gives the game one lasting object through which it shows app-open, banner, MREC, interstitial
 * and rewarded ads. Awake starts the SDK, subscribes to its events and requests the first ads;
 * after that the event handlers ask for a replacement when an ad closes or fails. A rewarded
 * request stores its success and fail actions in the object, and later events run them, so one
 * pair at most is pending. OnDestroy drops the subscriptions.
 */
#include "services/AdsManager.h"

#include "platform/ads/Ads.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace bd {
namespace {

constexpr float kInterstitialRetrySeconds = 3.0f;
// How long `once` turns away further reward events after one has been honoured.
constexpr float kRewardGuardSeconds = 1.0f;
constexpr std::string_view kStorePageUrl = "market://details?id=";

// Runs a copy: the action may start a new rewarded request, which replaces the stored one.
void Run(const AdsManager::RewardAction& stored)
{
    // The condition copies and tests in one step, so an empty action is simply skipped.
    if (AdsManager::RewardAction action = stored) {
        action();
    }
}

} // namespace

// Code that runs before this component's Awake can still get it, because the lookup registers the
// one it finds. The result is null when no engine exists or no manager is loaded, so callers must
// allow for that.
AdsManager* AdsManager::instance()
{
    if (_instance == nullptr && Engine::exists()) {
        if (AdsManager* found = FindObjectOfType<AdsManager>()) {
            found->RegisterInstance(_instance);
            DontDestroyOnLoad(found->gameObject());
        } else {
            Debug::LogError("AdsManager::instance: no AdsManager in the loaded scenes; the first loading scene "
                            "must create one (AddAdsManager) before anything shows an ad");
        }
    }
    return _instance;
}

void AdsManager::Awake()
{
    // instance() may have registered this one before it woke; it is still the first.
    if (_instance != nullptr && _instance != this) {
        // A second manager, such as one in a scene loaded again, removes its whole object and
        // returns before it touches the SDK or subscribes to anything.
        Destroy(&gameObject());
        return;
    }
    if (_instance == nullptr) {
        RegisterInstance(_instance);
    }
    DontDestroyOnLoad(gameObject());

    AdsSdk& sdk = Ads::sdk();
    sdk.SetSdkKey(settings.sdkKey);
    sdk.Initialize();
    // The pacing setting exists only on the simulated network, which is recognised by its address.
    if (&sdk == &Ads::simulatedNetwork()) {
        Ads::simulatedNetwork().setFullscreenPacing(settings.fullscreenPacingSeconds);
    }
    // Initialiaze reads this pointer, so it is set first. OnDestroy uses it too, and so
    // unsubscribes from the very SDK that was subscribed to, whatever Ads::sdk() returns by then.
    subscribedSdk_ = &sdk;
    Initialiaze();
}

// Handlers are added before the matching load is requested, so a failure reported straight away is
// still heard. Each Add result is kept because OnDestroy needs it for the removal.
void AdsManager::Initialiaze()
{
    AdsSdk& sdk = *subscribedSdk_;
    sdk.LoadAppOpenAd(settings.appOpenID);

    AdUnitEvents& interstitial = sdk.interstitialEvents();
    interstitialLoadFailed_ =
        interstitial.onLoadFailed.Add([this](std::string_view unit, const AdError&) { OnInterstitialLoadFailed(unit); });
    interstitialHidden_ = interstitial.onHidden.Add([this](std::string_view unit, const AdInfo&) { OnInterstitialHidden(unit); });
    interstitialDisplayFailed_ = interstitial.onDisplayFailed.Add(
        [this](std::string_view unit, const AdError&, const AdInfo&) { OnInterstitialDisplayFailed(unit); });
    LoadInterstitial();

    AdUnitEvents& rewarded = sdk.rewardedEvents();
    rewardedLoadFailed_ =
        rewarded.onLoadFailed.Add([this](std::string_view unit, const AdError&) { OnRewardedLoadFailed(unit); });
    rewardedHidden_ = rewarded.onHidden.Add([this](std::string_view unit, const AdInfo&) { OnRewardedHidden(unit); });
    rewardedDisplayFailed_ = rewarded.onDisplayFailed.Add(
        [this](std::string_view unit, const AdError&, const AdInfo&) { OnRewardedDisplayFailed(unit); });
    rewardReceived_ = rewarded.onRewardReceived.Add(
        [this](std::string_view unit, const AdReward&, const AdInfo&) { OnRewardReceived(unit); });
    LoadRewardedAd();

    sdk.CreateBanner(settings.bannerID, settings.bannerPosition);
    sdk.CreateMrec(settings.rectbannerID, settings.RectBannerPosition);
}

// The handlers capture `this`, so one left subscribed would call into a destroyed object.
void AdsManager::OnDestroy()
{
    if (subscribedSdk_ == nullptr) {
        return;
    }
    AdUnitEvents& interstitial = subscribedSdk_->interstitialEvents();
    interstitial.onLoadFailed.Remove(interstitialLoadFailed_);
    interstitial.onHidden.Remove(interstitialHidden_);
    interstitial.onDisplayFailed.Remove(interstitialDisplayFailed_);
    AdUnitEvents& rewarded = subscribedSdk_->rewardedEvents();
    rewarded.onLoadFailed.Remove(rewardedLoadFailed_);
    rewarded.onHidden.Remove(rewardedHidden_);
    rewarded.onDisplayFailed.Remove(rewardedDisplayFailed_);
    rewarded.onRewardReceived.Remove(rewardReceived_);
    subscribedSdk_ = nullptr;
}

void AdsManager::OnApplicationPause(bool paused)
{
    // Acts only on the return to the foreground. If no app-open ad is ready then, ShowAdIfReady
    // requests one for a later return.
    if (!paused && isInitialised()) {
        ShowAdIfReady();
    }
}

void AdsManager::ShowBanner() { Ads::sdk().ShowBanner(settings.bannerID); }
void AdsManager::HideBanner() { Ads::sdk().HideBanner(settings.bannerID); }
void AdsManager::ShowMREC() { Ads::sdk().ShowMrec(settings.rectbannerID); }
void AdsManager::HideMREC() { Ads::sdk().HideMrec(settings.rectbannerID); }

void AdsManager::ShowInterstitial()
{
    AdsSdk& sdk = Ads::sdk();
    // When none is ready the call does nothing, and requests none: the event handlers already keep
    // one on its way.
    if (sdk.IsInterstitialReady(settings.interstitialID)) {
        sdk.ShowInterstitial(settings.interstitialID);
    }
}

void AdsManager::ShowRewardedAd(RewardAction Success, RewardAction Fail)
{
    // Both actions are stored before the ad is shown, because the events that run them may come at
    // any time afterwards. They replace the pair of an earlier request.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    AdsSdk& sdk = Ads::sdk();
    if (sdk.IsRewardedAdReady(settings.rewardedID)) {
        sdk.ShowRewardedAd(settings.rewardedID);
        return;
    }
    // With no ad ready, the fail action runs inside this call, before the caller gets control
    // back.
    LoadRewardedAd();
    Run(failAction);
}

void AdsManager::ShowRewardedAd(const RewardOwner& owner, RewardAction Success, RewardAction Fail)
{
    // The weak pointer watches the owner without keeping it alive, so an action whose owner has
    // gone by the time the ad ends is dropped. The wrapper itself is never empty, so Run's test
    // cannot spot an empty action inside it and the lambda has to check again.
    const auto whileOwned = [alive = std::weak_ptr<const char>(owner.alive_)](RewardAction action) -> RewardAction {
        return [alive, action = std::move(action)] {
            if (!alive.expired() && action) {
                action();
            }
        };
    };
    ShowRewardedAd(whileOwned(std::move(Success)), whileOwned(std::move(Fail)));
}

void AdsManager::ShowRewardedAd()
{
    AdsSdk& sdk = Ads::sdk();
    if (sdk.IsRewardedAdReady(settings.rewardedID)) {
        sdk.ShowRewardedAd(settings.rewardedID);
    } else {
        LoadRewardedAd();
    }
}

void AdsManager::ShowAdIfReady()
{
    AdsSdk& sdk = Ads::sdk();
    if (sdk.IsAppOpenAdReady(settings.appOpenID)) {
        sdk.ShowAppOpenAd(settings.appOpenID);
    } else {
        sdk.LoadAppOpenAd(settings.appOpenID);
    }
}

void AdsManager::RateUs() { Device::OpenURL(std::string(kStorePageUrl) + settings.PackageName); }

void AdsManager::LoadInterstitial() { Ads::sdk().LoadInterstitial(settings.interstitialID); }
void AdsManager::LoadRewardedAd() { Ads::sdk().LoadRewardedAd(settings.rewardedID); }

Routine AdsManager::ResetBool()
{
    co_await WaitForSeconds{kRewardGuardSeconds};
    once = false;
}

// The pause keeps repeated load failures from turning into a rapid stream of requests.
Routine AdsManager::LoadInterstitialLater()
{
    co_await WaitForSeconds{kInterstitialRetrySeconds};
    LoadInterstitial();
}

// Notifications of units this gateway does not own (another SDK user, a stale id) are
// not ours to answer.
void AdsManager::OnInterstitialLoadFailed(std::string_view unitId)
{
    if (unitId == settings.interstitialID) {
        StartCoroutine(LoadInterstitialLater());
    }
}

// A shown ad is used up, so the next one is requested as soon as it closes.
void AdsManager::OnInterstitialHidden(std::string_view unitId)
{
    if (unitId == settings.interstitialID) {
        LoadInterstitial();
    }
}

void AdsManager::OnInterstitialDisplayFailed(std::string_view unitId)
{
    if (unitId == settings.interstitialID) {
        LoadInterstitial();
    }
}

void AdsManager::OnRewardedLoadFailed(std::string_view unitId)
{
    if (unitId == settings.rewardedID) {
        LoadRewardedAd();
    }
}

void AdsManager::OnRewardedHidden(std::string_view unitId)
{
    if (unitId == settings.rewardedID) {
        LoadRewardedAd();
    }
}

void AdsManager::OnRewardedDisplayFailed(std::string_view unitId)
{
    if (unitId == settings.rewardedID) {
        // The replacement is requested first, so it is already under way if the fail action asks
        // for another ad.
        LoadRewardedAd();
        Run(failAction);
    }
}

void AdsManager::OnRewardReceived(std::string_view unitId)
{
    if (unitId != settings.rewardedID || once) {
        return;
    }
    // Set before the action runs, so a reward event arriving meanwhile is ignored. ResetBool
    // clears it about a second later: after a reward at 0 s, an event at 0.4 s is dropped and one
    // at 1.2 s counts.
    once = true;
    Run(successAction);
    LoadRewardedAd();
    StartCoroutine(ResetBool());
}

} // namespace bd
