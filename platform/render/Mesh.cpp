/*
 * Stores a mesh's geometry and checks index lists, parts and blend shapes against the data already
 * set, so vertices go in first, then triangles, then parts. Successful setters raise the version,
 * which marks the per-part boxes and chunks as stale. Those are rebuilt together when next asked
 * for, in mutable members, so const queries can write to the mesh and must not run on two threads
 * at once.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace bd {

// Triangles, weights and blend shapes already set are not checked again, so a new vertex count
// means setting them again too.
void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uv)
{
    uv_ = std::move(uv);
    Changed();
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles)
{
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name_ + "': the triangle list has " + std::to_string(triangles.size()) +
                        " indices; give three per triangle");
        return false;
    }
    // The whole list is checked before it is moved in, so a refused list leaves the old triangles
    // and version as they were.
    for (std::uint32_t index : triangles) {
        if (index >= vertices_.size()) {
            Debug::LogError("Mesh '" + name_ + "': triangle index " + std::to_string(index) + " is past the " +
                            std::to_string(vertices_.size()) + " vertices; set the vertices first");
            return false;
        }
    }
    triangles_ = std::move(triangles);
    Changed();
    return true;
}

bool Mesh::SetSubMeshes(std::vector<SubMesh> parts)
{
    for (const SubMesh& part : parts) {
        // The sum is widened to size_t so that it does not wrap at 32 bits on a 64-bit build. With
        // 12 indices, a part 6+9 is refused because 15 > 12. Gaps and overlaps between parts are
        // accepted.
        if (part.indexStart % 3 != 0 || part.indexCount % 3 != 0 ||
            static_cast<size_t>(part.indexStart) + part.indexCount > triangles_.size()) {
            Debug::LogError("Mesh '" + name_ + "': part " + std::to_string(part.indexStart) + "+" +
                            std::to_string(part.indexCount) + " does not lie on whole triangles of the " +
                            std::to_string(triangles_.size()) + " indices; set the triangles first");
            return false;
        }
    }
    subMeshes_ = std::move(parts);
    Changed();
    return true;
}

SubMesh Mesh::subMesh(int index) const
{
    if (subMeshes_.empty()) {
        return {0, static_cast<std::uint32_t>(triangles_.size())};
    }
    // Throws std::out_of_range for a bad index, whereas without parts the index is ignored.
    return subMeshes_.at(static_cast<size_t>(index));
}

void Mesh::UpdatePartBoxes() const
{
    // version_ starts at 1 and this at 0, so the first call builds. In-place vertex edits show up
    // here only after MarkChanged.
    if (partBoundsVersion_ == version_) {
        return;
    }
    const auto boxOf = [&](std::uint32_t start, std::uint32_t count) {
        // The box starts inside out, so the first vertex sets both corners. If no vertex was read,
        // lo.x stays above hi.x and the whole mesh's box is used.
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (std::uint32_t k = start; k < start + count && k < triangles_.size(); ++k) {
            const std::uint32_t vertex = triangles_[k];
            if (vertex < vertices_.size()) {
                const Vector3& v = vertices_[vertex];
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
        }
        return lo.x <= hi.x ? Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f} : bounds_;
    };
    const size_t parts = static_cast<size_t>(subMeshCount());
    partBounds_.resize(parts);
    // The extra last entry gives the final part an end, so each part's chunk count is a plain
    // difference. Parts of 40 and 10 triangles make 3 and 1 chunks, and starts of 0, 3, 4.
    partChunkStart_.resize(parts + 1);
    chunks_.clear();
    constexpr std::uint32_t kChunkIndices = kChunkTriangles * 3;
    for (size_t i = 0; i < parts; ++i) {
        const SubMesh part = subMesh(static_cast<int>(i));
        partBounds_[i] = boxOf(part.indexStart, part.indexCount);
        partChunkStart_[i] = static_cast<std::uint32_t>(chunks_.size());
        for (std::uint32_t at = part.indexStart; at < part.indexStart + part.indexCount; at += kChunkIndices) {
            // A 40-triangle part has 120 indices, cut into runs of 48, 48 and 24.
            const std::uint32_t count = std::min(kChunkIndices, part.indexStart + part.indexCount - at);
            chunks_.push_back({at, count, boxOf(at, count)});
        }
    }
    partChunkStart_[parts] = static_cast<std::uint32_t>(chunks_.size());
    partBoundsVersion_ = version_;
}

const Bounds& Mesh::subMeshBounds(int index) const
{
    // Without parts, or for an index out of range, the mesh's own box is returned and nothing is
    // rebuilt.
    if (subMeshes_.empty() || index < 0 || static_cast<size_t>(index) >= subMeshes_.size()) {
        return bounds_;
    }
    UpdatePartBoxes();
    return partBounds_[static_cast<size_t>(index)];
}

std::span<const MeshChunk> Mesh::subMeshChunks(int index) const
{
    if (index < 0 || index >= subMeshCount()) {
        return {};
    }
    UpdatePartBoxes();
    const std::uint32_t first = partChunkStart_[static_cast<size_t>(index)];
    // The span points into chunks_, so it must not be kept past a change to the mesh. A part with
    // no indices gives an empty span.
    return {chunks_.data() + first, partChunkStart_[static_cast<size_t>(index) + 1] - first};
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights)
{
    boneWeights_ = std::move(weights);
    Changed();
}

void Mesh::SetBindPoses(std::vector<Matrix4x4> bindPoses)
{
    bindPoses_ = std::move(bindPoses);
    Changed();
}

// Needs every index to be within the current vertices, since the loop does not check. Vertices
// that share a position but not an index keep separate normals, which leaves a hard edge.
void Mesh::RecalculateNormals()
{
    normals_.assign(vertices_.size(), Vector3{});
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Left unnormalized on purpose of the sum: the cross product is twice the triangle's area
        // long, so bigger triangles weigh more.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) {
        // Vertices in no triangle, or whose normals cancel out, have no direction to normalize and
        // get up instead.
        n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up();
    }
    Changed();
}

// Leaves the version alone; after in-place edits, MarkChanged is still needed.
void Mesh::RecalculateBounds()
{
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_[0];
    Vector3 hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Corners at x 0 and 4 give centre 2 and half extent 2.
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::Clear()
{
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    subMeshes_.clear();
    boneWeights_.clear();
    bindPoses_.clear();
    blendShapes_.clear();
    bounds_ = {};
    // The version goes on counting rather than restarting, so a cleared mesh is not mistaken for
    // an earlier state. The name stays.
    Changed();
}

bool Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals)
{
    // Normal offsets may be left out, but if given they must also be one per vertex.
    if (deltaVertices.size() != vertices_.size() || (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())) {
        Debug::LogError("Mesh '" + name_ + "': blend shape '" + name + "' has " + std::to_string(deltaVertices.size()) +
                        " offsets for " + std::to_string(vertices_.size()) + " vertices; give one per vertex");
        return false;
    }
    blendShapes_.push_back(BlendShape{std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
    Changed();
    return true;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const
{
    // Names are not checked for duplicates when added; the earliest shape with the name wins.
    for (size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace bd
