/*
 * Keeps the obstacle in the navigation crowd while it is enabled; a non-null crowd_ turns a
 * repeated Attach into a no-op and is what lets Detach act.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/engine/Engine.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshSurface.h"

namespace bd {

NavMeshObstacle::~NavMeshObstacle() { Detach(); }

void NavMeshObstacle::OnEnable() { Attach(); }
void NavMeshObstacle::OnDisable() { Detach(); }
void NavMeshObstacle::OnDestroy() { Detach(); }

void NavMeshObstacle::Attach()
{
    if (crowd_ != nullptr) {
        return;
    }
    // Without a built surface nothing is joined here; Build later collects the enabled obstacles
    // through JoinSceneMembers.
    NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>();
    if (NavCrowd* crowd = surface != nullptr ? surface->crowdToJoin() : nullptr) {
        crowd->Add(*this);
    }
}

void NavMeshObstacle::Detach()
{
    if (crowd_ != nullptr) {
        crowd_->Remove(*this);
    }
}

} // namespace bd
