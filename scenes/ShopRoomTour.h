#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The shop room model on its own, seen by a camera that moves through a fixed list of
// viewpoints, one a second of frames (60 frames each), so `--frames N --screenshot`
// picks a view: the art's check and its screenshots. Loaded by name only.
void BuildShopRoomTourScene(Scene& scene);

} // namespace bd
