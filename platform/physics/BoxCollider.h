#pragma once
#include "platform/physics/Collider.h"

namespace bd {

// An axis-aligned box in the object's local space: `size` is the full edge lengths,
// scaled by the object's scale.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size{1.0f, 1.0f, 1.0f};
};

} // namespace bd
