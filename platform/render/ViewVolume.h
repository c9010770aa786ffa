#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace bd {

// The six planes (n, d) of a view-projection's clip volume, inside where n.p + d >= 0:
// what culling tests boxes against. Made per camera per frame; plain math, no state.
struct ViewVolume {
    std::array<Vector4, 6> planes{}; // all zero by default: a volume that excludes nothing

    ViewVolume() = default;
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

    // The same for a box in an object's space: centre moved, extents through the absolute 3x3.
    bool Excludes(const Matrix4x4& model, const Bounds& local) const
    {
        const Vector3 c = model.MultiplyPoint3x4(local.center);
        const Vector3 e = local.extents;
        Vector3 world;
        world.x = std::fabs(model.get(0, 0)) * e.x + std::fabs(model.get(0, 1)) * e.y + std::fabs(model.get(0, 2)) * e.z;
        world.y = std::fabs(model.get(1, 0)) * e.x + std::fabs(model.get(1, 1)) * e.y + std::fabs(model.get(1, 2)) * e.z;
        world.z = std::fabs(model.get(2, 0)) * e.x + std::fabs(model.get(2, 1)) * e.y + std::fabs(model.get(2, 2)) * e.z;
        return Excludes(c, world);
    }
};

// The part of the clip square (x and y in -1..1) that something covers on screen.
struct ClipRect {
    float lowX = -1.0f, lowY = -1.0f, highX = 1.0f, highY = 1.0f;
};

// The part of the screen a box in an object's space covers seen through `toClip` (object
// to clip space), clamped to the view; false when it covers none of it. The part of the box
// at or behind the eye is cut off first, so a box reaching past the camera still gets the
// rectangle of what lies in front.
inline bool ProjectBox(const Matrix4x4& toClip, const Bounds& box, ClipRect& rect)
{
    constexpr float kNearW = 1e-5f;
    std::array<Vector4, 8> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 p{box.center.x + ((i & 1) ? box.extents.x : -box.extents.x),
                        box.center.y + ((i & 2) ? box.extents.y : -box.extents.y),
                        box.center.z + ((i & 4) ? box.extents.z : -box.extents.z)};
        corners[i] = toClip * Vector4{p.x, p.y, p.z, 1.0f};
    }
    rect = {1.0f, 1.0f, -1.0f, -1.0f};
    const auto include = [&](const Vector4& c) {
        rect.lowX = std::min(rect.lowX, c.x / c.w);
        rect.lowY = std::min(rect.lowY, c.y / c.w);
        rect.highX = std::max(rect.highX, c.x / c.w);
        rect.highY = std::max(rect.highY, c.y / c.w);
    };
    bool seen = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector4& a = corners[i];
        if (a.w > kNearW) {
            include(a);
            seen = true;
        }
        // The box's edges run between corners one bit apart; where one crosses to behind
        // the eye, its point at the cut is part of the outline.
        for (size_t bit = 1; bit < 8; bit <<= 1) {
            const Vector4& b = corners[i ^ bit];
            if ((i & bit) == 0 && (a.w > kNearW) != (b.w > kNearW)) {
                const float t = (kNearW - a.w) / (b.w - a.w);
                include({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, kNearW});
            }
        }
    }
    if (!seen) {
        rect = {};
        return false;
    }
    rect.lowX = std::max(rect.lowX, -1.0f);
    rect.lowY = std::max(rect.lowY, -1.0f);
    rect.highX = std::min(rect.highX, 1.0f);
    rect.highY = std::min(rect.highY, 1.0f);
    return rect.highX > rect.lowX && rect.highY > rect.lowY;
}

// Stretches `rect` over the whole clip square. Put in front of a projection, the view
// keeps only what the rect shows, at the same depths.
inline Matrix4x4 ClipRectWindow(const ClipRect& rect)
{
    const float halfX = (rect.highX - rect.lowX) * 0.5f, halfY = (rect.highY - rect.lowY) * 0.5f;
    Matrix4x4 window;
    window.set(0, 0, 1.0f / halfX);
    window.set(0, 3, -(rect.highX + rect.lowX) * 0.5f / halfX);
    window.set(1, 1, 1.0f / halfY);
    window.set(1, 3, -(rect.highY + rect.lowY) * 0.5f / halfY);
    return window;
}

} // namespace bd
