#pragma once
#include "platform/physics/Collider.h"

namespace bd {

// An upright capsule (along the object's y axis): `height` is the full height including
// both caps, at least twice the radius. The radius scales with the larger of the x and z
// scales, the height with the y scale.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
};

} // namespace bd
