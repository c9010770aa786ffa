/*
 * Runs one overlay pass at a time: ShowLoadingInGame resets the state, Update steps the bar until
 * it is full, and EndLoadingPass gives back the screen that StartBar took through ForUI.
 */
#include "frontend/LoadingInGame.h"

#include "frontend/GameManager.h"
#include "frontend/LoadingBar.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/ServiceCalls.h"

namespace bd {

void LoadingInGame::Awake() { RegisterInstance(instance); }

void LoadingInGame::ShowLoadingInGame(bool showAd)
{
    LoadingAd = showAd;
    // Comes before the popup is activated, so the overlay does not open on the previous pass's
    // full bar.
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
    ShowLoadingCaption(LoadingText, LoadingAdText, LoadingAd);
    // StepLoadingBar leaves this true after a pass; without the reset a later show would never
    // request its ad.
    AdsDisplayed = false;
    isLoading = true;
    StartCoroutine(ShowMrecLater());
}

Routine LoadingInGame::ShowMrecLater()
{
    co_await WaitForSeconds{kMrecDelaySeconds};
    if (AdsManager* ads = services::Ads()) {
        ads->ShowMREC();
    }
}

void LoadingInGame::Update()
{
    if (!isLoading || Bar == nullptr) {
        return;
    }
    if (StepLoadingBar(*Bar, kFillPerSecond, kAdThreshold, LoadingAd, AdsDisplayed)) {
        isLoading = false;
        EndLoadingPass();
        if (LoadingPopup != nullptr) {
            LoadingPopup->SetActive(false);
        }
    }
}

} // namespace bd
