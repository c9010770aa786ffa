#pragma once
#include <string_view>

#include "platform/ads/AdNotice.h"
#include "platform/ads/SdkEvent.h"

namespace bd {

// The notifications of one ad format, each a list that game code subscribes to. The SDK
// runs them on the main thread from AdsSdk::Pump. Every notification carries the unit
// id first. onRewardReceived fires for rewarded units only.
struct AdUnitEvents {
    SdkEvent<std::string_view, const AdInfo&> onLoaded;
    SdkEvent<std::string_view, const AdError&> onLoadFailed;
    SdkEvent<std::string_view, const AdInfo&> onDisplayed;
    SdkEvent<std::string_view, const AdError&, const AdInfo&> onDisplayFailed;
    SdkEvent<std::string_view, const AdInfo&> onHidden;
    SdkEvent<std::string_view, const AdReward&, const AdInfo&> onRewardReceived;
};

} // namespace bd
