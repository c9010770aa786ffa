/*
 * Checks a triangle list, stores it and has the physics world rebuild the shape when the collider
 * is registered.
 */
#include "platform/physics/MeshCollider.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"

namespace bd {

bool MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
{
    if (indices.size() % 3 != 0) {
        Debug::LogError("MeshCollider '" + name() + "': " + std::to_string(indices.size()) +
                        " indices is not a whole number of triangles; pass three indices per triangle");
        return false;
    }
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            Debug::LogError("MeshCollider '" + name() + "': index " + std::to_string(index) + " is past the " +
                            std::to_string(vertices.size()) + " vertices; every index must name a vertex");
            return false;
        }
    }
    // Both checks have passed by here, so a refused list leaves the old triangles and revision
    // untouched.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
    if (PhysicsWorld* world = inWorld() ? PhysicsWorld::Current() : nullptr) {
        // The world's shape points into these two vectors, so it must be rebuilt before the next
        // step or query.
        world->Reshape(*this);
    }
    return true;
}

bool MeshCollider::SetMesh(const Mesh& mesh) { return SetTriangles(mesh.vertices(), mesh.triangles()); }

} // namespace bd
