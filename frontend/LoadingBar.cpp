/*
 * Holds the steps both loading screens share: captions at the start, the bar each frame, cleanup
 * at the end. The caller owns the adRequested flag and must clear it before each pass.
 */
#include "frontend/LoadingBar.h"

#include <algorithm>

#include "frontend/GameManager.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/Tween.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/ServiceCalls.h"

namespace bd {

bool StepLoadingBar(Image& bar, float fillPerSecond, float adThreshold, bool withAd, bool& adRequested)
{
    if (bar.fillAmount() < 1.0f) {
        // The cap makes the fill land on exactly 1, which the equality test below relies on: 0.95
        // plus 0.1 gives 1.
        bar.setFillAmount(std::min(1.0f, bar.fillAmount() + fillPerSecond * Time::deltaTime()));
    }
    if (bar.fillAmount() >= adThreshold && !adRequested) {
        // Set even when no ad is due, so this branch runs once per pass.
        adRequested = true;
        if (withAd) {
            if (AdsManager* ads = services::Ads()) {
                ads->ShowInterstitial();
            }
        }
    }
    return bar.fillAmount() == 1.0f;
}

void EndLoadingPass()
{
    if (AdsManager* ads = services::Ads()) {
        ads->HideMREC();
    }
    Tween::CancelAll();
    GameManager::Instance().ForUI = false;
}

void ShowLoadingCaption(GameObject* plainCaption, GameObject* adCaption, bool withAd)
{
    const bool adComing = Device::isOnline() && withAd;
    if (adCaption != nullptr) {
        adCaption->SetActive(adComing);
    }
    if (plainCaption != nullptr) {
        plainCaption->SetActive(!adComing);
    }
}

} // namespace bd
