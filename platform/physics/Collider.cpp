/*
 * Ties a collider's enabled state to its registration in a physics world, which is found again by
 * worldId_ and may no longer exist.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bd {

Collider::~Collider()
{
    // A parked collider has no need of a valid handle_ to be known to the world, so either
    // condition leads to the cleanup.
    if (PhysicsWorld* world = handle_ >= 0 || parked_ ? PhysicsWorld::FindWorld(worldId_) : nullptr) {
        world->Remove(*this);
        world->Forget(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Install(Engine::current()).Add(*this); }

void Collider::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::FindWorld(worldId_)) {
        world->Remove(*this);
    }
}

} // namespace bd
