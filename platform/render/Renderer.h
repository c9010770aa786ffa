#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace bd {

enum class RendererKind { Mesh, SkinnedMesh, Particles };

// A component that draws its object with a list of materials (one per sub-mesh; a
// single-part mesh uses the first). While enabled on an active object it is in the
// RenderRegistry, and every camera whose culling mask holds the object's layer draws it.
class Renderer : public Component {
public:
    explicit Renderer(RendererKind kind) : kind_(kind) {}
    ~Renderer() override;

    RendererKind kind() const { return kind_; }

    // The first material, or null.
    Material* material() const { return materials_.empty() ? nullptr : materials_.front().get(); }
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void setMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void setMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // Slot `index` (one of materials()) wears `material`; allocates nothing, for per-frame use.
    void setMaterialAt(std::size_t index, std::shared_ptr<Material> material) { materials_.at(index) = std::move(material); }

    // Drawn into the light's shadow map; ceilings and far scenery turn it off.
    bool castShadows = true;
    // 0..1: how strongly the surface glows in its own colours over its lighting, for
    // whatever the player's view is on. Per renderer, as customers share materials.
    float highlight = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RendererKind kind_;
    // Kept by RenderRegistry: a customer switched on adds hundreds of renderers to a
    // list of thousands, and a scan per add for duplicates cost most of that frame.
    bool registered_ = false;
    std::vector<std::shared_ptr<Material>> materials_;
};

} // namespace bd
