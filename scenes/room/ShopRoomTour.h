#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The shop room model with its live wall mirror and a few posed customers
// (content/models/customer.glb), seen by a camera that moves through a fixed list of
// viewpoints, one per 60 frames, so `--frames N --screenshot` picks a view: the art's
// check and its screenshots. Loaded by name only.
void BuildShopRoomTourScene(Scene& scene);

} // namespace bd
