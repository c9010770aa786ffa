#pragma once
#include <string_view>

#include "platform/ads/AdFormat.h"

namespace bd {

// What an ads SDK tells its listeners besides the unit id. The game ignores these; they
// exist so a vendor SDK's details have somewhere to go. The views point at text owned
// by the SDK and are valid only during the notification.
struct AdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string_view networkName;
};

enum class AdErrorCode {
    NoFill,          // the network had no ad for the unit
    NotInitialized,  // a load came before Initialize
    NotReady,        // show was asked with no ad loaded
    AlreadyShowing,  // another full-screen ad covers the screen
    DisplayFailed,   // the ad was there but could not be shown
    NoNetwork,       // the device was offline when the load would have finished
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string_view message;
};

struct AdReward {
    std::string_view label;
    int amount = 0;
};

} // namespace bd
