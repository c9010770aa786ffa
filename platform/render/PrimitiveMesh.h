#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace bd {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Builds the standard shapes with normals and UVs (0..1), centred on the origin:
// cube 1 x 1 x 1, sphere of diameter 1, capsule and cylinder of height 2 and
// diameter 1 along y, plane 10 x 10 facing +y, quad 1 x 1 facing -z (towards a
// camera looking down +z). Shared() hands out one mesh per type for scenes to reuse.
class PrimitiveMesh {
public:
    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    static std::shared_ptr<Mesh> Shared(PrimitiveType type);
};

} // namespace bd
