#pragma once
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace bd {

// Draws a mesh deformed by its blend shapes and bones: each shape's offsets are added
// scaled by its weight (0 = off, 100 = full), then each vertex follows its weighted
// bones (the mesh's bind poses say where they stood). The deformed copy lives in
// buffers sized once per mesh; without bones it is rebuilt only after a weight or the
// source mesh changed, with bones on every draw (the animator moves them each frame).
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}

    Mesh* sharedMesh() const { return source_.get(); }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);

    // Weights are clamped to 0..100; an index with no shape is ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    // The transforms that move the mesh, in the order of its bind poses; the model
    // loader sets them from the skin. A missing (null) bone leaves its vertices at rest.
    const std::vector<Transform*>& bones() const { return bones_; }
    void setBones(std::vector<Transform*> bones) { bones_ = std::move(bones); }
    Transform* rootBone = nullptr;

    // The mesh as it is drawn now (the source with the weighted offsets, then skinned on
    // the CPU); null without a mesh.
    const Mesh* BakedMesh();

    // For a backend that skins on the GPU: bones move this mesh (weights and bind poses).
    bool HasBones() const;
    // The source with its blend shapes applied, not skinned: rebuilt only after a weight
    // or the source changed; null without a mesh.
    const Mesh* MorphedMesh();
    // Per bone, mesh space through the bone's current pose into this renderer's space.
    // Sized once; refreshed on each call.
    const std::vector<Matrix4x4>& SkinMatrices();
    // The backend's copy of the per-vertex bones and weights.
    const GpuSlot& skinGpu() const { return skinGpu_; }

private:
    void Rebuild();
    void Skin();

    std::shared_ptr<Mesh> source_;
    Mesh baked_{"Baked"};
    std::vector<float> weights_;
    std::vector<Transform*> bones_;
    std::vector<Matrix4x4> boneMatrices_; // as last skinned, to skip skinning when no bone moved
    std::uint64_t weightsVersion_ = 0;     // counts rebuilds of the blended shape
    std::uint64_t skinnedFromVersion_ = 0;
    std::uint64_t skinnedFromWeights_ = 0;
    std::vector<Vector3> morphedVertices_;
    std::vector<Vector3> morphedNormals_;
    std::uint64_t bakedFromVersion_ = 0;
    bool weightsChanged_ = true;
    bool bakedSkinned_ = false; // baked_ holds CPU-skinned positions, not just the shapes
    std::vector<Matrix4x4> gpuMatrices_;
    GpuSlot skinGpu_;
};

} // namespace bd
