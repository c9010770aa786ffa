#pragma once
#include <array>
#include <span>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderZone.h"
#include "platform/render/ViewVolume.h"

namespace bd {

class Camera;

// What one camera pass culls boxes against: the camera's view volume and, when its view
// starts inside a RenderZone (every corner of the volume's near face lies in the room), the
// openings of that room it can see, each as the view narrowed to the opening's part of the
// screen. A box wholly outside the room must then show through one of them. SceneRenderer
// and the GL backend build one per pass; it keeps no pointers and allocates nothing.
class ViewCulling {
public:
    // The camera's culling matrix and the enabled zones of the RenderRegistry.
    explicit ViewCulling(const Camera& camera);
    ViewCulling(const Matrix4x4& cullingMatrix, std::span<RenderZone* const> zones);

    // A box in an object's space (placed by `model`) cannot be seen in this view.
    bool Excludes(const Matrix4x4& model, const Bounds& local) const;

    // The view starts inside a zone, so its walls hide what is outside.
    bool insideZone() const { return zoned_; }
    // Openings of that zone this view sees.
    int openingsSeen() const { return openingCount_; }

private:
    ViewVolume view_;
    bool zoned_ = false;
    Matrix4x4 worldToZone_;
    Bounds inside_;
    std::array<ViewVolume, RenderZone::kMaxOpenings> openings_;
    int openingCount_ = 0;
};

} // namespace bd
