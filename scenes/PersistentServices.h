#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The two objects that survive every load, the ads gateway ("AdsManager") and the
// background music ("BgSoundMain"), are placed by the first loading screen. Scenes that
// need them also call these, which place one only when none is alive yet, so each
// scene runs when started on its own (--scene) without making copies on the normal path.
void EnsureAdsManager(Scene& scene);

// Whether the scene brings a background of its own that the settings popup balances
// against the music (the shop's ambience), or leaves the music to the "Volume" setting.
enum class SceneAmbience {
    None,        // the music is heard as "Volume" has it, whatever an earlier scene did to it
    OwnAmbience, // the scene's settings popup decides between music and ambience
};
void EnsureBackgroundMusic(Scene& scene, SceneAmbience ambience = SceneAmbience::None);

} // namespace bd
