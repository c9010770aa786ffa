/*
 * Forwards a body's velocity to the physics world it is registered with, and holds it in pending
 * fields when there is none. The world is looked up by id on each call, so a null result takes the
 * pending path instead of following a stale pointer. Move requests only record a target pose here;
 * position and rotation read straight from the Transform, so they don't show a target just set.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

Rigidbody::~Rigidbody()
{
    if (PhysicsWorld* world = registered_ ? PhysicsWorld::FindWorld(worldId_) : nullptr) {
        world->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Install(Engine::current()).AddBody(*this); }

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::FindWorld(worldId_)) {
        world->RemoveBody(*this);
    }
}

Vector3 Rigidbody::velocity() const
{
    const PhysicsWorld* world = registered_ ? PhysicsWorld::FindWorld(worldId_) : nullptr;
    return world != nullptr ? world->BodyVelocity(*this, false) : pendingVelocity_;
}

void Rigidbody::setVelocity(Vector3 velocity)
{
    if (PhysicsWorld* world = registered_ ? PhysicsWorld::FindWorld(worldId_) : nullptr) {
        world->SetBodyVelocity(*this, velocity, false);
        return;
    }
    // Reached also when the id no longer finds a world; velocity() then reads this same field, so
    // AddVelocity calls still add up.
    pendingVelocity_ = velocity;
}

Vector3 Rigidbody::angularVelocity() const
{
    const PhysicsWorld* world = registered_ ? PhysicsWorld::FindWorld(worldId_) : nullptr;
    return world != nullptr ? world->BodyVelocity(*this, true) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 radiansPerSecond)
{
    if (PhysicsWorld* world = registered_ ? PhysicsWorld::FindWorld(worldId_) : nullptr) {
        world->SetBodyVelocity(*this, radiansPerSecond, true);
        return;
    }
    pendingAngularVelocity_ = radiansPerSecond;
}

void Rigidbody::MovePosition(Vector3 worldPosition)
{
    moveTarget_ = worldPosition;
    hasMoveTarget_ = true;
    // Fills the other half of the pose with the current rotation, unless MoveRotation already set
    // one, so both calls combine in either order.
    if (!hasRotationTarget_) {
        rotationTarget_ = transform().rotation();
    }
}

void Rigidbody::MoveRotation(Quaternion worldRotation)
{
    rotationTarget_ = worldRotation.normalized();
    hasRotationTarget_ = true;
    if (!hasMoveTarget_) {
        moveTarget_ = transform().position();
    }
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

} // namespace bd
