/*
 * Owns the navigation mesh and the crowd walking on it, and steps that crowd from a frame hook in
 * the Update phase. Build replaces both, while a raised crowdCapacity replaces only the crowd.
 * Each replacement first banks the old crowd's plan count in plansBefore_, so the total survives,
 * and then has the scene's enabled members join again.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace bd {

NavMeshSurface::~NavMeshSurface() { ReleaseCrowd(); }

void NavMeshSurface::Awake()
{
    hook_ = Engine::current().AddFrameHook(FramePhase::Update, [this] {
        if (crowd_ != nullptr && isActiveAndEnabled()) {
            GrowCrowdIfRaised();
            crowd_->Step(Time::deltaTime());
        }
    }, "navigation crowd");
}

void NavMeshSurface::OnDestroy()
{
    // The hook's lambda captures this, so it must be gone before the component is; 0 means no hook
    // is held.
    if (hook_ != 0) {
        Engine::current().RemoveFrameHook(hook_);
        hook_ = 0;
    }
    ReleaseCrowd();
}

void NavMeshSurface::ReleaseCrowd()
{
    if (crowd_ != nullptr) {
        plansBefore_ += crowd_->pathPlanCount();
    }
    // The crowd goes before the mesh because it was constructed on a reference to that mesh.
    crowd_.reset(); // detaches every member
    mesh_.reset();
}

bool NavMeshSurface::Build(const NavMeshSource& source, const NavMeshSettings& settings)
{
    NavMeshBuildResult built = NavMesh::Build(source, settings);
    buildMilliseconds_ = built.milliseconds;
    if (!built) {
        lastError_ = built.error;
        Debug::LogError("NavMeshSurface on '" + gameObject().name() + "': " + lastError_);
        return false;
    }
    lastError_.clear();
    // Released only once the new mesh exists, so a failed build leaves the old mesh and crowd
    // running.
    ReleaseCrowd();
    mesh_ = std::move(built.mesh);
    crowd_ = std::make_unique<NavCrowd>(*mesh_, crowdCapacity, maxAgentRadius);
    JoinSceneMembers();
    return true;
}

NavCrowd* NavMeshSurface::crowdToJoin()
{
    GrowCrowdIfRaised();
    return crowd_.get();
}

void NavMeshSurface::GrowCrowdIfRaised()
{
    // Only growth counts: lowering crowdCapacity below the current capacity changes nothing until
    // the next Build.
    if (crowd_ == nullptr || crowdCapacity <= crowd_->capacity()) {
        return;
    }
    plansBefore_ += crowd_->pathPlanCount();
    crowd_.reset(); // detaches every member
    crowd_ = std::make_unique<NavCrowd>(*mesh_, crowdCapacity, maxAgentRadius);
    JoinSceneMembers();
}

void NavMeshSurface::JoinSceneMembers()
{
    for (const auto& object : gameObject().scene().objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) {
            continue;
        }
        for (NavMeshAgent* agent : object->GetComponents<NavMeshAgent>()) {
            if (agent->enabled()) {
                crowd_->Add(*agent);
            }
        }
        for (NavMeshObstacle* obstacle : object->GetComponents<NavMeshObstacle>()) {
            if (obstacle->enabled()) {
                crowd_->Add(*obstacle);
            }
        }
    }
}

} // namespace bd
