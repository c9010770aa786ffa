#include "scenes/PersistentServices.h"

#include "platform/engine/Engine.h"
#include "services/AdsManager.h"
#include "services/AdsSetup.h"
#include "services/BgSoundController.h"
#include "services/SoundSetup.h"

namespace bd {

void EnsureAdsManager(Scene& scene)
{
    if (FindObjectOfType<AdsManager>(true) == nullptr) {
        AddAdsManager(scene);
    }
}

void EnsureBackgroundMusic(Scene& scene)
{
    if (BgSoundController::instance == nullptr) {
        AddBackgroundMusic(scene);
    }
}

} // namespace bd
