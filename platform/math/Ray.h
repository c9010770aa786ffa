#pragma once
#include "platform/math/Vector3.h"

namespace bd {

// A half-line from `origin` along a unit `direction`: what a camera casts through a
// screen point and what physics ray casts take.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace bd
