#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/GpuResource.h"

namespace bd {

// One blend shape: per-vertex offsets added in full at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals; // empty: normals stay as they are
};

// One part of the triangle list drawn with its own material slot: `indexCount`
// indices from `indexStart` (both multiples of three).
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// Up to four bones moving one vertex; the weights of a skinned vertex add up to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{};
    std::array<float, 4> weight{};
};

// An axis-aligned box: centre and half extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// A run of one part's triangles in list order, `indexCount` indices from `indexStart`,
// with the box around them.
struct MeshChunk {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds;
};

// Triangle geometry: positions, normals, UVs, an index list (optionally split into
// parts, one per material slot), optional blend shapes and skin weights.
// Made by PrimitiveMesh or filled in code; shared between renderers through
// shared_ptr. Front faces are clockwise seen from the front, so a triangle's normal is
// cross(b - a, c - a) in the engine's left-handed space.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    // Indices must be < vertexCount and a multiple of three; bad lists are refused with a log line.
    bool SetTriangles(std::vector<std::uint32_t> triangles);
    // Splits the triangle list into parts, one per material slot; without parts the whole
    // list is one. Parts must lie inside the list; bad lists are refused with a log line.
    bool SetSubMeshes(std::vector<SubMesh> parts);
    int subMeshCount() const { return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size()); }
    SubMesh subMesh(int index) const;
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    // The box around part `index`'s triangles (the whole mesh's without parts), as the
    // vertices stand now; a camera skips the parts it cannot see.
    const Bounds& subMeshBounds(int index) const;
    // Triangles per chunk: few enough that a camera seeing a corner of a big part (a wall's
    // trim, a row of houses) skips most of it, while one seeing the whole part still draws
    // it at once, since the GL backend joins neighbouring chunks into one draw.
    static constexpr std::uint32_t kChunkTriangles = 16;
    // Part `index` (the whole list without parts) cut in list order into runs of
    // kChunkTriangles triangles, the last one shorter, each with its box as the vertices
    // stand now; empty for no such part.
    std::span<const MeshChunk> subMeshChunks(int index) const;

    // Skinning: one entry per vertex, and per bone the matrix from the mesh's space into
    // that bone's space at bind time. Both empty on a mesh that no bone moves.
    void SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void SetBindPoses(std::vector<Matrix4x4> bindPoses);
    const std::vector<Matrix4x4>& bindPoses() const { return bindPoses_; }

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void Clear();

    // Adds a shape whose offsets match the vertex count; false (with a log line) otherwise.
    bool AddBlendShape(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals = {});
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const BlendShape& blendShape(int index) const { return blendShapes_.at(static_cast<size_t>(index)); }
    // -1 when there is no shape with this name.
    int GetBlendShapeIndex(std::string_view name) const;

    // In-place edits without reallocating (deforming, animated UVs): change the
    // values, keep the count, then call MarkChanged so the next draw uploads them.
    Vector3* MutableVertices() { return vertices_.data(); }
    Vector3* MutableNormals() { return normals_.data(); }
    void MarkChanged() { ++version_; }

    std::uint64_t version() const { return version_; }
    const GpuSlot& gpu() const { return gpu_; }

private:
    void Changed() { ++version_; }

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    std::vector<SubMesh> subMeshes_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindPoses_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    void UpdatePartBoxes() const;

    mutable std::vector<Bounds> partBounds_;    // these four are made on first ask after a change
    mutable std::vector<MeshChunk> chunks_;     // every part's chunks, part after part
    mutable std::vector<std::uint32_t> partChunkStart_; // part i's chunks: [start[i], start[i + 1])
    mutable std::uint64_t partBoundsVersion_ = 0;
    std::uint64_t version_ = 1;
    GpuSlot gpu_;
};

} // namespace bd
