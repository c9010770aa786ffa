#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The shop scene (build index 2): the room with its sofas, door, street and footstep
// trail, the player's view from the street, the day controller with its customer
// template, the day's screens, the settings popup and the in-game loading overlay.
void BuildShopRoomScene(Scene& scene);
// The same shop whose day is played out at once (DayEndPreview), for a look at the
// end-of-day screen; the player's stored progress is left as it was.
void BuildShopDayEndScene(Scene& scene);

} // namespace bd
