/*
 * Gathers small meshes into one world-space vertex and index list on the CPU and hands them to
 * OpenGL as a single indexed draw. For each renderer the caller asks Accepts, then
 * MustFlushBefore, drawing the pending batch if told to, and then calls Add; Upload moves the
 * lists into the GPU buffers and empties them. The first mesh added to an empty batch fixes the
 * material and highlight the whole batch is drawn with. Init has to run once, with a GL context
 * current, before the first Upload.
 */
#include "platform/render/gl/GlMeshBatch.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlResources.h"

namespace bd {
namespace {

constexpr std::size_t kFloatsPerVertex = GlResources::kSurfaceVertexFloats;

} // namespace

void GlMeshBatch::Init()
{
    // The element buffer binding is part of the vertex array's state, so binding vao_ later brings
    // ebo_ back with it. The array buffer binding is not, which is why Upload binds vbo_ again.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    GlResources::BindSurfaceVertexLayout();
    glBindVertexArray(0);
    vertices_.reserve(kMaxBatchVertices * kFloatsPerVertex);
    indices_.reserve(kMaxBatchVertices * 6);
}

bool GlMeshBatch::Accepts(Renderer& renderer, const Mesh& mesh)
{
    // Add reads part 0 alone and stores one material per batch, so a mesh with more parts or slots
    // would lose pieces here. Bone weights are refused because the vertices are placed by the
    // renderer's transform alone.
    if (renderer.kind() != RendererKind::Mesh || mesh.vertices().size() > kMaxMeshVertices ||
        mesh.subMeshes().size() > 1 || renderer.materials().size() != 1 || !mesh.boneWeights().empty()) {
        return false;
    }
    const Material* material = renderer.material();
    // A projector maps the object's own space, which a batch no longer has.
    return material != nullptr && material->shader() != ShaderKind::Projector;
}

bool GlMeshBatch::MustFlushBefore(const Renderer& renderer, const Mesh& mesh) const
{
    if (empty()) {
        // An empty batch takes any accepted mesh: at most 64 vertices against room for 16384.
        return false;
    }
    return renderer.material() != material_ || renderer.highlight != highlight_ ||
           vertices_.size() / kFloatsPerVertex + mesh.vertices().size() > kMaxBatchVertices;
}

void GlMeshBatch::Add(Renderer& renderer, const Mesh& mesh)
{
    if (empty()) {
        material_ = renderer.material();
        highlight_ = renderer.highlight;
    }
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    // Normals by the inverse transpose, so they survive non-uniform scale (the shader normalizes).
    const Matrix4x4 inverse = model.inverse();
    // Mesh indices count from the mesh's own first vertex, so they are shifted by the vertices
    // already held. With 192 floats stored, first is 192 / 8 = 24 and the mesh's index 3 becomes
    // 27.
    const auto first = static_cast<std::uint32_t>(vertices_.size() / kFloatsPerVertex);
    const std::size_t count = mesh.vertices().size();
    const bool hasNormals = mesh.normals().size() == count;
    const bool hasUv = mesh.uv().size() == count;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = model.MultiplyPoint3x4(mesh.vertices()[i]);
        const Vector3 n = hasNormals ? mesh.normals()[i] : Vector3::up();
        const Vector2 uv = hasUv ? mesh.uv()[i] : Vector2{};
        // Row r of the transposed inverse is column r of the inverse.
        const float nx = inverse.get(0, 0) * n.x + inverse.get(1, 0) * n.y + inverse.get(2, 0) * n.z;
        const float ny = inverse.get(0, 1) * n.x + inverse.get(1, 1) * n.y + inverse.get(2, 1) * n.z;
        const float nz = inverse.get(0, 2) * n.x + inverse.get(1, 2) * n.y + inverse.get(2, 2) * n.z;
        const float v[kFloatsPerVertex] = {p.x, p.y, p.z, nx, ny, nz, uv.x, uv.y};
        vertices_.insert(vertices_.end(), v, v + kFloatsPerVertex);
    }
    const std::vector<std::uint32_t>& triangles = mesh.triangles();
    const SubMesh part = mesh.subMesh(0);
    const std::size_t end = std::min<std::size_t>(part.indexStart + part.indexCount, triangles.size());
    for (std::size_t i = part.indexStart; i < end; ++i) {
        indices_.push_back(first + triangles[i]);
    }
}

GLuint GlMeshBatch::Upload(GLsizei& indexCount)
{
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t vertexFloats = vertices_.size();
    // Capacities count elements, not bytes. Taking the vector's capacity instead of its size
    // leaves headroom, so a slightly larger batch later needs no new storage.
    if (vertexFloats > vertexCapacity_) {
        vertexCapacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(float)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexFloats * sizeof(float)), vertices_.data());
    if (indices_.size() > indexCapacity_) {
        indexCapacity_ = indices_.capacity();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * sizeof(std::uint32_t)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                    indices_.data());
    indexCount = static_cast<GLsizei>(indices_.size());
    vertices_.clear();
    indices_.clear();
    return vao_;
}

} // namespace bd
