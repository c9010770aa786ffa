/*
 * Moves a character through its physics world, or freely when it is in none, and adds falling in
 * SimpleMove.
 */
#include "platform/physics/CharacterController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

std::uint32_t CharacterController::Move(Vector3 motion)
{
    PhysicsWorld* world = inWorld() ? PhysicsWorld::FindWorld(worldId()) : nullptr;
    if (world == nullptr) {
        // Not in the world (disabled): nothing to collide with, like a ghost.
        transform().Translate(motion);
        grounded_ = false;
        flags_ = kCollidedNone;
        return flags_;
    }
    return world->MoveCharacter(*this, motion);
}

bool CharacterController::SimpleMove(Vector3 speed)
{
    const float dt = Time::deltaTime();
    // Fall speed builds up only while airborne: with gravity -10 and steps of 0.02 it goes -0.2,
    // -0.4.
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
    // On the ground the fall speed is zero, so the small downward push keeps the move directed at
    // the floor; speed.y is ignored.
    Move(Vector3{speed.x * dt, fallSpeed_ * dt + (grounded_ ? -0.01f : 0.0f), speed.z * dt});
    return grounded_;
}

} // namespace bd
