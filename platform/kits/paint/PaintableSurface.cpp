/*
 * Connects a mesh to a PaintableTexture so that a sphere in world space can be turned into painted
 * texels. Bake checks whether the texel map still fits the current mesh, texture and padding and
 * rebuilds it if not; PaintSphere calls it before every stamp, so setters need not rebuild
 * anything. Enabled surfaces also register themselves in a static list shared by all instances.
 */
#include "platform/kits/paint/PaintableSurface.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {

// The static list holds raw pointers, so this one has to leave it before the object goes; a
// repeated OnDisable finds nothing and does no harm.
PaintableSurface::~PaintableSurface() { OnDisable(); }

void PaintableSurface::setPaintTexture(std::shared_ptr<PaintableTexture> texture)
{
    texture_ = std::move(texture);
    // Lets a later failure be logged again, since the set-up has changed.
    reportedFailure_ = false;
}

void PaintableSurface::setMesh(std::shared_ptr<Mesh> mesh)
{
    ownMesh_ = std::move(mesh);
    reportedFailure_ = false;
}

void PaintableSurface::Clear()
{
    if (texture_) {
        texture_->Clear();
    }
}

const Mesh* PaintableSurface::SourceMesh() const
{
    if (ownMesh_) {
        return ownMesh_.get();
    }
    // The first renderer found decides: a MeshRenderer without a mesh yields null even if a
    // SkinnedMeshRenderer is present.
    if (const auto* renderer = GetComponent<MeshRenderer>()) {
        return renderer->mesh();
    }
    if (const auto* skinned = GetComponent<SkinnedMeshRenderer>()) {
        return skinned->sharedMesh();
    }
    return nullptr;
}

bool PaintableSurface::Bake()
{
    const Mesh* mesh = SourceMesh();
    // The version catches edits made to the same mesh object, which the pointer comparison alone
    // would miss.
    if (mesh != nullptr && texture_ && mesh == bakedMesh_ && mesh->version() == bakedMeshVersion_ &&
        texture_.get() == bakedTexture_ && seamPadding == bakedPadding_) {
        return true;
    }
    // The old map goes before the checks, so a failed bake leaves no stale texels to paint. A null
    // bakedMesh_ makes the next call try again.
    map_.Reset();
    lastStamp_ = {};
    bakedMesh_ = nullptr;
    const char* missing = !texture_ ? "no paint texture (call setPaintTexture)"
                          : mesh == nullptr ? "no mesh (add a MeshRenderer with a mesh, or call setMesh)"
                          : mesh->uv().size() != mesh->vertices().size() ? "a mesh without UVs (give it one UV per vertex)"
                                                                          : nullptr;
    if (missing != nullptr) {
        // Bake runs on every stamp, so without this flag a badly set up surface would log each
        // time.
        if (!reportedFailure_) {
            Debug::LogError("PaintableSurface on '" + gameObject().name() + "' has " + missing + "; it takes no paint");
            reportedFailure_ = true;
        }
        return false;
    }
    map_.Build(*mesh, texture_->width(), texture_->height(), std::max(seamPadding, 0));
    texture_->AddToCoverageArea(map_.MappedTexels());
    bakedMesh_ = mesh;
    bakedMeshVersion_ = mesh->version();
    bakedTexture_ = texture_.get();
    // Stores the value as set, not the clamped one; otherwise a negative padding would never match
    // and would force a rebuild on every stamp.
    bakedPadding_ = seamPadding;
    return true;
}

int PaintableSurface::PaintSphere(Vector3 center, float radius, Rgba8 color)
{
    if (!Bake()) {
        return 0;
    }
    // Read afresh for each stamp, so the surface may move between stamps without a new bake.
    const Matrix4x4 localToWorld = transform().localToWorldMatrix();
    const int changed = map_.PaintSphere(localToWorld, localToWorld.inverse(), center, radius, color, *texture_, lastStamp_);
    texture_->ApplyPainted();
    return changed;
}

void PaintableSurface::Start()
{
    started_ = true;
    Bake();
}

void PaintableSurface::OnEnable()
{
    // Guards against a double entry, because OnDisable removes just one.
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) {
        enabled_.push_back(this);
    }
    // A surface switched on for the work maps itself now rather than on the first
    // stroke; before Start the scene may not have given it its mesh yet.
    if (started_) {
        Bake();
    }
}

void PaintableSurface::OnDisable()
{
    const auto it = std::find(enabled_.begin(), enabled_.end(), this);
    if (it != enabled_.end()) {
        enabled_.erase(it);
    }
}

} // namespace bd
