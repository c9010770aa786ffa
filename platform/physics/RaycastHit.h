#pragma once
#include "platform/math/Vector3.h"

namespace bd {

class Collider;
class Rigidbody;

// What a ray cast hit first: the collider, where, the surface normal there and how far
// along the ray. `rigidbody` is the collider's attached body, if any.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

} // namespace bd
