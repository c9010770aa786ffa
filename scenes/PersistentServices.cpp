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

void EnsureBackgroundMusic(Scene& scene, SceneAmbience ambience)
{
    if (BgSoundController::instance == nullptr) {
        AddBackgroundMusic(scene);
    } else if (ambience == SceneAmbience::None) {
        // The shop turns the music down for its ambience and a loading screen has no
        // settings popup to turn it back up.
        BgSoundController::instance->FollowMusicSetting();
    }
}

} // namespace bd
