#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/kits/paint/SurfaceTexelMap.h"

namespace bd {

class Mesh;

// A mesh that brushes paint on: it owns the map of where each texel of its
// PaintableTexture lies on the mesh (built on Start, on being switched on, or on the
// first stamp; rebuilt when the mesh or texture changes; 16 bytes per mapped texel,
// so 16 MB for a 1024 x 1024 texture its UVs fill). The mesh is its own
// MeshRenderer's (or SkinnedMeshRenderer's source) unless setMesh names another.
// Switching the component off stops brushes from painting it; the texture keeps its paint.
//
// Wiring a face mask in scene code:
//   auto mask = std::make_shared<PaintableTexture>(512, 512, Color::clear());
//   faceRenderer.material()->setMainTexture(mask->texture()); // a Transparent material
//   faceObject.AddComponent<PaintableSurface>()->setPaintTexture(mask);
//   brushTip.AddComponent<SpherePainter>()->radius = 0.015f;
//   auto* fill = fillImageObject.AddComponent<CoverageFillDriver>(); // next to the Image
//   fill->SetTarget(mask); // alpha at 0.5 by default: painted texels count
class PaintableSurface final : public Component {
public:
    // Texels beyond the UV islands' edges that are painted with them.
    int seamPadding = 2;

    PaintableTexture* paintTexture() const { return texture_.get(); }
    const std::shared_ptr<PaintableTexture>& sharedPaintTexture() const { return texture_; }
    void setPaintTexture(std::shared_ptr<PaintableTexture> texture);
    void setMesh(std::shared_ptr<Mesh> mesh);
    // Back to unpainted; nothing without a texture.
    void Clear();

    // Builds the texel map now if it is missing or out of date; false (with a log
    // line naming the object) when there is no mesh, no UVs or no texture.
    bool Bake();
    const SurfaceTexelMap& texelMap() const { return map_; }

    // Paints the texels within `radius` of the world point `center`; how many changed colour.
    int PaintSphere(Vector3 center, float radius, Rgba8 color);

    // Surfaces enabled on active objects, in enabling order.
    static const std::vector<PaintableSurface*>& enabledSurfaces() { return enabled_; }

    ~PaintableSurface() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const Mesh* SourceMesh() const;

    std::shared_ptr<PaintableTexture> texture_;
    std::shared_ptr<Mesh> ownMesh_;
    SurfaceTexelMap map_;
    StampMemory lastStamp_;
    const Mesh* bakedMesh_ = nullptr;
    std::uint64_t bakedMeshVersion_ = 0;
    const PaintableTexture* bakedTexture_ = nullptr;
    int bakedPadding_ = -1;
    bool reportedFailure_ = false;
    bool started_ = false;

    static inline std::vector<PaintableSurface*> enabled_;
};

} // namespace bd
