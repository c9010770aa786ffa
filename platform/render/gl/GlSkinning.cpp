/*
 * Decides per renderer whether the vertex shader or the CPU applies bones, and feeds the shader
 * when it is the GPU's turn. MeshToDraw picks the mesh and reports the route; for a GPU-skinned
 * renderer the caller then binds the vertex array and calls Bind, which refreshes a per-renderer
 * buffer of bones and weights and uploads the matrices. Unbind zeroes the joint count again for
 * unskinned draws. Bind and Unbind write uniforms, so the program given to Locate must be the one
 * in use.
 */
#include "platform/render/gl/GlSkinning.h"

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/shaders/SkinningShader.h"

namespace bd {
namespace {

// Bones and weights of one renderer's vertices, as floats (GLSL ES 3 reads them alike).
class GlSkinBuffer final : public GpuResource {
public:
    GlSkinBuffer() { glGenBuffers(1, &vbo); }
    ~GlSkinBuffer() override
    {
        // Once the context is gone its buffers are gone too, and a GL call would have no context
        // to act on.
        if (GlResources::contextAlive()) {
            glDeleteBuffers(1, &vbo);
        }
    }
    GLuint vbo = 0;
    GLuint attachedTo = 0;      // the vertex array its attributes were set on
    std::uint64_t version = 0;  // the source mesh's version it was filled from
};

std::vector<float> scratch; // kept between uploads

bool GpuSkins(SkinnedMeshRenderer& skinned)
{
    return skinned.HasBones() && skinned.bones().size() <= static_cast<size_t>(GlSkinning::kMaxJoints);
}

} // namespace

std::string GlSkinning::WithSkinning(const char* vertexBody) { return std::string(glsl::kSkinningVertex) + vertexBody; }

void GlSkinning::Locate(GLuint program)
{
    jointCount_ = glGetUniformLocation(program, "u_jointCount");
    joints_ = glGetUniformLocation(program, "u_joints");
    bound_ = true;
}

const Mesh* GlSkinning::MeshToDraw(Renderer& renderer, bool& gpuSkinned)
{
    gpuSkinned = false;
    if (renderer.kind() == RendererKind::Mesh) {
        return static_cast<MeshRenderer&>(renderer).mesh();
    }
    if (renderer.kind() != RendererKind::SkinnedMesh) {
        return nullptr;
    }
    auto& skinned = static_cast<SkinnedMeshRenderer&>(renderer);
    if (GpuSkins(skinned)) {
        gpuSkinned = true;
        return skinned.MorphedMesh();
    }
    return skinned.BakedMesh();
}

void GlSkinning::Bind(Renderer& renderer, GLuint vao)
{
    // This downcast is unchecked, so call it just for renderers that MeshToDraw reported as
    // GPU-skinned; that test also keeps the matrix array within the shader's size.
    auto& skinned = static_cast<SkinnedMeshRenderer&>(renderer);
    const Mesh& source = *skinned.sharedMesh();
    auto* buffer = static_cast<GlSkinBuffer*>(skinned.skinGpu().get());
    if (buffer == nullptr) {
        auto made = std::make_unique<GlSkinBuffer>();
        buffer = made.get();
        skinned.skinGpu().reset(std::move(made));
    }
    if (buffer->version != source.version()) {
        const auto& weights = source.boneWeights();
        // Eight floats per vertex: four bone indices, then four weights. Vertex 2 fills slots 16
        // to 23, its weights starting at 20.
        scratch.resize(weights.size() * 8);
        for (size_t v = 0; v < weights.size(); ++v) {
            for (size_t i = 0; i < 4; ++i) {
                scratch[v * 8 + i] = static_cast<float>(weights[v].boneIndex[i]);
                scratch[v * 8 + 4 + i] = weights[v].weight[i];
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, buffer->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), GL_STATIC_DRAW);
        buffer->version = source.version();
        // Forces the attribute setup below to run again after a refill.
        buffer->attachedTo = 0;
    }
    if (buffer->attachedTo != vao) {
        glBindVertexArray(vao);
        // glVertexAttribPointer records whichever array buffer is bound, and the upload above may
        // have been skipped, so bind it here.
        glBindBuffer(GL_ARRAY_BUFFER, buffer->vbo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        buffer->attachedTo = vao;
    }
    const std::vector<Matrix4x4>& matrices = skinned.SkinMatrices();
    const auto count = static_cast<GLsizei>(matrices.size());
    glUniform1i(jointCount_, count);
    if (count > 0) {
        glUniformMatrix4fv(joints_, count, GL_FALSE, matrices.front().data());
    }
    bound_ = true;
}

void GlSkinning::Unbind()
{
    // Skips the uniform call when the count is already 0, so it can be called before each
    // unskinned draw.
    if (bound_) {
        glUniform1i(jointCount_, 0);
        bound_ = false;
    }
}

} // namespace bd
