/*
 * Forwards each test button to the ads gateway and does nothing when there is none. The reward
 * counter follows the gateway's static completion event, not the ShowRewarded call itself. The
 * subscription's callback captures this component, so OnDisable has to remove what OnEnable added.
 */
#include "frontend/SampleScene.h"

#include <string>

#include "frontend/FrontendCalls.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace bd {

void SampleScene::OnEnable()
{
    // A set handle means already subscribed; without this test a repeated enable would count each
    // reward twice.
    if (!rewardSubscription_) {
        rewardSubscription_ = AdsManager::OnRewardedVideoCompleted.Add([this] { RewardComplete(); });
    }
}

void SampleScene::OnDisable()
{
    AdsManager::OnRewardedVideoCompleted.Remove(rewardSubscription_);
    // Emptied so that the next OnEnable subscribes again.
    rewardSubscription_ = {};
}

void SampleScene::ShowTestBanner()
{
    if (AdsManager* ads = frontend::Ads()) {
        ads->ShowBanner();
    }
}

void SampleScene::ShowRectBanner()
{
    if (AdsManager* ads = frontend::Ads()) {
        ads->ShowMREC();
    }
}

void SampleScene::ShowInterstitial()
{
    if (AdsManager* ads = frontend::Ads()) {
        ads->ShowInterstitial();
    }
}

void SampleScene::ShowRewarded()
{
    if (AdsManager* ads = frontend::Ads()) {
        ads->ShowRewardedAd();
    }
}

void SampleScene::HideBanner()
{
    if (AdsManager* ads = frontend::Ads()) {
        ads->HideBanner();
        ads->HideMREC();
    }
}

void SampleScene::RewardComplete()
{
    ++countReward;
    if (rewardText != nullptr) {
        rewardText->text = std::to_string(countReward);
    }
}

} // namespace bd
