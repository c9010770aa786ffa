#pragma once
#include <vector>

#include "platform/engine/Scene.h"

namespace bd {

class Transform;

// The places of the shop the day needs, as marker transforms in the room.
struct ShopRoomMarkers {
    // Two sofas, each with its seat points in order; the sofa object carries the "Sofa" trigger.
    std::vector<Transform*> sofas;
    std::vector<std::vector<Transform*>> sofaPoints;
    Transform* door = nullptr;
    Transform* outside = nullptr;
    Transform* customerSpawn = nullptr;
    Transform* playerStart = nullptr;
    // Footprints from the street to the door, in walking order.
    std::vector<Transform*> footsteps;
};

// A stand-in shop built from primitives, until the modelled room is in: the interior
// with chairs, mirrors, two sofas and the counter, a front wall with the door and a
// window, and the street outside. Returns its markers.
ShopRoomMarkers BuildStandInShopRoom(Scene& scene);

} // namespace bd
