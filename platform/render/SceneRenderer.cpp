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

namespace bd {
namespace {

// Scratch lists reused every frame, one per nesting level, so drawing allocates only
// while a scene grows.
std::array<std::vector<Renderer*>, SceneRenderer::kMaxNesting> visibleScratch;
std::vector<Camera*> cameraScratch;

bool InCullingMask(const Camera& camera, const Renderer& renderer)
{
    if (!renderer.isActiveAndEnabled()) {
        return false;
    }
    const int layer = renderer.gameObject().layer();
    return layer >= 0 && layer <= 31 && (camera.cullingMask & (1u << layer)) != 0;
}

// The six planes (n, d) of a view-projection's clip volume, inside where n.p + d >= 0.
struct ViewVolume {
    std::array<Vector4, 6> planes;

    explicit ViewVolume(const Matrix4x4& viewProjection)
    {
        const auto row = [&](int r) {
            return Vector4{viewProjection.get(r, 0), viewProjection.get(r, 1), viewProjection.get(r, 2),
                           viewProjection.get(r, 3)};
        };
        const Vector4 w = row(3);
        for (int axis = 0; axis < 3; ++axis) {
            const Vector4 a = row(axis);
            planes[static_cast<size_t>(axis * 2)] = {w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w};
            planes[static_cast<size_t>(axis * 2 + 1)] = {w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w};
        }
    }

    // A world box centred at `c` with half extents `e` lies wholly outside one plane.
    bool Excludes(Vector3 c, Vector3 e) const
    {
        for (const Vector4& p : planes) {
            const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) {
                return true;
            }
        }
        return false;
    }
};

bool OutsideView(const ViewVolume& volume, Renderer& renderer)
{
    if (renderer.kind() != RendererKind::Mesh) {
        return false;
    }
    const Mesh* mesh = static_cast<MeshRenderer&>(renderer).mesh();
    if (mesh == nullptr) {
        return false;
    }
    // The mesh's box in world space: centre moved, extents through the absolute 3x3.
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    const Bounds& local = mesh->bounds();
    const Vector3 c = model.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 world;
    world.x = std::fabs(model.get(0, 0)) * e.x + std::fabs(model.get(0, 1)) * e.y + std::fabs(model.get(0, 2)) * e.z;
    world.y = std::fabs(model.get(1, 0)) * e.x + std::fabs(model.get(1, 1)) * e.y + std::fabs(model.get(1, 2)) * e.z;
    world.z = std::fabs(model.get(2, 0)) * e.x + std::fabs(model.get(2, 1)) * e.y + std::fabs(model.get(2, 2)) * e.z;
    return volume.Excludes(c, world);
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
    const ViewVolume volume(camera.cullingMatrix());
    for (Renderer* renderer : RenderRegistry::renderers()) {
        if (InCullingMask(camera, *renderer) && !OutsideView(volume, *renderer)) {
            out.push_back(renderer);
        }
    }
}

void SceneRenderer::RenderCamera(Camera& camera)
{
    if (nesting_ >= kMaxNesting) {
        Debug::LogWarning("Camera '" + camera.name() + "': cameras render each other more than " +
                          std::to_string(kMaxNesting) + " deep; guard the nested Render call with a flag");
        return;
    }
    std::vector<Renderer*>& visible = visibleScratch[static_cast<size_t>(nesting_)];
    ++nesting_;
    Cull(camera, visible);
    for (Renderer* renderer : visible) {
        const auto& components = renderer->gameObject().components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component& component = *components[i];
            if (component.isActiveAndEnabled()) {
                CallComponent(component, "OnWillRenderObject", [&] { component.OnWillRenderObject(camera); });
            }
        }
    }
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
