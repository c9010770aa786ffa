#pragma once
#include <cstdint>

#include "base/PhysicsLayers.h"

namespace bd {

class Camera;
class Collider;
class GameObject;

// What the close-up at a chair shows this frame, as the grooming tools need it: the
// camera whose view fills the screen, the head its middle looks at (a ray through the
// view, as a finger put down there would meet it), and whether the tool is drawn away
// from where it hangs at rest (a finger holds it). Built by GroomPlay once a frame from
// the screen; read by PieceCutting and MaskPainting.
struct CloseUpSight {
    const Camera* camera = nullptr;
    const GameObject* view = nullptr; // the camera's object
    const Collider* head = nullptr;
    std::uint32_t headLayers = 1u << PhysicsLayers::Head;
    float reach = 50.0f; // how far from the view a ray may meet the head
    bool toolHeld = false;
};

} // namespace bd
