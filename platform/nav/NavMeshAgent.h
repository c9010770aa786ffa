#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"

namespace bd {

class NavCrowd;

// A walker on the scene's navigation mesh: it plans a path to its destination and
// steers along it among the other agents of the crowd. Game code sets the
// destination (every frame if it likes: a path is planned only when the destination
// moves or the path breaks) and reads the path's progress and the velocity to walk.
// The body and the agent follow each other: with updatePosition on, the agent moves
// the transform; whenever something else moves it (physics, root motion, a teleport)
// the agent's position follows. With updatePosition off the body moves itself and the
// agent follows it each step; nextPosition is where the agent would have put it.
// The scene's NavMeshSurface steps every agent once a frame, after Update.
class NavMeshAgent : public Component {
public:
    // Destinations closer than this to the current one are the same destination.
    static constexpr float kDestinationTolerance = 0.05f;

    float speed = 3.5f;        // metres per second along the path
    float acceleration = 8.0f; // metres per second squared
    float angularSpeed = 120.0f; // degrees per second, when updateRotation turns the body
    float stoppingDistance = 0.0f;
    float radius = 0.3f;
    float height = 1.8f;
    bool isStopped = false; // holds the agent where it is; the path is kept
    bool updatePosition = true;
    bool updateRotation = true; // face the walking direction; off for bodies that turn themselves

    ~NavMeshAgent() override;

    // Walks to `target` (moved onto the mesh when it lies within the mesh's snapDistance).
    // False, with a log line once per destination, when the target is off the mesh or
    // the agent is not on one. Disabling the agent forgets its destination.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Forgets the destination and the path; the agent slows to a halt.
    void ResetPath();
    // Moves the agent and its body to `position` at once (onto the nearest mesh point);
    // a destination it had is planned again from there. False when off the mesh.
    bool Warp(Vector3 position);

    // Along the path to its end; 0 with no path, the straight distance while planning.
    float remainingDistance() const { return remainingDistance_; }
    // The velocity the agent wants next, avoidance included; zero when stopped or arrived.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 nextPosition() const { return nextPosition_; }
    // Moves the agent's simulated position (kept on the mesh) without touching the body.
    void setNextPosition(Vector3 position);
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    bool isOnNavMesh() const { return onNavMesh_; }
    // Paths this agent has planned: one per destination change or broken path.
    int pathPlanCount() const { return pathPlans_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavCrowd;
    void Attach();
    void Detach();

    NavCrowd* crowd_ = nullptr;
    int slot_ = -1;

    bool hasDestination_ = false;
    bool destinationAccepted_ = false;
    Vector3 requestedDestination_{};
    Vector3 destination_{};

    float remainingDistance_ = 0.0f;
    Vector3 desiredVelocity_{};
    Vector3 velocity_{};
    Vector3 nextPosition_{};
    bool hasPath_ = false;
    bool pathPending_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    bool onNavMesh_ = false;
    int pathPlans_ = 0;
    bool warnedDetached_ = false;
    bool warnedNonFinite_ = false;
};

} // namespace bd
