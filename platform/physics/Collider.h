#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace bd {

class Rigidbody;
class PhysicsWorld;

// The shapes the physics world knows; each Collider subclass fills one.
enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

// A shape on a GameObject that the physics world collides, triggers and ray casts
// against. It joins the engine's physics world when it becomes enabled and leaves it
// when disabled or destroyed (a trigger it was inside then reports the exit). Without
// a Rigidbody on it or a parent it is static; moving its Transform moves it at the next
// fixed step. `center` is in the object's local space. Fields are read at every fixed
// step, so changing them (or the object's scale) reshapes the collider there.
class Collider : public Component {
public:
    // Overlaps report OnTriggerEnter/OnTriggerExit instead of blocking.
    bool isTrigger = false;
    Vector3 center{};

    ~Collider() override;

    ColliderShape shape() const { return shape_; }
    // The Rigidbody on this object or the nearest parent, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Registered with the physics world (enabled on an active object).
    bool inWorld() const { return handle_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    std::uint64_t worldId() const { return worldId_; }

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    int handle_ = -1;               // slot in the world's collider table
    std::uint64_t worldId_ = 0;     // which engine's world holds it
    bool parked_ = false;           // switched off, its Bullet object kept for the next enable
};

} // namespace bd
