#pragma once
#include <memory>

#include "platform/math/Vector3.h"

namespace bd {

class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;

// The crowd simulation over one NavMesh (Detour's crowd underneath): a fixed pool of
// slots, made once, for the agents and obstacles of a scene, so stepping it allocates
// nothing. Owned by the NavMeshSurface, which steps it once a frame; agents reach it
// for their requests. Step follows each body into the crowd, moves the crowd, then
// writes the results back to the agents (and, where asked, to their bodies).
class NavCrowd {
public:
    static constexpr int kDefaultCapacity = 64;

    NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // False (with a log line) when every slot is taken.
    bool Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);

    // The agent's requested destination changed: plan to it.
    bool RequestDestination(NavMeshAgent& agent);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void SetNextPosition(NavMeshAgent& agent, Vector3 position);

    void Step(float deltaTime);

    int capacity() const;
    int memberCount() const;
    // Paths planned by every agent since the crowd was made.
    long pathPlanCount() const;
    NavMesh& mesh() const;

private:
    struct Detail;
    // Frees a member's slot and clears its link (`crowd`, `slot`); false when it is not ours.
    bool Release(NavCrowd*& crowd, int& slot);

    std::unique_ptr<Detail> detail_;
};

} // namespace bd
