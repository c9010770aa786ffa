#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace bd {

// The scene's navigation: it owns the NavMesh built from the scene's floor and
// obstacles and the crowd that walks on it, and steps the crowd once a frame after
// Update. A scene builder adds one to a scene object and calls Build with the
// layout's geometry; agents and obstacles in the scene join its crowd on their own.
class NavMeshSurface : public Component {
public:
    // Read by Build; raised after it, the crowd is remade that big when a member next
    // joins or at the next step (its members join again, their destinations kept).
    int crowdCapacity = NavCrowd::kDefaultCapacity;
    float maxAgentRadius = 1.0f;                    // agents wider than this are treated as this wide

    ~NavMeshSurface() override;

    // Builds (or rebuilds) the mesh and crowd; every enabled agent and obstacle of the
    // scene joins. False, with the reason in lastError() and the log, when the input
    // gives no usable mesh; a previous mesh is then kept.
    bool Build(const NavMeshSource& source, const NavMeshSettings& settings = {});
    const std::string& lastError() const { return lastError_; }
    double buildMilliseconds() const { return buildMilliseconds_; }

    NavMesh* navMesh() const { return mesh_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    // The crowd an agent or obstacle joins: remade first when crowdCapacity was raised.
    NavCrowd* crowdToJoin();
    long pathPlanCount() const { return crowd_ != nullptr ? crowd_->pathPlanCount() + plansBefore_ : plansBefore_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void JoinSceneMembers();
    void ReleaseCrowd();
    void GrowCrowdIfRaised();

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::string lastError_;
    double buildMilliseconds_ = 0.0;
    long plansBefore_ = 0; // plans of crowds replaced by a rebuild
    int hook_ = 0;
};

} // namespace bd
