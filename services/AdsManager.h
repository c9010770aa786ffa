#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdAnchor.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/SdkEvent.h"
#include "platform/engine/Component.h"
#include "services/AdsSettings.h"

namespace bd {

// The game's one gateway to the ads mediation SDK: owns the five ad units, starts the
// SDK, keeps the full-screen units loaded and answers their notifications, and runs a
// rewarded request's success or failure action. Lives on an object that survives every
// scene load (the first one wins; later copies destroy themselves). Game code reaches it
// through instance(); AddAdsManager builds its object from the deployment settings.
// Kept as a member by a component that asks the gateway for rewards: it lives and dies with
// that component, and the gateway runs the component's reward actions only while it lives.
// A rewarded video can end after the screen that asked for it is gone (the scene changed
// under it), and the gateway outlives every scene.
class RewardOwner {
public:
    RewardOwner() = default;
    RewardOwner(const RewardOwner&) = delete;
    RewardOwner& operator=(const RewardOwner&) = delete;

private:
    friend class AdsManager;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

class AdsManager : public Component {
public:
    using RewardAction = std::function<void()>;
    using CompleteRewarded = std::function<void()>;

    // The deployment's ads settings: SDK key, unit ids, package name, view anchors. Set
    // on the object before it wakes (AddAdsManager); only read afterwards. The SDK key
    // is a secret: never log it.
    AdsSettings settings;
    // The latest rewarded request's actions; replaced by the next one, never cleared.
    RewardAction successAction;
    RewardAction failAction;
    // A reward was just granted: further reward notifications are dropped for 1 s.
    bool once = false;

    // Joined by the ads test screen; the gateway itself never runs it.
    static inline SdkEvent<> OnRewardedVideoCompleted;

    // The live gateway. When none is registered yet, the loaded scenes are searched and
    // the one found is registered and kept across loads. Null (with an error logged)
    // only when no scene holds one.
    static AdsManager* instance();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ShowBanner();
    void HideBanner();
    void ShowMREC();
    void HideMREC();
    // Shows the interstitial if one is loaded; otherwise does nothing.
    void ShowInterstitial();
    // Stores both actions. With a rewarded ad loaded it is shown and the outcome comes
    // later; otherwise a load is requested and Fail runs before this returns.
    void ShowRewardedAd(RewardAction Success, RewardAction Fail);
    // The same for actions of a component that may be gone when the outcome comes: they
    // run only while `owner` (a member of that component) still exists.
    void ShowRewardedAd(const RewardOwner& owner, RewardAction Success, RewardAction Fail);
    // The ads test screen's variant: shows or loads, storing no actions.
    void ShowRewardedAd();
    // Shows the app-open ad if one is loaded, else requests one for a later call.
    void ShowAdIfReady();
    // Opens the game's store page.
    void RateUs();

    // True once this one started the SDK; false on a copy that destroyed itself.
    bool isInitialised() const { return subscribedSdk_ != nullptr; }

private:
    static inline AdsManager* _instance = nullptr;

    void Initialiaze();
    void LoadInterstitial();
    void LoadRewardedAd();
    Routine ResetBool();
    Routine LoadInterstitialLater();

    void OnInterstitialLoadFailed(std::string_view unitId);
    void OnInterstitialHidden(std::string_view unitId);
    void OnInterstitialDisplayFailed(std::string_view unitId);
    void OnRewardedLoadFailed(std::string_view unitId);
    void OnRewardedHidden(std::string_view unitId);
    void OnRewardedDisplayFailed(std::string_view unitId);
    void OnRewardReceived(std::string_view unitId);

    // The SDK this one subscribed to, so OnDestroy leaves the same one.
    AdsSdk* subscribedSdk_ = nullptr;
    SdkEventHandle interstitialLoadFailed_;
    SdkEventHandle interstitialHidden_;
    SdkEventHandle interstitialDisplayFailed_;
    SdkEventHandle rewardedLoadFailed_;
    SdkEventHandle rewardedHidden_;
    SdkEventHandle rewardedDisplayFailed_;
    SdkEventHandle rewardReceived_;
};

} // namespace bd
