#pragma once
#include "platform/engine/Component.h"

namespace bd {

// The shop's sliding door as the game hears it: the door kit tells it when the door
// opens and closes, and it plays the shop's door clips through the SoundManager, but
// only while no day popup is up (the day controller's isDayCompleted is false). Sits
// on the door; the shop scene builder wires the door's hooks to it.
class ShopDoorSounds final : public Component {
public:
    void DoorOpened();
    void DoorClosed();
};

} // namespace bd
