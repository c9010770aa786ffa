#pragma once
#include <cstdint>
#include <memory>

#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace bd {

class Engine;
class GameObject;
class Collider;
class Rigidbody;
class CharacterController;
class MeshCollider;

// The physics world of one Engine: every enabled collider, body and character, on
// Bullet behind this class. A FixedStep frame hook steps it once per fixed step: it
// reads moved Transforms and changed fields, advances the bodies, writes their poses
// back and then reports trigger enters and exits. The hook owns the world, so it lives
// as long as its engine. Colliders install it when they first become enabled; game
// code goes through the Physics facade and the components.
//
// Trigger rule: a pair reports when one of the two is a trigger and at least one
// carries a Rigidbody (on itself or a parent) or is a CharacterController. Each side's
// enabled components get OnTriggerEnter/OnTriggerExit with the other collider (a
// collider on a body's child tells the body's object too). A collider that leaves the
// world while inside (disabled, deactivated, destroyed) reports the exit at once, to its
// own components that still exist as well.
class PhysicsWorld {
public:
    static PhysicsWorld& Install(Engine& engine);
    static PhysicsWorld* Of(const Engine& engine);
    static PhysicsWorld* FindWorld(std::uint64_t worldId);
    // The current engine's world, or null when nothing has installed one.
    static PhysicsWorld* Current();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `seconds`; the frame hook calls it with the fixed delta time.
    void Step(float seconds);
    // Pushes moved Transforms into the world now, so queries made before the next step
    // see objects where they are.
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers);

    int colliderCount() const;
    int bodyCount() const;
    // Trigger pairs overlapping after the last step.
    int triggerPairCount() const;
    std::uint64_t id() const;
    // Allocations the physics library has made so far (all worlds), for tests that check
    // a running frame allocates nothing.
    static long libraryAllocationCount();

    // Called by the components.
    void Add(Collider& collider);
    // Takes a collider out. One that is no body's shape keeps its Bullet object and
    // proxy, switched off, so enabling it again makes nothing (the groom head's hundred
    // triggers come and go with each close-up); Forget drops them when it is destroyed.
    void Remove(Collider& collider);
    void Forget(Collider& collider);
    // Makes, switched off, the Bullet objects of the colliders under `root` that are not
    // in the world yet (on inactive objects), so switching them on later makes nothing.
    void Prewarm(GameObject& root);
    // Colliders added or changed this frame get their objects now (the end of the frame
    // does it), not in a later frame's step or query.
    void BuildAdded();
    void Reshape(MeshCollider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, Vector3 velocity, bool angular);
    std::uint32_t MoveCharacter(CharacterController& character, Vector3 motion);

    struct Impl;

private:
    explicit PhysicsWorld(Engine& engine);
    std::unique_ptr<Impl> impl_;
};

} // namespace bd
