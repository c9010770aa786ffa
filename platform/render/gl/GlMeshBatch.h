#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace bd {

class Material;
class Mesh;
class Renderer;

// Many tiny plain meshes sharing one material, drawn as one: each renderer's vertices are
// placed in the world on the CPU and appended to a stream buffer, so a head's hundreds of
// tufts (a dozen vertices each) cost one draw instead of one each, the driver's setup per
// draw being what such a piece costs. GlRenderDevice fills it in draw order and flushes it
// when the material or the highlight changes; the buffers grow only when a batch is larger
// than any before.
class GlMeshBatch {
public:
    // Meshes with more vertices than this draw on their own: their cost is their pixels.
    static constexpr std::size_t kMaxMeshVertices = 64;
    static constexpr std::size_t kMaxBatchVertices = 16384;

    void Init();
    // A plain mesh renderer, one opaque-or-blended material, small enough to join a batch.
    static bool Accepts(Renderer& renderer, const Mesh& mesh);
    // The batch holds something drawn with another material or highlight than `renderer`,
    // or has no room left for its mesh.
    bool MustFlushBefore(const Renderer& renderer, const Mesh& mesh) const;
    void Add(Renderer& renderer, const Mesh& mesh);
    bool empty() const { return indices_.empty(); }
    const Material* material() const { return material_; }
    float highlight() const { return highlight_; }
    // Uploads the batch into its vertex array (world space) and empties it; returns the
    // vertex array and the index count to draw.
    GLuint Upload(GLsizei& indexCount);

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    std::vector<float> vertices_; // interleaved position, normal, uv, as GlResources packs meshes
    std::vector<std::uint32_t> indices_;
    const Material* material_ = nullptr;
    float highlight_ = 0.0f;
};

} // namespace bd
