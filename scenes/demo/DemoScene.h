#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// What the renderer can do, in one room: lit primitives on pedestals, a glass sphere,
// a blend-shape blob, a spark fountain, a wall monitor fed by a second camera through
// a render texture, an orbiting main camera, a UI panel and two animated customers. Runs headless as well.
void BuildDemoScene(Scene& scene);

} // namespace bd
