/*
 * Passes each test button straight to the ads gateway, doing nothing when there is none, and
 * counts rewards through a subscription held from OnEnable to OnDisable.
 */
#include "frontend/SampleScene.h"

#include <string>

#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/ServiceCalls.h"

namespace bd {

void SampleScene::OnEnable()
{
    // A second subscription would count each reward twice.
    if (!rewardSubscription_) {
        rewardSubscription_ = AdsManager::OnRewardedVideoCompleted.Add([this] { RewardComplete(); });
    }
}

void SampleScene::OnDisable()
{
    // The listener captures this, so it has to leave the list before the object goes away.
    AdsManager::OnRewardedVideoCompleted.Remove(rewardSubscription_);
    // An empty handle lets the next OnEnable subscribe again.
    rewardSubscription_ = {};
}

void SampleScene::ShowTestBanner()
{
    if (AdsManager* ads = services::Ads()) {
        ads->ShowBanner();
    }
}

void SampleScene::ShowRectBanner()
{
    if (AdsManager* ads = services::Ads()) {
        ads->ShowMREC();
    }
}

void SampleScene::ShowInterstitial()
{
    if (AdsManager* ads = services::Ads()) {
        ads->ShowInterstitial();
    }
}

void SampleScene::ShowRewarded()
{
    if (AdsManager* ads = services::Ads()) {
        ads->ShowRewardedAd();
    }
}

void SampleScene::HideBanner()
{
    if (AdsManager* ads = services::Ads()) {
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
