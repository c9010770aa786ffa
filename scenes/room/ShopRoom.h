#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bd {

class Camera;
class GameObject;

// A named place in the shop room, in world space (the room stands at the origin). Points
// people stand on are at floor level (y 0); a marker's forward (+z) is the way to face.
struct ShopMarker {
    std::string name;
    Vector3 position;
    Quaternion rotation;
    Transform* transform = nullptr; // the marker's object, for components that want a transform
};

// A box from the room model for a collider or a trigger: centre, rotation and full size in
// world space, the tag the game tests ("Sofa", "SeatCollider", "outside", "cashPlayer";
// "Untagged" otherwise) and the empty object it came from, to carry the collider.
struct ShopBox {
    std::string name;
    std::string tag;
    Vector3 center;
    Quaternion rotation;
    Vector3 size;
    Transform* transform = nullptr;
};

// Everything the shop scene needs from the room model, as plain data: where the player
// starts, the sofa points, the barber seat places, the door and its panels, the way out,
// the register and its queue, the footstep trail, the mirror, and the boxes to collide with.
// The room's objects are in the scene already; these pointers stay valid while it lives.
struct ShopRoomLayout {
    GameObject* root = nullptr;
    ShopMarker playerStart;

    std::array<ShopMarker, 3> sofaAPoints;  // SofaA_Point0..2, facing into the shop
    std::array<ShopMarker, 3> sofaBPoints;  // SofaB_Point0..2
    std::array<GameObject*, 2> sofas{};     // SofaA, SofaB (the meshes)
    std::array<ShopBox, 2> sofaTriggers;    // tagged "Sofa", in front of each sofa

    std::array<ShopMarker, 2> seatPlaces;     // where a customer stops before a barber chair
    std::array<ShopBox, 2> seatColliders;     // tagged "SeatCollider", around each chair
    std::array<GameObject*, 2> barberChairs{}; // BarberChair0..1 (the meshes)

    ShopMarker door;                      // the doorway's centre on the floor, facing in
    GameObject* doorPanelLeft = nullptr;  // slides towards -x to open
    GameObject* doorPanelRight = nullptr; // slides towards +x to open
    float doorPanelWidth = 0.0f;          // how far each panel slides to clear the doorway
    ShopBox doorTrigger;                  // inside and outside the door: who comes near

    ShopMarker outsidePoint;  // where leaving customers walk to, on the pavement
    ShopBox outsideTrigger;   // tagged "outside", around it

    GameObject* counter = nullptr;
    GameObject* cashRegister = nullptr;
    ShopBox registerZone;                  // tagged "cashPlayer", behind the counter
    std::array<ShopMarker, 3> queuePoints; // QueuePoint0 at the register, then back towards the door

    ShopMarker footstepStart;            // on the street, where the trail begins
    std::vector<ShopMarker> footsteps;   // Footstep0..N from the street to the door, facing the way walked

    ShopMarker mirrorPlane;              // the mirror's centre, forward along its normal (into the room)
    GameObject* mirrorSurface = nullptr; // the quad the reflection fills

    std::vector<ShopBox> colliders; // every Col_* box: walls, floor, furniture, the street's bounds
    std::vector<ShopBox> triggers;  // every Trigger_* box, the ones above included
    std::vector<ShopMarker> markers; // every other empty node, the ones above included

    // Null when the room has no marker of that name.
    const ShopMarker* FindMarker(std::string_view name) const;
};

// The room model's content file.
inline constexpr std::string_view kShopRoomModel = "models/shop_room.glb";

// Instantiates the shop room (content/models/shop_room.glb) with its light and ambient
// colour, makes the room a RenderZone open at the shop window and the doorway, and reads
// the layout from its named nodes. A missing or damaged model, or one
// without a node the game needs, throws ContentError naming the file and the node.
ShopRoomLayout BuildShopRoom(Scene& scene);

// The main camera on `eyes`, with the lens a person in the shop sees through, so the
// room's tour shows it as the player does.
Camera& AddShopEyes(GameObject& eyes);

} // namespace bd
