#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace bd::test {

struct UvQuad {
    Vector3 lowerLeft; // object-space corner at uv (u0, v0)
    Vector3 right;     // edge from uv (u0, .) to (u1, .)
    Vector3 up;        // edge from uv (., v0) to (., v1)
    float u0, v0, u1, v1;
};

// A mesh of quads, each with its own UV rectangle (separate islands make seams).
inline std::shared_ptr<Mesh> MakeQuadMesh(const std::vector<UvQuad>& quads)
{
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    for (const UvQuad& q : quads) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {q.lowerLeft, q.lowerLeft + q.up, q.lowerLeft + q.up + q.right, q.lowerLeft + q.right});
        uv.insert(uv.end(), {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<Mesh>("PaintQuads");
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// The unit quad in the xy plane (x, y from -0.5 to 0.5) with UVs 0..1 across it.
inline std::shared_ptr<Mesh> MakeUnitQuad()
{
    return MakeQuadMesh({{{-0.5f, -0.5f, 0.0f}, Vector3::right(), Vector3::up(), 0.0f, 0.0f, 1.0f, 1.0f}});
}

// Where the centre of texel (x, y) lies on the unit quad, in its object space.
inline Vector3 UnitQuadPoint(int x, int y, int width, int height)
{
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f,
            (static_cast<float>(y) + 0.5f) / static_cast<float>(height) - 0.5f, 0.0f};
}

inline const Rgba8 kUnpainted{0, 0, 0, 0};

// An engine with a paint brush and a way to add paintable surfaces.
class PaintWorld : public ::testing::Test {
protected:
    Engine engine;
    GameObject& brushObject = engine.activeScene().CreateGameObject("Brush");
    SpherePainter& brush = *brushObject.AddComponent<SpherePainter>();

    PaintableSurface& AddSurface(const char* name, std::shared_ptr<Mesh> mesh, int width, int height,
                                 int seamPadding = 2)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.AddComponent<MeshRenderer>(std::move(mesh), nullptr);
        auto* surface = object.AddComponent<PaintableSurface>();
        surface->seamPadding = seamPadding;
        surface->setPaintTexture(std::make_shared<PaintableTexture>(width, height, Color::clear()));
        return *surface;
    }

    int PaintAt(Vector3 center, float radius, Color color)
    {
        brushObject.transform().setPosition(center);
        brush.radius = radius;
        brush.color = color;
        return brush.Paint();
    }

    static int CountPainted(const PaintableTexture& texture)
    {
        int painted = 0;
        for (int y = 0; y < texture.height(); ++y) {
            for (int x = 0; x < texture.width(); ++x) {
                painted += texture.GetTexel(x, y) == kUnpainted ? 0 : 1;
            }
        }
        return painted;
    }
};

} // namespace bd::test
