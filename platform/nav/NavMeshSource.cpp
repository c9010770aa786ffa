/*
 * Gathers floor and obstacle triangles into separate indexed lists, with each batch checked and
 * merged by Append.
 */
#include "platform/nav/NavMeshSource.h"

namespace bd {

bool NavMeshSource::Append(std::vector<Vector3>& vertices, std::vector<int>& indices,
                           std::span<const Vector3> newVertices, std::span<const int> newIndices)
{
    if (newIndices.size() % 3 != 0) {
        return false;
    }
    // Every index is checked before either list is touched, so a rejected batch leaves both
    // unchanged.
    for (int index : newIndices) {
        if (index < 0 || static_cast<size_t>(index) >= newVertices.size()) {
            return false;
        }
    }
    // Taken before the insert, as new indices count from their own batch: with 4 vertices stored,
    // index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
    for (int index : newIndices) {
        indices.push_back(base + index);
    }
    return true;
}

bool NavMeshSource::AddFloorTriangles(std::span<const Vector3> vertices, std::span<const int> indices)
{
    return Append(floorVertices_, floorIndices_, vertices, indices);
}

void NavMeshSource::AddFloorRectangle(Vector3 min, Vector3 max)
{
    const Vector3 corners[] = {
        {min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, min.y, max.z}, {min.x, min.y, max.z}};
    // Two triangles sharing the diagonal from corner 0 to corner 2; max.y is not used.
    const int indices[] = {0, 1, 2, 0, 2, 3};
    Append(floorVertices_, floorIndices_, corners, indices);
}

bool NavMeshSource::AddObstacleTriangles(std::span<const Vector3> vertices, std::span<const int> indices)
{
    return Append(obstacleVertices_, obstacleIndices_, vertices, indices);
}

} // namespace bd
