/*
 * Selects what each camera sees and hands it to the backend. RenderFrame orders the active cameras
 * by depth and runs RenderCamera on each, which culls, makes the OnWillRenderObject calls and then
 * draws. Such a call may enter RenderCamera again, so the nesting counter gives each level its own
 * scratch list.
 */
#include "platform/render/SceneRenderer.h"

#include <array>
#include <cmath>
#include <span>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/ViewCulling.h"

namespace bd {
namespace {

// Scratch lists reused every frame, one per nesting level, so drawing allocates only
// while a scene grows.
std::array<std::vector<Renderer*>, SceneRenderer::kMaxNesting> visibleScratch;
// Not split by nesting level: a callback may call RenderCamera but not RenderFrame, which would
// refill this list while the outer loop walks it.
std::vector<Camera*> cameraScratch;

bool InCullingMask(const Camera& camera, const Renderer& renderer)
{
    if (!renderer.isActiveAndEnabled()) {
        return false;
    }
    const int layer = renderer.gameObject().layer();
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined. Layer 3 tests the mask against 8.
    return layer >= 0 && layer <= 31 && (camera.cullingMask & (1u << layer)) != 0;
}

bool OutsideView(const ViewCulling& view, Renderer& renderer)
{
    if (renderer.kind() != RendererKind::Mesh) {
        return false;
    }
    // The kind test above is what makes this unchecked cast valid.
    const Mesh* mesh = static_cast<MeshRenderer&>(renderer).mesh();
    if (mesh == nullptr) {
        // Without a mesh there are no bounds to test, so the renderer stays in the list.
        return false;
    }
    return view.Excludes(renderer.transform().localToWorldMatrix(), mesh->bounds());
}

} // namespace

void SceneRenderer::CullByLayer(const Camera& camera, std::vector<Renderer*>& out)
{
    out.clear();
    for (Renderer* renderer : RenderRegistry::renderers()) {
        if (InCullingMask(camera, *renderer)) {
            out.push_back(renderer);
        }
    }
}

void SceneRenderer::Cull(const Camera& camera, std::vector<Renderer*>& out)
{
    out.clear();
    // Room for every renderer, so a view that comes to see more of them does not allocate.
    out.reserve(RenderRegistry::renderers().size());
    const ViewCulling view(camera);
    for (Renderer* renderer : RenderRegistry::renderers()) {
        // The layer test runs first, so renderers on masked-out layers skip the matrix work.
        if (InCullingMask(camera, *renderer) && !OutsideView(view, *renderer)) {
            out.push_back(renderer);
        }
    }
}

void SceneRenderer::RenderCamera(Camera& camera)
{
    // The level also indexes visibleScratch, so levels 0 to 3 may run and a call at level 4 must
    // return before that lookup.
    if (nesting_ >= kMaxNesting) {
        Debug::LogWarning("Camera '" + camera.name() + "': cameras render each other more than " +
                          std::to_string(kMaxNesting) + " deep; guard the nested Render call with a flag");
        return;
    }
    std::vector<Renderer*>& visible = visibleScratch[static_cast<size_t>(nesting_)];
    ++nesting_;
    Cull(camera, visible);
    for (Renderer* renderer : visible) {
        // An index checked against the current size stays usable if a callback adds a component.
        // An object with two visible renderers gets its callbacks twice.
        const auto& components = renderer->gameObject().components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component& component = *components[i];
            if (component.isActiveAndEnabled()) {
                CallComponent(component, "OnWillRenderObject", [&] { component.OnWillRenderObject(camera); });
            }
        }
    }
    // Drawing waits for all callbacks, so an image a nested camera rendered in one of them is
    // ready to be sampled.
    if (device_ != nullptr) {
        device_->DrawCamera(camera, std::span<Renderer* const>(visible.data(), visible.size()));
    }
    --nesting_;
}

void SceneRenderer::RenderFrame()
{
    cameraScratch.clear();
    for (Camera* camera : RenderRegistry::cameras()) {
        if (camera->isActiveAndEnabled()) {
            cameraScratch.push_back(camera);
        }
    }
    // Insertion sort: stable (equal depths keep enabling order) and allocation-free.
    for (size_t i = 1; i < cameraScratch.size(); ++i) {
        Camera* moving = cameraScratch[i];
        size_t j = i;
        // Depths 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
        while (j > 0 && cameraScratch[j - 1]->depth > moving->depth) {
            cameraScratch[j] = cameraScratch[j - 1];
            --j;
        }
        cameraScratch[j] = moving;
    }
    for (Camera* camera : cameraScratch) {
        RenderCamera(*camera);
    }
}

} // namespace bd
