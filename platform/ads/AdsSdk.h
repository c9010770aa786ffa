#pragma once
#include <string_view>

#include "platform/ads/AdAnchor.h"
#include "platform/ads/AdFormat.h"
#include "platform/ads/AdUnitEvents.h"

namespace bd {

// The ads mediation SDK as the game's ads gateway sees it: start-up, full-screen units
// (load, ready query, show), banner and medium-rectangle views, and per-format
// notifications. Implementations queue notifications and run them from Pump, which the
// engine calls once per frame with real (unscaled) time, so listeners always run on
// the main thread. The simulated network implements it; a phone build would wrap a
// vendor SDK behind it.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // The key must be set before Initialize.
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void Initialize() = 0;
    virtual bool isInitialized() const = 0;

    virtual void LoadAppOpenAd(std::string_view unitId) = 0;
    virtual bool IsAppOpenAdReady(std::string_view unitId) const = 0;
    virtual void ShowAppOpenAd(std::string_view unitId) = 0;

    virtual void LoadInterstitial(std::string_view unitId) = 0;
    virtual bool IsInterstitialReady(std::string_view unitId) const = 0;
    virtual void ShowInterstitial(std::string_view unitId) = 0;

    virtual void LoadRewardedAd(std::string_view unitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view unitId) const = 0;
    virtual void ShowRewardedAd(std::string_view unitId) = 0;

    // Creating a view places it, hidden, at the anchor; show and hide may repeat.
    virtual void CreateBanner(std::string_view unitId, AdAnchor anchor) = 0;
    virtual void ShowBanner(std::string_view unitId) = 0;
    virtual void HideBanner(std::string_view unitId) = 0;
    virtual void CreateMrec(std::string_view unitId, AdAnchor anchor) = 0;
    virtual void ShowMrec(std::string_view unitId) = 0;
    virtual void HideMrec(std::string_view unitId) = 0;

    // True from a successful show until the ad is closed. For that time the SDK raises
    // ScreenCover (Input::IsCovered()), which is what the game reads.
    virtual bool isShowingFullscreen() const = 0;

    // Advances the SDK's own clocks and delivers queued notifications.
    virtual void Pump(float unscaledDeltaTime) = 0;

    virtual AdUnitEvents& events(AdFormat format) = 0;
    AdUnitEvents& appOpenEvents() { return events(AdFormat::AppOpen); }
    AdUnitEvents& interstitialEvents() { return events(AdFormat::Interstitial); }
    AdUnitEvents& rewardedEvents() { return events(AdFormat::Rewarded); }
    AdUnitEvents& bannerEvents() { return events(AdFormat::Banner); }
    AdUnitEvents& mrecEvents() { return events(AdFormat::Mrec); }
};

} // namespace bd
