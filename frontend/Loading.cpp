/*
 * LoadingScene leaves the target and the ad decision in GameManager, and the component in the
 * loading scene picks them up: Start copies the ad flag, Update steps the bar and then loads the
 * target.
 */
#include "frontend/Loading.h"

#include "base/SceneTable.h"
#include "frontend/GameManager.h"
#include "frontend/LoadingBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/ServiceCalls.h"

namespace bd {

void Loading::LoadingScene(int sceneNumber)
{
    GameManager& screen = GameManager::Instance();
    screen.SceneToLoad = sceneNumber;
    SceneManager::LoadScene(SceneTable::Loading.name);
    // From 0, the first call makes it 1 with no ad, the second makes 2, asks for the ad and
    // returns it to 0.
    ++screen.CounterforDisplayAds;
    if (screen.CounterforDisplayAds == 2) {
        screen.CounterforDisplayAds = 0;
        screen.LoadingAd = true;
    } else {
        screen.LoadingAd = false;
    }
}

void Loading::Start()
{
    if (AdsManager* ads = services::Ads()) {
        ads->ShowMREC();
    }
    LoadingAd = GameManager::Instance().LoadingAd;
    ShowLoadingCaption(LoadingText, LoadingAdText, LoadingAd);
    AdsDisplayed = false;
    isLoading = true;
}

void Loading::Update()
{
    if (!isLoading || Bar == nullptr) {
        return;
    }
    if (StepLoadingBar(*Bar, kFillPerSecond, kAdThreshold, LoadingAd, AdsDisplayed)) {
        // Cleared first so a further Update cannot end the pass twice.
        isLoading = false;
        EndLoadingPass();
        if (AdsManager* ads = services::Ads()) {
            ads->ShowBanner();
        }
        SceneManager::LoadScene(GameManager::Instance().SceneToLoad);
    }
}

} // namespace bd
