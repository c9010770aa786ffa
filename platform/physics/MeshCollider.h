#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace bd {

class Mesh;

// A static triangle mesh (walls, floors, furniture) in the object's local space. Both
// faces of every triangle collide, so winding does not matter. The triangles are copied
// in; after changing them on an enabled collider call SetTriangles again so the world
// rebuilds the mesh. Meant for static level geometry: on a moving Rigidbody use boxes,
// spheres or capsules.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    // Indices are three per triangle, each < vertices.size(); a bad list is refused with
    // a log line and leaves the collider as it was. Returns whether it was taken.
    bool SetTriangles(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    bool SetMesh(const Mesh& mesh);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Bumped by SetTriangles so the world knows to rebuild.
    std::uint32_t revision() const { return revision_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint32_t revision_ = 0;
};

} // namespace bd
