#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The shop scene (build index 2) until the shop day is placed in it: a lit room with
// barber chairs, a mirror, the waiting sofa and the cash counter; the settings popup
// with its button; and the in-game loading overlay, with a button that runs it (with
// its interstitial) the way the end of the day will.
void BuildShopRoomScene(Scene& scene);

} // namespace bd
