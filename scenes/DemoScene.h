#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// A small scene showing the engine at work until the game's own scenes exist.
void BuildDemoScene(Scene& scene);

} // namespace bd
