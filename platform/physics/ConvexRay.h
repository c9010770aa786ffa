#pragma once
#include "platform/math/Vector3.h"

namespace bd {

// Where a ray first enters one of the simple shapes, in the shape's own frame (centred
// on it, a capsule upright along y). Closed forms for the ray casts the game makes most
// (a bot's look across a head's pieces, every customer's ground check), where Bullet's
// general convex cast iterates. A ray starting inside or on the shape misses it, as a
// ray from inside a collider sees past it. PhysicsWorld's ray casts call these.
struct ConvexRayHit {
    float distance = 0.0f; // along the unit direction
    Vector3 normal{};
};

// `direction` is of unit length; only hits within `maxDistance` count.
bool RayEntersSphere(Vector3 origin, Vector3 direction, float maxDistance, float radius, ConvexRayHit& hit);
// The capsule's segment runs from -halfHeight to +halfHeight on y.
bool RayEntersCapsule(Vector3 origin, Vector3 direction, float maxDistance, float radius, float halfHeight,
                      ConvexRayHit& hit);
bool RayEntersBox(Vector3 origin, Vector3 direction, float maxDistance, Vector3 halfExtents, ConvexRayHit& hit);

} // namespace bd
