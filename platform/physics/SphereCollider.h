#pragma once
#include "platform/physics/Collider.h"

namespace bd {

// A sphere around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;
};

} // namespace bd
