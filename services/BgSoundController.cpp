#include "services/BgSoundController.h"

#include "base/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {

void BgSoundController::Awake()
{
    if (instance != nullptr) {
        // Switched off first so that a play-on-awake source beside us never starts
        // (the destroy itself waits for the end of the frame).
        gameObject().SetActive(false);
        Destroy(&gameObject());
        return;
    }
    RegisterInstance(instance);
    DontDestroyOnLoad(gameObject());
}

bool BgSoundController::MusicWanted()
{
    return PlayerPrefs::GetInt(PrefKeys::BackgroundMusic) == PrefKeys::kFlagOn ||
           PlayerPrefs::GetInt(PrefKeys::SettingsSetUpDone) != PrefKeys::kFlagOn;
}

void BgSoundController::FollowMusicSetting()
{
    if (AudioSource* source = GetComponent<AudioSource>()) {
        source->setVolume(MusicWanted() ? 1.0f : 0.0f);
    }
}

} // namespace bd
