#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The two objects that survive every load, the ads gateway ("AdsManager") and the
// background music ("BgSoundMain"), are placed by the first loading screen. Scenes that
// need them also call these, which place one only when none is alive yet, so each
// scene runs when started on its own (--scene) without making copies on the normal path.
void EnsureAdsManager(Scene& scene);
void EnsureBackgroundMusic(Scene& scene);

} // namespace bd
