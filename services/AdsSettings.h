#pragma once
#include <string>
#include <string_view>

#include "platform/ads/AdAnchor.h"
#include "platform/content/ContentFile.h"

namespace bd {

// The deployment's ads settings: the mediation SDK key, the five unit ids, the store
// package name and where the banner and MREC sit. Read from the "ads" table of
// content/deployment.json (names as in the file) by AddAdsManager, which copies them
// onto the AdsManager object. The SDK key is a secret: nothing here logs it, and
// BD_ADS_SDK_KEY in the environment replaces the file's (test) key for release runs.
struct AdsSettings {
    static constexpr std::string_view kFileName = "deployment.json";
    static constexpr std::string_view kTableName = "ads";
    static constexpr const char* kSdkKeyVariable = "BD_ADS_SDK_KEY";

    std::string PackageName;
    std::string sdkKey;
    AdAnchor RectBannerPosition = AdAnchor::CenterLeft;
    std::string rectbannerID;
    AdAnchor bannerPosition = AdAnchor::BottomCenter;
    std::string appOpenID;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardedID;
    // The ad network's pacing (its dashboard setting, simulated here): seconds after a
    // full-screen ad during which no interstitial or app-open ad is ready. Optional.
    static constexpr float kDefaultPacingSeconds = 60.0f;
    static constexpr float kMaxPacingSeconds = 3600.0f;
    float fullscreenPacingSeconds = kDefaultPacingSeconds;

    // content/deployment.json, with the environment's SDK key if one is set. Throws
    // ContentError naming the file and field when a setting is missing or malformed.
    static AdsSettings Load();
    static AdsSettings FromFile(const ContentFile& file);
};

} // namespace bd
