#pragma once
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace bd {

// Draws a mesh deformed by its blend shapes: each shape's offsets are added scaled by
// its weight (0 = off, 100 = full). The deformed copy is rebuilt lazily, only after a
// weight or the source mesh changed, in buffers sized once per mesh.
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}

    Mesh* sharedMesh() const { return source_.get(); }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);

    // Weights are clamped to 0..100; an index with no shape is ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    // The mesh as it is drawn now (the source with the weighted offsets); null without a mesh.
    const Mesh* BakedMesh();

private:
    void Rebuild();

    std::shared_ptr<Mesh> source_;
    Mesh baked_{"Baked"};
    std::vector<float> weights_;
    std::uint64_t bakedFromVersion_ = 0;
    bool weightsChanged_ = true;
};

} // namespace bd
