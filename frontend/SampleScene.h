#pragma once
#include "platform/ads/SdkEvent.h"
#include "platform/engine/Component.h"

namespace bd {

class Text;

// The ads test screen (scene "ads-test", opened only from the command line): one
// button per ads-gateway call, and a counter of the rewards reported through the
// gateway's OnRewardedVideoCompleted list, which it joins only while enabled.
class SampleScene final : public Component {
public:
    Text* rewardText = nullptr;
    int countReward = 0;

    void OnEnable() override;
    void OnDisable() override;

    void ShowTestBanner();
    void ShowRectBanner();
    void ShowInterstitial();
    void ShowRewarded();
    // Hides the banner and the MREC.
    void HideBanner();
    void RewardComplete();

private:
    SdkEventHandle rewardSubscription_;
};

} // namespace bd
