#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace bd {

// Which sides touched something during the last Move, combined with |.
enum CollisionFlags : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// The player's body: an upright capsule moved by Move, never by forces. Move sweeps the
// capsule through the world and slides along whatever it hits (walls, furniture, bodies;
// never triggers), climbs ledges up to `stepOffset`, stays on floors it stands on and
// reports whether it ended on the ground. Gravity is the caller's: add it to the motion.
// It is a Collider, so triggers see it enter and leave and it blocks dynamic bodies. Its
// layer decides what it collides with (the layer matrix). `center` is the capsule's
// centre in local space; the object's scale does not apply.
class CharacterController : public Collider {
public:
    float radius = 0.3f;
    float height = 1.8f;       // full height including caps
    float stepOffset = 0.3f;   // highest ledge climbed without jumping
    float slopeLimit = 45.0f;  // degrees: steeper ground counts as a wall
    float skinWidth = 0.02f;   // gap kept from surfaces

    CharacterController() : Collider(ColliderShape::Capsule) {}

    // Moves by `motion` (world units, gravity included) and returns what was touched.
    std::uint32_t Move(Vector3 motion);
    // Move with `speed` per second along x/z for this frame, plus gravity; true when grounded.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return grounded_; }
    std::uint32_t collisionFlags() const { return flags_; }
    // The velocity of the last Move (what actually happened, per second of deltaTime).
    Vector3 velocity() const { return velocity_; }

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    std::uint32_t flags_ = kCollidedNone;
    Vector3 velocity_{};
    float fallSpeed_ = 0.0f; // SimpleMove's own gravity
};

} // namespace bd
