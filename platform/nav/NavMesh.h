#pragma once
#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavMeshSource.h"

namespace bd {

class NavMesh;

// What NavMesh::Build produced: the mesh, or an error saying what in the input to fix.
struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh; // null on failure
    std::string error;
    double milliseconds = 0.0;
    explicit operator bool() const { return mesh != nullptr; }
};

// The walkable surface of a scene as convex polygons, built once at scene load from
// a NavMeshSource (Recast underneath) and queried with Detour. Owned by the scene's
// NavMeshSurface; the crowd and the game's own queries (is this point reachable,
// how long is the way) read it.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMeshBuildResult Build(const NavMeshSource& source, const NavMeshSettings& settings);

    // The nearest point on the mesh within `maxDistance` of `point`, or false.
    bool SamplePosition(Vector3 point, float maxDistance, Vector3& onMesh) const;
    // Plans from `from` to `to` (each moved onto the mesh within snapDistance);
    // returns the path's status, also stored in `path`.
    NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

    int polygonCount() const;
    // Heap blocks Detour has asked for since the first mesh was built: its own
    // allocations bypass operator new, so allocation counts add this.
    static long detourAllocationCount();
    const NavMeshSettings& settings() const { return settings_; }

    struct Detail; // the Detour objects; known only inside platform/nav
    Detail& detail() const { return *detail_; }

private:
    NavMesh(std::unique_ptr<Detail> detail, const NavMeshSettings& settings);
    std::unique_ptr<Detail> detail_;
    NavMeshSettings settings_;
};

} // namespace bd
