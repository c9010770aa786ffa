/*
 * Copies the visible state of one head onto another, pairing pieces by group and index, so both
 * heads have to list their pieces in the same order.
 */
#include "game/grooming/GroomedHead.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace bd {
namespace {

// A material that looks like `worn` now and keeps looking so: a painted texture is copied.
std::shared_ptr<Material> Keepsake(const Material& worn)
{
    auto copy = Material::Create(worn.shader(), worn.color());
    if (const auto* painted = dynamic_cast<const Texture2D*>(worn.mainTexture())) {
        auto texture = std::make_shared<Texture2D>(painted->width(), painted->height());
        // The byte count comes from the source, so the new texture's buffer has to be at least as
        // large; both are made with the same width and height.
        std::memcpy(texture->MutablePixels(), painted->pixels().data(), painted->pixels().size());
        texture->Apply();
        copy->setMainTexture(std::move(texture));
    }
    return copy;
}

} // namespace

void GroomedHead::TakeLookOf(const GroomedHead& worked)
{
    const std::size_t groupCount = std::min(groups.size(), worked.groups.size());
    for (std::size_t g = 0; g < groupCount; ++g) {
        const std::vector<Renderer*>& from = worked.groups[g];
        std::vector<Renderer*>& to = groups[g];
        // The shorter list sets the limit: pieces without a partner keep their own look. Materials
        // are shared here, not copied as the mask's is.
        for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
            to[i]->setEnabled(from[i]->enabled());
            to[i]->setMaterial(from[i]->sharedMaterial());
        }
    }
    if (mask == nullptr || worked.mask == nullptr) {
        return;
    }
    const bool masked = worked.mask->gameObject().activeSelf() && worked.mask->material() != nullptr;
    if (masked) {
        mask->setMaterial(Keepsake(*worked.mask->material()));
    }
    // Without a mask to copy, this head's mask is hidden and keeps its old material.
    mask->gameObject().SetActive(masked);
}

} // namespace bd
