#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bd {

class PhysicsWorld;

// Axes a Rigidbody may not move or turn about (world axes), combined with |.
enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Makes the colliders on its object (and its children) one moving body. The first
// enabled collider on the object itself is the body's shape; colliders on children
// follow the body and count as its own for triggers. A dynamic body falls and is pushed;
// a kinematic one moves only where MovePosition/MoveRotation (or its Transform) puts
// it, pushing dynamic bodies and setting off triggers on the way. The physics world
// writes the body's pose back into the Transform after each fixed step; setting the
// Transform from code teleports the body at the next step. Fields are read each step.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;        // linear damping, 0..1 per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    float gravityScale = 1.0f; // multiplies Physics::gravity() for this body
    bool isKinematic = false;
    std::uint32_t constraints = kFreezeNone;

    ~Rigidbody() override;

    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    Vector3 angularVelocity() const; // radians per second
    void setAngularVelocity(Vector3 radiansPerSecond);
    // A velocity change this step (mass-independent), like an impulse divided by mass.
    void AddVelocity(Vector3 delta) { setVelocity(velocity() + delta); }

    // Where the body should be after the next fixed step. A kinematic body travels there
    // (pushing and triggering along the way); a dynamic one is placed there.
    void MovePosition(Vector3 worldPosition);
    void MoveRotation(Quaternion worldRotation);

    Vector3 position() const;
    Quaternion rotation() const;
    bool inWorld() const { return registered_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool registered_ = false;
    int handle_ = -1; // the collider slot that is the body's shape, -1 while it has none
    std::uint64_t worldId_ = 0;
    // Kept while the body is not in a world, handed over when it joins.
    Vector3 pendingVelocity_{};
    Vector3 pendingAngularVelocity_{};
    bool hasMoveTarget_ = false;
    bool hasRotationTarget_ = false;
    Vector3 moveTarget_{};
    Quaternion rotationTarget_{};
};

} // namespace bd
