/*
 * Plays the scene's one-shot and looping sounds and, on waking, connects BGSourceMain to the
 * background music object. The named tap methods pass their clip field to PlayEffect, which needs
 * effectSource, while PlayLoop and StopLoop share loopSource. A source that is not set makes a
 * call return early, so a scene without sound still runs.
 */
#include "services/SoundManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/BgSoundController.h"

namespace bd {

void SoundManager::Awake()
{
    RegisterInstance(instance);
    FindBackgroundMusic();
}

// Replaces BGSourceMain only when an object with an AudioSource is found; both early returns leave
// the field as it was.
void SoundManager::FindBackgroundMusic()
{
    const std::string objectName(kBackgroundMusicObject);
    GameObject* music = FindGameObject(kBackgroundMusicObject);
    // A scene carrying its own copy of the music object may wake us before that copy
    // has removed itself; the copy is about to go, so use the surviving music object.
    if (music != nullptr && BgSoundController::instance != nullptr) {
        BgSoundController* controller = music->GetComponent<BgSoundController>();
        // A controller other than the registered instance marks a later copy, whose source would
        // soon vanish and leave BGSourceMain dangling.
        if (controller != nullptr && controller != BgSoundController::instance) {
            music = &BgSoundController::instance->gameObject();
        }
    }
    if (music == nullptr) {
        Debug::LogWarning("SoundManager: no active object named \"" + objectName +
                          "\"; BGSourceMain keeps its scene value, so the background music cannot be switched "
                          "from this scene (add it with AddBackgroundMusic)");
        return;
    }
    AudioSource* source = music->GetComponent<AudioSource>();
    if (source == nullptr) {
        Debug::LogWarning("SoundManager: the object \"" + objectName +
                          "\" has no AudioSource; BGSourceMain keeps its scene value (give it the music's source)");
        return;
    }
    BGSourceMain = source;
}

void SoundManager::PlayEffect(const AudioClip* clip)
{
    // The clip's name is read only for a non-null clip; otherwise the message leaves it out.
    if (effectSource == nullptr) {
        Debug::LogWarning("SoundManager: PlayEffect" + (clip != nullptr ? " '" + clip->name() + "'" : std::string()) +
                          " without an effectSource; set one on the SoundManager");
        return;
    }
    effectSource->PlayOneShot(clip);
}

void SoundManager::ButtonSound() { PlayEffect(buttonClick); }

void SoundManager::PlayNormalTap() { PlayEffect(NormalTap); }

void SoundManager::PlayTapOnTutorial() { PlayEffect(TapOnOk); }

void SoundManager::PlayLoop(const AudioClip* clip)
{
    if (loopSource == nullptr) {
        Debug::LogWarning("SoundManager: PlayLoop without a loopSource; set one on the SoundManager");
        return;
    }
    // The clip must be in place before Play, which starts whatever clip the source holds.
    loopSource->setClip(clip);
    loopSource->Play();
}

void SoundManager::StopLoop()
{
    // Without a loop source PlayLoop started nothing, so there is nothing to stop and no warning
    // is needed.
    if (loopSource == nullptr) {
        return;
    }
    loopSource->Stop();
    loopSource->setClip(nullptr);
}

} // namespace bd
