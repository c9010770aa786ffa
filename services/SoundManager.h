#pragma once
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace bd {

// The scene's owner of the game's audio sources and of the short clips that buttons
// and game events play. Other components reach it through `instance` and play a clip
// once on `effectSource`, or start and stop the dragged tool's buzz on `loopSource`.
// The scene builder (AddSoundManager) sets the fields; the settings popup switches
// the sources' volumes. Lives and dies with its scene.
class SoundManager final : public Component {
public:
    // The object whose audio source carries the background music.
    static constexpr std::string_view kBackgroundMusicObject = "BgSoundMain";

    AudioSource* effectSource = nullptr;
    AudioSource* loopSource = nullptr;
    AudioSource* BGSourceMain = nullptr;
    AudioSource* BGSourceShop = nullptr;
    const AudioClip* buttonClick = nullptr;
    const AudioClip* NormalTap = nullptr;
    const AudioClip* CustomerTap = nullptr;
    const AudioClip* CompleteSound = nullptr;
    const AudioClip* DoorOpenSound = nullptr;
    const AudioClip* DoorCloseSound = nullptr;
    const AudioClip* cashButtonSound = nullptr;
    const AudioClip* wrongButtonSound = nullptr;
    const AudioClip* CashAdded = nullptr;
    const AudioClip* TapOnOk = nullptr;
    const AudioClip* LetsPlay = nullptr;
    bool isInsideShop = false;

    // The newest SoundManager; cleared when it is destroyed.
    static inline SoundManager* instance = nullptr;

    void Awake() override;

    // Plays `clip` once on the effect source, over whatever plays.
    void PlayEffect(const AudioClip* clip);
    void ButtonSound();
    void PlayNormalTap();
    void PlayTapOnTutorial();
    // Puts `clip` on the loop source and starts it from the beginning.
    void PlayLoop(const AudioClip* clip);
    // Stops the loop source and takes its clip away.
    void StopLoop();

private:
    void FindBackgroundMusic();
};

} // namespace bd
