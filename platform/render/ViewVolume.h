#pragma once
#include <array>
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace bd {

// The six planes (n, d) of a view-projection's clip volume, inside where n.p + d >= 0:
// what culling tests boxes against. Made per camera per frame; plain math, no state.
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

} // namespace bd
