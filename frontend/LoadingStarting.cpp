/*
 * Runs the start-up sequence as one coroutine, from the wait through the ad to the menu.
 */
#include "frontend/LoadingStarting.h"

#include "base/SceneTable.h"
#include "frontend/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Tween.h"
#include "services/AdsManager.h"
#include "services/G_Analytics.h"
#include "services/ServiceCalls.h"

namespace bd {

void LoadingStarting::Start()
{
    // The coroutine suspends at its first wait, so initialize() below still runs well before
    // OpenMenu logs its event, although it is called second.
    StartCoroutine(OpenMenu());
    G_Analytics::initialize();
}

Routine LoadingStarting::OpenMenu()
{
    co_await WaitForSeconds{kSecondsBeforeAd};
    // Reported as asked for, whether or not an app-open ad is loaded.
    G_Analytics::LogOpenAppEvent("StartingLoading");
    if (AdsManager* ads = services::Ads()) {
        ads->ShowAdIfReady();
    }
    co_await WaitForSeconds{kSecondsAfterAd};
    Tween::CancelAll();
    GameManager::Instance().ForUI = false;
    SceneManager::LoadScene(SceneTable::MainMenu.buildIndex);
}

} // namespace bd
