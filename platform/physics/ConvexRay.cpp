/*
 * Solves ray entry into a sphere, a capsule and a box in closed form, each centred on the origin
 * of its own frame. The sphere and the capsule's ends share EntersBall, while the box narrows an
 * interval of distances axis by axis. The hit is written only when the function returns true, and
 * a start inside or on the shape counts as a miss.
 */
#include "platform/physics/ConvexRay.h"

#include <algorithm>
#include <cmath>

namespace bd {

namespace {

// The nearer root of |origin - centre + t direction| = radius, from outside the ball.
bool EntersBall(Vector3 origin, Vector3 direction, Vector3 centre, float radius, float& t)
{
    // With a unit direction the quadratic's leading coefficient is 1 and drops out. From 5 units
    // away, aimed straight at a ball of radius 1: b = -5, c = 24, disc = 1, so t = 4.
    const Vector3 o = origin - centre;
    const float b = Vector3::Dot(o, direction);
    const float c = o.sqrMagnitude() - radius * radius;
    const float disc = b * b - c;
    if (c <= 0.0f || b > 0.0f || disc < 0.0f) {
        return false; // inside, pointing away, or passing by
    }
    t = -b - std::sqrt(disc);
    return true;
}

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

bool RayEntersSphere(Vector3 origin, Vector3 direction, float maxDistance, float radius, ConvexRayHit& hit)
{
    float t = 0.0f;
    if (!EntersBall(origin, direction, Vector3{}, radius, t) || t > maxDistance) {
        return false;
    }
    hit.distance = t;
    hit.normal = (origin + direction * t) / radius;
    return true;
}

bool RayEntersCapsule(Vector3 origin, Vector3 direction, float maxDistance, float radius, float halfHeight,
                      ConvexRayHit& hit)
{
    // The nearest point of the segment to the origin; being within radius of it means the ray
    // starts inside or on the capsule.
    const float axisY = std::clamp(origin.y, -halfHeight, halfHeight);
    if ((origin - Vector3{0.0f, axisY, 0.0f}).sqrMagnitude() <= radius * radius) {
        return false;
    }
    // The capsule is its side and its two end balls; a ray from outside enters it where it
    // first enters one of them.
    float best = maxDistance;
    bool found = false;
    Vector3 normal{};
    const float a = direction.x * direction.x + direction.z * direction.z;
    // A ray running along y never crosses the side, so only the end balls can be hit, and the
    // division by a is avoided.
    if (a > 1e-12f) {
        const float b = origin.x * direction.x + origin.z * direction.z;
        const float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        const float disc = b * b - a * c;
        // An origin within the endless cylinder but outside the capsule lies beyond a cap and can
        // enter only through an end ball.
        if (c > 0.0f && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = origin.y + direction.y * t;
            if (t >= 0.0f && t <= best && y >= -halfHeight && y <= halfHeight) {
                best = t;
                found = true;
                normal = Vector3{origin.x + direction.x * t, 0.0f, origin.z + direction.z * t} / radius;
            }
        }
    }
    for (const float end : {halfHeight, -halfHeight}) {
        float t = 0.0f;
        const Vector3 centre{0.0f, end, 0.0f};
        // Comparing with best both enforces maxDistance and drops a ball entry that lies behind
        // the side's entry.
        if (EntersBall(origin, direction, centre, radius, t) && t <= best) {
            best = t;
            found = true;
            normal = (origin + direction * t - centre) / radius;
        }
    }
    if (found) {
        hit.distance = best;
        hit.normal = normal;
    }
    return found;
}

bool RayEntersBox(Vector3 origin, Vector3 direction, float maxDistance, Vector3 halfExtents, ConvexRayHit& hit)
{
    // The ray is inside the box where its intervals for all three axes overlap. From x = -3
    // heading along +x at half extent 1, near is 2 and far is 4, giving distance 2 and normal -x.
    // Starting leave at maxDistance rejects boxes that are too far away.
    float enter = -1.0f;
    float leave = maxDistance;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Axis(origin, axis);
        const float d = Axis(direction, axis);
        const float e = Axis(halfExtents, axis);
        // A ray parallel to these two faces either misses outright or is not limited by them;
        // dividing by d would be meaningless.
        if (std::fabs(d) < 1e-12f) {
            if (o < -e || o > e) {
                return false;
            }
            continue;
        }
        float near = (-e - o) / d;
        float far = (e - o) / d;
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    if (enterAxis < 0 || enter <= 0.0f) {
        return false; // starts inside (or on) the box
    }
    const float outward = Axis(direction, enterAxis) > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.normal = Vector3{enterAxis == 0 ? outward : 0.0f, enterAxis == 1 ? outward : 0.0f, enterAxis == 2 ? outward : 0.0f};
    return true;
}

} // namespace bd
