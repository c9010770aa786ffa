/*
 * Decides which boxes a camera pass can skip. The constructor looks for a zone that holds the
 * view's whole near face and stores one narrowed view volume for each of its openings on screen.
 * Excludes then tries the camera's volume, the room and the openings in turn, the cheapest
 * rejection first.
 */
#include "platform/render/ViewCulling.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"

namespace bd {
namespace {

// The box `local` placed by `m`, as an axis-aligned box in the target space.
Bounds Moved(const Matrix4x4& m, const Bounds& local)
{
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Absolute values add up each axis's largest reach, so the result encloses the turned box.
    // Half extents (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
    return {c,
            {std::fabs(m.get(0, 0)) * e.x + std::fabs(m.get(0, 1)) * e.y + std::fabs(m.get(0, 2)) * e.z,
             std::fabs(m.get(1, 0)) * e.x + std::fabs(m.get(1, 1)) * e.y + std::fabs(m.get(1, 2)) * e.z,
             std::fabs(m.get(2, 0)) * e.x + std::fabs(m.get(2, 1)) * e.y + std::fabs(m.get(2, 2)) * e.z}};
}

// Closed boxes: touching counts, so a floor whose top is the room's bottom stays inside.
bool Overlap(const Bounds& a, const Bounds& b)
{
    return std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
           std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y &&
           std::fabs(a.center.z - b.center.z) <= a.extents.z + b.extents.z;
}

bool Contains(const Bounds& box, Vector3 p)
{
    return std::fabs(p.x - box.center.x) <= box.extents.x && std::fabs(p.y - box.center.y) <= box.extents.y &&
           std::fabs(p.z - box.center.z) <= box.extents.z;
}

} // namespace

ViewCulling::ViewCulling(const Camera& camera)
    : ViewCulling(camera.cullingMatrix(), std::span<RenderZone* const>(RenderRegistry::zones().data(), RenderRegistry::zones().size()))
{
}

ViewCulling::ViewCulling(const Matrix4x4& cullingMatrix, std::span<RenderZone* const> zones) : view_(cullingMatrix)
{
    if (zones.empty()) {
        return;
    }
    // Where the view's rays begin: the near face's corners (a mirror's lie on its glass).
    std::array<Vector3, 4> start;
    const Matrix4x4 clipToWorld = cullingMatrix.inverse();
    for (size_t i = 0; i < start.size(); ++i) {
        // Bit 0 of i picks the x side and bit 1 the y side, at clip depth -1, the near plane: i =
        // 2 gives (-1, 1, -1).
        const Vector4 corner = clipToWorld * Vector4{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, -1.0f, 1.0f};
        // Negated so that a NaN w also stops here; zoned_ is then still false and only the view
        // volume culls.
        if (!(std::fabs(corner.w) > 1e-8f)) {
            return;
        }
        start[i] = {corner.x / corner.w, corner.y / corner.w, corner.z / corner.w};
    }
    for (const RenderZone* zone : zones) {
        const Matrix4x4 worldToZone = zone->transform().worldToLocalMatrix();
        bool inside = true;
        for (const Vector3& p : start) {
            inside = inside && Contains(zone->inside, worldToZone.MultiplyPoint3x4(p));
        }
        if (!inside) {
            continue;
        }
        zoned_ = true;
        worldToZone_ = worldToZone;
        inside_ = zone->inside;
        const Matrix4x4 zoneToClip = cullingMatrix * zone->transform().localToWorldMatrix();
        for (const Bounds& opening : zone->openings()) {
            if (openingCount_ == RenderZone::kMaxOpenings) {
                break;
            }
            ClipRect rect;
            if (ProjectBox(zoneToClip, opening, rect)) {
                // The window multiplies from the left, after projection, so the rect's edges
                // become the volume's side planes. A rect from x 0 to 0.5 gets scale 4 and offset
                // -1, which sends 0 to -1 and 0.5 to 1.
                openings_[static_cast<size_t>(openingCount_++)] = ViewVolume(ClipRectWindow(rect) * cullingMatrix);
            }
        }
        // The first zone that holds the view wins; later ones are not looked at.
        return;
    }
}

bool ViewCulling::Excludes(const Matrix4x4& model, const Bounds& local) const
{
    if (view_.Excludes(model, local)) {
        return true;
    }
    // Compared in the zone's space, where the room is axis-aligned. Whatever reaches into the room
    // needs no opening to be seen.
    if (!zoned_ || Overlap(Moved(worldToZone_ * model, local), inside_)) {
        return false;
    }
    for (int i = 0; i < openingCount_; ++i) {
        if (!openings_[static_cast<size_t>(i)].Excludes(model, local)) {
            return false;
        }
    }
    // With no opening in view the loop is skipped, and everything wholly outside the room is
    // culled.
    return true;
}

} // namespace bd
