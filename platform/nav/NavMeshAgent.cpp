/*
 * Links an agent to the crowd of the scene's NavMeshSurface and passes its requests on to that
 * crowd. A null crowd_ means the agent is in no crowd, and the requests test it first. Joining is
 * tried on enable and again by SetDestination and Warp, so an agent enabled before a crowd was
 * available can still join later. Disabling, destroying or destructing the agent leaves the crowd.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshSurface.h"

namespace bd {

NavMeshAgent::~NavMeshAgent() { Detach(); }

void NavMeshAgent::OnEnable() { Attach(); }
// A disabled agent drops its path and destination with it; set one again after
// enabling it.
void NavMeshAgent::OnDisable()
{
    Detach();
    hasDestination_ = false;
    destinationAccepted_ = false;
}
void NavMeshAgent::OnDestroy() { Detach(); }

void NavMeshAgent::Attach()
{
    if (crowd_ != nullptr) {
        return;
    }
    NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>();
    if (NavCrowd* crowd = surface != nullptr ? surface->crowdToJoin() : nullptr) {
        // Add's result is dropped here because callers test crowd_ again after Attach.
        crowd->Add(*this);
    }
}

void NavMeshAgent::Detach()
{
    if (crowd_ != nullptr) {
        crowd_->Remove(*this);
    }
}

namespace {
// One NaN or infinite component rejects the whole vector.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

bool NavMeshAgent::SetDestination(Vector3 target)
{
    if (!Finite(target)) {
        // Keeps the current path; says so once until a usable destination comes.
        if (!warnedNonFinite_) {
            warnedNonFinite_ = true;
            Debug::LogError("NavMeshAgent on '" + gameObject().name() +
                            "': SetDestination was given a position that is not a number; the current path is kept");
        }
        return false;
    }
    // Re-arms the message, so a later run of bad targets is logged once again.
    warnedNonFinite_ = false;
    if (crowd_ == nullptr && isActiveAndEnabled()) {
        Attach();
    }
    // Compares with the last stored request, which a near repeat leaves unchanged, so slow drift
    // adds up: two steps of 0.6 tolerance in one direction keep the plan at first, then replan at
    // 1.2.
    const bool same = hasDestination_ &&
                      (target - requestedDestination_).sqrMagnitude() <= kDestinationTolerance * kDestinationTolerance;
    if (same) {
        // Repeating a target every frame gets the earlier answer without a new plan.
        return destinationAccepted_;
    }
    // Stored before the crowd check, so the destination is kept even when the agent has no crowd
    // yet.
    requestedDestination_ = target;
    destination_ = target;
    hasDestination_ = true;
    if (crowd_ == nullptr) {
        destinationAccepted_ = false;
        if (!warnedDetached_) {
            warnedDetached_ = true;
            Debug::LogError("NavMeshAgent on '" + gameObject().name() +
                            "' has no navigation mesh: add a NavMeshSurface to the scene and Build it; the "
                            "destination is planned once the agent joins its crowd");
        }
        return false;
    }
    return crowd_->RequestDestination(*this);
}

void NavMeshAgent::ResetPath()
{
    hasDestination_ = false;
    destinationAccepted_ = false;
    if (crowd_ != nullptr) {
        crowd_->ResetPath(*this);
    }
}

bool NavMeshAgent::Warp(Vector3 position)
{
    if (crowd_ == nullptr && isActiveAndEnabled()) {
        Attach();
    }
    if (crowd_ == nullptr) {
        Debug::LogWarning("NavMeshAgent on '" + gameObject().name() +
                          "': cannot warp, it is not on a navigation mesh (no built NavMeshSurface)");
        return false;
    }
    if (!Finite(position)) {
        Debug::LogWarning("NavMeshAgent on '" + gameObject().name() + "': cannot warp to a position that is not a number");
        return false;
    }
    return crowd_->Warp(*this, position);
}

void NavMeshAgent::setNextPosition(Vector3 position)
{
    // Unlike Warp, this drops an unusable call silently and does not try to attach.
    if (crowd_ != nullptr && Finite(position)) {
        crowd_->SetNextPosition(*this, position);
    }
}

} // namespace bd
