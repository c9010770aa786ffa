#include "frontend/LoadingInGame.h"

#include <algorithm>

#include "frontend/FrontendCalls.h"
#include "frontend/GameManager.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/Tween.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"

namespace bd {

void LoadingInGame::Awake() { RegisterInstance(instance); }

void LoadingInGame::ShowLoadingInGame(bool showAd)
{
    LoadingAd = showAd;
    StartBar();
    if (LoadingPopup != nullptr) {
        LoadingPopup->SetActive(true);
    }
}

void LoadingInGame::StartBar()
{
    GameManager::Instance().ForUI = true;
    if (Bar != nullptr) {
        Bar->setFillAmount(0.0f);
    }
    const bool adCaption = Device::isOnline() && LoadingAd;
    if (LoadingAdText != nullptr) {
        LoadingAdText->SetActive(adCaption);
    }
    if (LoadingText != nullptr) {
        LoadingText->SetActive(!adCaption);
    }
    AdsDisplayed = false;
    isLoading = true;
    StartCoroutine(ShowMrecLater());
}

Routine LoadingInGame::ShowMrecLater()
{
    co_await WaitForSeconds{kMrecDelaySeconds};
    if (AdsManager* ads = frontend::Ads()) {
        ads->ShowMREC();
    }
}

void LoadingInGame::Update()
{
    if (!isLoading || Bar == nullptr) {
        return;
    }
    if (Bar->fillAmount() < 1.0f) {
        Bar->setFillAmount(std::min(1.0f, Bar->fillAmount() + kFillPerSecond * Time::deltaTime()));
    }
    if (Bar->fillAmount() >= kAdThreshold && !AdsDisplayed) {
        AdsDisplayed = true;
        if (LoadingAd) {
            if (AdsManager* ads = frontend::Ads()) {
                ads->ShowInterstitial();
            }
        }
    }
    if (Bar->fillAmount() == 1.0f) {
        isLoading = false;
        if (AdsManager* ads = frontend::Ads()) {
            ads->HideMREC();
        }
        Tween::CancelAll();
        GameManager::Instance().ForUI = false;
        if (LoadingPopup != nullptr) {
            LoadingPopup->SetActive(false);
        }
    }
}

} // namespace bd
