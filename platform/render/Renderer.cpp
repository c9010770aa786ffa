/*
 * Ties a renderer's place in RenderRegistry to its enabled state and lifetime.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"

namespace bd {

// Harmless after OnDisable, since removing an absent entry does nothing.
Renderer::~Renderer() { RenderRegistry::Remove(this); }

void Renderer::setMaterial(std::shared_ptr<Material> material)
{
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        // Later sub-meshes keep their materials.
        materials_.front() = std::move(material);
    }
}

void Renderer::OnEnable() { RenderRegistry::Add(this); }
void Renderer::OnDisable() { RenderRegistry::Remove(this); }

} // namespace bd
