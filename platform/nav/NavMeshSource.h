#pragma once
#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace bd {

// A box that blocks walking: furniture, counters, walls. Turned about the vertical
// axis only, as furniture stands.
struct NavObstacleBox {
    Vector3 center;
    Vector3 halfExtents;
    float yawDegrees = 0.0f;
};

// The plain geometry a navigation mesh is built from: walkable floor triangles and
// the static obstacles standing on them. A scene builder fills one from its layout
// and hands it to NavMeshSurface::Build; nothing here refers to scene objects.
// Floor winding does not matter (each triangle is turned to face up). Obstacle
// triangles block where they stand; give them as closed shapes, or use boxes, which
// block their whole footprint from floor to top.
class NavMeshSource {
public:
    // Triangles by index triples into `vertices`; false when an index is out of range
    // or the count is not a multiple of three (nothing is added then).
    bool AddFloorTriangles(std::span<const Vector3> vertices, std::span<const int> indices);
    // An axis-aligned rectangle of floor at height `min.y`.
    void AddFloorRectangle(Vector3 min, Vector3 max);
    void AddObstacleBox(const NavObstacleBox& box) { boxes_.push_back(box); }
    bool AddObstacleTriangles(std::span<const Vector3> vertices, std::span<const int> indices);

    const std::vector<Vector3>& floorVertices() const { return floorVertices_; }
    const std::vector<int>& floorIndices() const { return floorIndices_; }
    const std::vector<Vector3>& obstacleVertices() const { return obstacleVertices_; }
    const std::vector<int>& obstacleIndices() const { return obstacleIndices_; }
    const std::vector<NavObstacleBox>& obstacleBoxes() const { return boxes_; }

private:
    static bool Append(std::vector<Vector3>& vertices, std::vector<int>& indices,
                       std::span<const Vector3> newVertices, std::span<const int> newIndices);

    std::vector<Vector3> floorVertices_;
    std::vector<int> floorIndices_;
    std::vector<Vector3> obstacleVertices_;
    std::vector<int> obstacleIndices_;
    std::vector<NavObstacleBox> boxes_;
};

} // namespace bd
