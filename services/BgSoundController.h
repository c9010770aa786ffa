#pragma once
#include "platform/engine/Component.h"

namespace bd {

// Keeps one background-music object alive for the whole run. The first one created
// registers as `instance` and survives every scene load; a copy placed in a later
// scene removes its own object when it wakes, so the first object's music plays on
// without a restart. Sits on the "BgSoundMain" object next to its looping source
// (AddBackgroundMusic builds it). Scenes without an ambience of their own call
// FollowMusicSetting as they load, so the music is heard again after the shop muted it.
class BgSoundController final : public Component {
public:
    static inline BgSoundController* instance = nullptr;

    // The "Volume" setting wants the music heard (the first run, before the settings are
    // written, plays it as their all-on default would).
    static bool MusicWanted();

    void Awake() override;
    // Puts the music source's volume where the "Volume" setting has it.
    void FollowMusicSetting();
};

} // namespace bd
