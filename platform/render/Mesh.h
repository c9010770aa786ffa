#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// An axis-aligned box: centre and half extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// Triangle geometry: positions, normals, UVs, an index list and optional blend shapes.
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
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    GpuSlot gpu_;
};

} // namespace bd
