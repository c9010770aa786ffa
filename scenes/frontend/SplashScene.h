#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The splash screen (build index 0, the scene a run starts in): the studio's logo on
// cream for 5 s, then the first loading screen.
void BuildSplashScene(Scene& scene);

} // namespace bd
